#include "synchro/SynchroManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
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
#include "synchro/PendingFinish.h"
#include "synchro/SynchroDownloader.h"
#include "synchro/rules/XmlFields.h"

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

bool isHtmlRoot(const core::xml::Tree& doc) {
  return doc.root().localName().compare(QLatin1String("html"), Qt::CaseInsensitive) == 0;
}

// A media list with records of which not one names a file is not a media list: taken as one it
// would delete every stored media. An empty list is a list.
bool looksLikeMediaList(const core::xml::Tree& doc) {
  const core::xml::Node root = doc.root();
  if (root.firstChildElement().isNull()) return true;
  for (core::xml::Node e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
    if (!e.firstChild(u"fileID").isNull()) return true;
  return false;
}

QString privatePath(const QString& name) { return QDir(DataStorage::filePrivate()).filePath(name); }

// The stored file names a media list names, read without filling MEDIAS_DICT.
QSet<QString> listedNames(const core::xml::Tree& doc) {
  QSet<QString> out;
  for (core::xml::Node e = doc.root().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
    const MediaVo m(rulesxml::text(e, "extension"), rulesxml::text(e, "fileID"));
    if (m.hasSafeNames()) out.insert(m.storedFileName());
  }
  return out;
}

// Completes the file work of a committed finish from its pending-deletions file in folder: moves
// the named downloads that the stored media list lists into place, deletes the named files it no
// longer lists, then removes the pending-deletions file. Without a readable stored list nothing is
// moved or deleted: only the list tells which files are in use. Runs off the loop; nothing on the
// loop touches the folder meanwhile.
void finishCommitted(const QString& folder, const std::shared_ptr<const core::xml::Tree>& medias) {
  const QDir dir(folder);
  const QString pending = dir.filePath(SynchroManager::PENDING_DELETIONS);
  QFile f(pending);
  if (medias && f.open(QIODevice::ReadOnly)) {
    const QByteArray data = f.read(SynchroManager::MAX_PENDING_BYTES + 1);
    f.close();
    if (data.size() <= SynchroManager::MAX_PENDING_BYTES) {
      const PendingFinish work = PendingFinish::parse(data);
      const QSet<QString> listed = listedNames(*medias);
      for (const QString& name : work.moves) {
        const QString temp = dir.filePath(name + MediaDownloadOperation::DONWLOAD_EXTENSION);
        // Moved already when the kill came later.
        if (listed.contains(name) && core::files::exists(temp)) core::files::move(temp, dir.filePath(name));
      }
      for (const QString& name : work.deletions)
        if (!listed.contains(name)) core::files::remove(dir.filePath(name));
    }
  }
  core::files::remove(pending);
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
  // Lists are read into a compact tree whose size is bounded by the document's own size.
  limits.maxNodes = -1;
  // Stored as the root element alone, a list must read without its document type.
  limits.allowEntities = false;
  return limits;
}

QByteArray SynchroManager::authorization() {
  // Each character is taken as one byte.
  return "Basic " + (GlobalVars::USER + QLatin1Char(':') + GlobalVars::PASSWORD).toLatin1().toBase64();
}

void SynchroManager::init() {
  if (started_) return;
  started_ = true;
  // On a later turn of the loop, as the reads are.
  core::Loop::post(
      [this] {
        completeInterruptedFinish();
        readStored(GlobalVars::RULES_XML, [this](Doc rules) {
          storedRules_ = rules;
          readStored(GlobalVars::MEDIAS_XML, [this](Doc medias) {
            storedMedias_ = medias;
            rollForward([this] { getListRules(); });
          });
        });
      },
      this);
}

void SynchroManager::completeInterruptedFinish() {
  const QString pending = privatePath(PENDING_DELETIONS);
  pendingFound_ = !DataStorage::filePrivate().isEmpty() && QFileInfo(pending).isFile();
  for (const QString& list : {GlobalVars::MEDIAS_XML, GlobalVars::RULES_XML}) {
    if (list.isEmpty()) continue;
    const QString staged = list + STAGED_SUFFIX;
    if (!QFileInfo(staged).isFile()) continue;
    // Committed lists go into place as the stopped run would have put them; lists staged by a
    // run stopped before it committed are dropped.
    if (pendingFound_)
      core::files::move(staged, list);
    else
      core::files::remove(staged);
  }
}

void SynchroManager::rollForward(std::function<void()> then) {
  if (!pendingFound_) {
    then();
    return;
  }
  pendingFound_ = false;
  // Off the loop: a run may have committed many thousand moves and deletions. Before the list
  // requests, so that the comparison sees the moved media in place, and before the sweep of
  // temporary files at the run's end, online or not.
  core::offLoop<bool>(
      [folder = DataStorage::filePrivate(), medias = storedMedias_] {
        finishCommitted(folder, medias);
        return true;
      },
      this, [then](bool) { then(); });
}

void SynchroManager::readStored(const QString& path, std::function<void(Doc)> then) {
  // A list too large to be accepted from the server is not read at all.
  if (path.isEmpty() || !core::files::exists(path) || core::files::size(path) > MAX_LIST_BYTES) {
    // Still on a later turn of the loop, as a read would be.
    core::Loop::post([then] { then(nullptr); }, this);
    return;
  }
  core::files::readAsync(path, this, [this, then](core::files::ReadResult r) {
    if (!r.ok()) {
      then(nullptr);
      return;
    }
    // Parsed off the loop: a list at its bounds takes longer than a frame.
    core::xml::parseTreeAsync(std::move(r.data), listLimits(), this,
                              [then](const core::xml::TreeParsed& p) { then(p.tree); });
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
  auto conclude = [this, then](std::optional<core::xml::TreeParsed> doc) {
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
    core::xml::parseTreeAsync(std::move(body_), listLimits(), this, [conclude](const core::xml::TreeParsed& p) {
      if (p.ok() && !isHtmlRoot(*p.tree))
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
  requestList(QStringLiteral("secured/rules"), [this](std::optional<core::xml::TreeParsed> list) {
    if (!list) {
      error();
      return;
    }
    receivedRules_ = list->tree;
    receivedRulesText_ = list->root;
    getListMedias();
  });
}

void SynchroManager::getListMedias() {
  requestList(QStringLiteral("secured/medias"), [this](std::optional<core::xml::TreeParsed> list) {
    if (!list || !looksLikeMediaList(*list->tree)) {
      error();
      return;
    }
    receivedMedias_ = list->tree;
    receivedMediasText_ = list->root;
    initSynchro();
  });
}

void SynchroManager::initSynchro() {
  // Long lists take longer than a frame to read into records: read off the loop (the trees are
  // immutable, so both sides may read them).
  using Lists = std::pair<MediaList, MediaList>;
  core::offLoop<Lists>(
      [received = receivedMedias_, stored = storedMedias_] {
        return Lists(MediaXmlHelper::read(received->root()), stored ? MediaXmlHelper::read(stored->root()) : MediaList());
      },
      this, [this](const Lists& lists) { compare(lists.first, lists.second); });
}

void SynchroManager::compare(const MediaList& receivedRecords, const MediaList& storedRecords) {
  MediaXmlHelper::enter(receivedRecords);
  const MediaList received = safeOnly(receivedRecords);
  MediaList candidates;
  if (!storedMedias_) {
    candidates = received;
  } else {
    MediaXmlHelper::enter(storedRecords);
    const MediaList stored = safeOnly(storedRecords);
    candidates = MediaXmlHelper::mediaToDownload(stored, received);
    toDelete_ = MediaXmlHelper::mediaToDelete(stored, received);
    // A fileId listed under another file name (a changed extension) leaves its old file to
    // delete once the new one is in place.
    QSet<QString> receivedIds, receivedNames;
    for (const auto& m : received) {
      receivedIds.insert(m->fileId);
      receivedNames.insert(m->storedFileName());
    }
    for (const auto& m : stored)
      if (receivedIds.contains(m->fileId) && !receivedNames.contains(m->storedFileName())) replaced_.push_back(m);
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

bool SynchroManager::stage(const QByteArray& medias, const QByteArray& rules, const QStringList& doomed) {
  if (GlobalVars::MEDIAS_XML.isEmpty() || GlobalVars::RULES_XML.isEmpty() || DataStorage::filePrivate().isEmpty())
    return false;
  PendingFinish work;
  for (const auto& m : toDownload_) work.moves << m->storedFileName();
  work.deletions = doomed;
  const QString pending = privatePath(PENDING_DELETIONS);
  if (core::files::writeAtomic(GlobalVars::MEDIAS_XML + STAGED_SUFFIX, medias) &&
      core::files::writeAtomic(GlobalVars::RULES_XML + STAGED_SUFFIX, rules) &&
      core::files::writeAtomic(pending, work.serialise()))
    return true;
  core::files::remove(pending);
  core::files::remove(GlobalVars::MEDIAS_XML + STAGED_SUFFIX);
  core::files::remove(GlobalVars::RULES_XML + STAGED_SUFFIX);
  return false;
}

void SynchroManager::finish() {
  // Stored as received, the root element alone in UTF-8.
  const QByteArray& medias = receivedMediasText_;
  const QByteArray& rules = receivedRulesText_;
  // The files of the media no longer listed and the old files of media listed under a new name;
  // never a name the new list lists.
  const QSet<QString> listed = listedNames(*receivedMedias_);
  QStringList doomed;
  QSet<QString> seen;
  for (const MediaList* list : {&toDelete_, &replaced_})
    for (const auto& m : *list) {
      const QString name = m->storedFileName();
      if (!listed.contains(name) && !seen.contains(name)) {
        seen.insert(name);
        doomed << name;
      }
    }
  // Lists that cannot be stored end the run as failed, before anything is moved or deleted.
  if (!stage(medias, rules, doomed)) {
    error();
    return;
  }
  // Committed: from here on a start completes what a kill interrupts.
  core::files::move(GlobalVars::MEDIAS_XML + STAGED_SUFFIX, GlobalVars::MEDIAS_XML);
  core::files::move(GlobalVars::RULES_XML + STAGED_SUFFIX, GlobalVars::RULES_XML);
  for (const auto& m : toDownload_) {
    const QString target = SynchroDownloader::targetPath(*m);
    const QString temp = target + MediaDownloadOperation::DONWLOAD_EXTENSION;
    MyQuabrioANE mover;
    // A failed move leaves the file missing; the next run fetches it again.
    if (!mover.moveFile(temp, target)) core::files::remove(temp);
    mover.dispose();
  }
  for (const QString& name : doomed) core::files::remove(privatePath(name));
  core::files::remove(privatePath(PENDING_DELETIONS));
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

void SynchroManager::sweepTemporaryFiles() {
  const QString folder = DataStorage::filePrivate();
  if (folder.isEmpty()) return;
  // This run's own temporary files were moved or deleted by its finish or its failure.
  QSet<QString> ours;
  for (const auto& m : toDownload_) ours.insert(m->storedFileName() + MediaDownloadOperation::DONWLOAD_EXTENSION);
  // Every kind of entry, links that lead nowhere or to a folder included; remove() takes a link
  // itself away and leaves a folder alone.
  const auto entries = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System | QDir::CaseSensitive;
  const QDir dir(folder);
  for (const QString& name : dir.entryList({QStringLiteral("*") + MediaDownloadOperation::DONWLOAD_EXTENSION}, entries))
    if (!ours.contains(name)) core::files::remove(dir.filePath(name));
  // Temporary files of writes that a kill cut short, in both data folders.
  QStringList folders{folder};
  if (!DataStorage::filePublic().isEmpty() && DataStorage::filePublic() != folder) folders << DataStorage::filePublic();
  for (const QString& f : folders) {
    const QDir d(f);
    for (const QString& name : d.entryList({QStringLiteral(".*.tmp")}, entries))
      if (core::files::isWriteTemporary(name)) core::files::remove(d.filePath(name));
  }
}

void SynchroManager::deliver(const Doc& rules, const Doc& medias) {
  finished_ = true;
  // The temporary files left by interrupted runs go on a later turn, not awaited.
  core::Loop::post([this] { sweepTemporaryFiles(); }, this);
  SynchroEvents done(SynchroEvents::SynchroEvents_COMPLETE);
  done.rules = rules;
  done.medias = medias;
  dispatchEvent(done);
}
