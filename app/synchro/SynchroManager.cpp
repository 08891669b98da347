#include "synchro/SynchroManager.h"

#include <QDir>
#include <set>
#include <stdexcept>

#include "InterfaceManager.h"
#include "core/Files.h"
#include "core/Loop.h"
#include "core/OffLoop.h"
#include "core/Xml.h"
#include "device/DataStorage.h"
#include "device/Services.h"
#include "events/NavEvents.h"
#include "events/SynchroEvents.h"
#include "globalvars/GlobalVars.h"
#include "locale/LocaleManager.h"
#include "nativeExtensions/MyQuabrioANE.h"
#include "synchro/MediaDownloadOperation.h"
#include "synchro/SynchroDownloader.h"

namespace {

QString text(const QString& key) {
  return GlobalVars::locales ? GlobalVars::locales->getString(QStringLiteral("bundleName"), key) : QString();
}

// Records whose names may stand as file names in the private data folder. Each record left out
// is named in the log by its id alone: the rest of a hostile record is not for the log.
MediaList safeOnly(const MediaList& list) {
  MediaList out;
  for (const auto& m : list) {
    if (m && m->hasSafeNames())
      out.push_back(m);
    else if (m)
      qWarning("Media %d skipped: its file name or extension is not a plain file name.", m->id);
  }
  return out;
}

// A page of a captive portal or a proxy answers with status 200 and may well be well-formed XML.
bool isHtmlType(const QByteArray& contentType) {
  const QByteArray type = contentType.split(';').value(0).trimmed().toLower();
  return type == "text/html" || type == "application/xhtml+xml";
}

bool isHtmlRoot(const QDomDocument& doc) {
  return core::xml::localName(doc.documentElement()).compare(QLatin1String("html"), Qt::CaseInsensitive) == 0;
}

// A media list with records of which not one names a file is not a media list: taken as one it
// would delete every stored media. An empty list is a list.
bool looksLikeMediaList(const QDomDocument& doc) {
  const QDomElement root = doc.documentElement();
  if (root.firstChildElement().isNull()) return true;
  for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
    if (!core::xml::firstChild(e, QStringLiteral("fileID")).isNull()) return true;
  return false;
}

}  // namespace

SynchroManager::SynchroManager() {
  // Only instance() constructs it.
  if (!constructing_) throw std::logic_error("Singleton error");
}

SynchroManager::~SynchroManager() { dropDownloader(); }

SynchroManager& SynchroManager::instance() { return *instancePtr(); }

std::shared_ptr<SynchroManager> SynchroManager::instancePtr() {
  if (!instance_) {
    constructing_ = true;
    instance_ = std::make_shared<SynchroManager>();
    constructing_ = false;
  }
  return instance_;
}

void SynchroManager::resetInstance() { instance_.reset(); }

core::xml::Limits SynchroManager::listLimits() {
  core::xml::Limits limits;
  limits.maxBytes = MAX_LIST_BYTES;
  limits.maxRootChildren = MAX_LIST_CHILDREN;
  return limits;
}

QByteArray SynchroManager::authorization() {
  // Each character is taken as one byte.
  return "Basic " + (GlobalVars::USER + QLatin1Char(':') + GlobalVars::PASSWORD).toLatin1().toBase64();
}

void SynchroManager::init() {
  if (started_) return;
  started_ = true;
  readStored(GlobalVars::RULES_XML, [this](QDomDocument rules) {
    storedRules_ = rules;
    readStored(GlobalVars::MEDIAS_XML, [this](QDomDocument medias) {
      storedMedias_ = medias;
      getListRules();
    });
  });
}

void SynchroManager::readStored(const QString& path, std::function<void(QDomDocument)> then) {
  // A list too large to be accepted from the server is not read at all.
  if (path.isEmpty() || !core::files::exists(path) || core::files::size(path) > MAX_LIST_BYTES) {
    // Still on a later turn of the loop, as a read would be.
    core::Loop::post([then] { then(QDomDocument()); }, this);
    return;
  }
  core::files::readAsync(path, this, [this, then](core::files::ReadResult r) {
    if (!r.ok()) {
      then(QDomDocument());
      return;
    }
    // Parsed off the loop: a list at its bounds takes longer than a frame.
    core::xml::parseAsync(std::move(r.data), listLimits(), this,
                          [then](const core::xml::Parsed& p) { then(p.ok() ? p.doc : QDomDocument()); });
  });
}

void SynchroManager::requestList(const QString& relativePath, Done then) {
  body_.clear();
  device::HttpRequest request;
  request.url = QUrl(GlobalVars::SERVER_URL + relativePath);
  request.setHeader("Authorization", authorization());
  request.inactivityTimeoutMs = LIST_TIMEOUT_MS;
  auto status = std::make_shared<int>(0);
  device::HttpHandlers h;
  // Every outcome goes through a posted task, so the transfer is never dropped inside its own
  // callback and the next step starts on a fresh turn of the loop.
  auto conclude = [this, then](std::optional<core::xml::Parsed> doc) {
    core::Loop::post(
        [this, then, doc] {
          request_.reset();
          body_.clear();
          then(doc);
        },
        this);
  };
  h.onHead = [this, status, conclude](const device::HttpResponseHead& head) {
    *status = head.status;
    if (head.status != 200 || head.contentLength > MAX_LIST_BYTES || isHtmlType(head.header("Content-Type"))) {
      request_->abort();
      conclude(std::nullopt);
    }
  };
  h.onData = [this, conclude](const QByteArray& bytes) {
    body_.append(bytes);
    if (body_.size() > MAX_LIST_BYTES) {
      request_->abort();
      conclude(std::nullopt);
    }
  };
  h.onFinished = [this, status, conclude] {
    if (*status != 200) {
      conclude(std::nullopt);
      return;
    }
    // Parsed off the loop: a list at its bounds takes longer than a frame.
    core::xml::parseAsync(std::move(body_), listLimits(), this, [conclude](const core::xml::Parsed& p) {
      if (p.ok() && !isHtmlRoot(p.doc))
        conclude(p);
      else
        conclude(std::nullopt);
    });
    body_.clear();
  };
  h.onError = [conclude](device::HttpError, const QString&) { conclude(std::nullopt); };
  request_ = device::Services::http().send(request, std::move(h));
}

void SynchroManager::getListRules() {
  requestList(QStringLiteral("secured/rules"), [this](std::optional<core::xml::Parsed> list) {
    if (!list) {
      error();
      return;
    }
    receivedRules_ = list->doc;
    receivedRulesText_ = list->root;
    getListMedias();
  });
}

void SynchroManager::getListMedias() {
  requestList(QStringLiteral("secured/medias"), [this](std::optional<core::xml::Parsed> list) {
    if (!list || !looksLikeMediaList(list->doc)) {
      error();
      return;
    }
    receivedMedias_ = list->doc;
    receivedMediasText_ = list->root;
    initSynchro();
  });
}

void SynchroManager::initSynchro() {
  // Long lists take longer than a frame to read into records: read off the loop, which leaves
  // both trees alone meanwhile.
  using Lists = std::pair<MediaList, MediaList>;
  core::offLoop<Lists>(
      [received = receivedMedias_, stored = storedMedias_] {
        return Lists(MediaXmlHelper::read(received.documentElement()),
                     stored.isNull() ? MediaList() : MediaXmlHelper::read(stored.documentElement()));
      },
      this, [this](const Lists& lists) { compare(lists.first, lists.second); });
}

void SynchroManager::compare(const MediaList& receivedRecords, const MediaList& storedRecords) {
  MediaXmlHelper::enter(receivedRecords);
  const MediaList received = safeOnly(receivedRecords);
  MediaList candidates;
  if (storedMedias_.isNull()) {
    candidates = received;
  } else {
    MediaXmlHelper::enter(storedRecords);
    const MediaList stored = safeOnly(storedRecords);
    candidates = MediaXmlHelper::mediaToDownload(stored, received);
    toDelete_ = MediaXmlHelper::mediaToDelete(stored, received);
    // A listed media whose stored file is missing (a failed move, a crash before the move, a
    // changed extension) is fetched again.
    for (const auto& m : received)
      if (!core::files::exists(SynchroDownloader::targetPath(*m))) candidates.push_back(m);
  }
  // One download per stored file name: two records naming the same file would race for it.
  std::set<QString> names;
  for (const auto& m : candidates)
    if (names.insert(m->storedFileName()).second) toDownload_.push_back(m);
  compared_ = true;
  if (toDownload_.empty()) {
    finish();
    return;
  }
  startSynchro();
}

void SynchroManager::startSynchro() {
  InterfaceManager::getInstance().addEventListener(NavEvents::NavEvent_POPUP_CLOSED, this,
                                                   &SynchroManager::onPopupClosed);
  InterfaceManager::getInstance().showKorvelPopup(text(QStringLiteral("WIFI")));
}

void SynchroManager::onPopupClosed() {
  InterfaceManager::getInstance().removeEventListener(NavEvents::NavEvent_POPUP_CLOSED, this,
                                                      &SynchroManager::onPopupClosed);
  downloader_ = std::make_shared<SynchroDownloader>(toDownload_);
  downloader_->addEventListener(SynchroEvents::SynchroEvent_PROGRESS, this, &SynchroManager::onDownloaderProgress);
  downloader_->addEventListener(SynchroEvents::SynchroEvents_COMPLETE, this, &SynchroManager::onDownloaderComplete);
  downloader_->addEventListener(SynchroEvents::SynchroEvents_ERROR, this, &SynchroManager::onDownloaderError);
  downloader_->startDownLoad();
}

void SynchroManager::onDownloaderProgress(SynchroEvents& e) { dispatchEvent(e); }

void SynchroManager::dropDownloader() {
  if (!downloader_) return;
  downloader_->kill();
  downloader_->removeEventListenersOf(this);
  // Dropped on a later turn: it may be dispatching right now.
  auto keep = downloader_;
  downloader_.reset();
  core::Loop::post([keep] {});
}

void SynchroManager::onDownloaderComplete() {
  dropDownloader();
  finish();
}

void SynchroManager::onDownloaderError() {
  dropDownloader();
  error();
}

void SynchroManager::finish() {
  for (const auto& m : toDownload_) {
    const QString target = SynchroDownloader::targetPath(*m);
    const QString temp = target + MediaDownloadOperation::DONWLOAD_EXTENSION;
    MyQuabrioANE mover;
    // A failed move leaves the file missing; the next run fetches it again.
    if (!mover.moveFile(temp, target)) core::files::remove(temp);
    mover.dispose();
  }
  for (const auto& m : toDelete_) {
    const QString path = SynchroDownloader::targetPath(*m);
    if (core::files::exists(path)) core::files::remove(path);
  }
  // Stored as received, the root element alone in UTF-8.
  core::files::writeAtomic(GlobalVars::MEDIAS_XML, receivedMediasText_);
  core::files::writeAtomic(GlobalVars::RULES_XML, receivedRulesText_);
  deliver(receivedRules_, receivedMedias_);
}

void SynchroManager::error() {
  InterfaceManager::getInstance().showKorvelPopup(text(QStringLiteral("NO_NETWORK")));
  if (compared_) {
    for (const auto& m : toDownload_) {
      const QString temp = SynchroDownloader::targetPath(*m) + MediaDownloadOperation::DONWLOAD_EXTENSION;
      if (core::files::exists(temp)) core::files::remove(temp);
    }
  }
  deliver(storedRules_, storedMedias_);
}

void SynchroManager::deliver(const QDomDocument& rules, const QDomDocument& medias) {
  finished_ = true;
  SynchroEvents done(SynchroEvents::SynchroEvents_COMPLETE);
  done.rules = rules;
  done.medias = medias;
  dispatchEvent(done);
}
