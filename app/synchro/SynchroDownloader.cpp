/*
 * Works through a media list with one operation at a time. index_ points at the current file and
 * advances only on completion; a failure starts the same file again and uses up one of the
 * attempts shared by the run. startDownLoad() and the handlers call each other until the list ends
 * or the attempts run out.
 */
#include "synchro/SynchroDownloader.h"

#include <QDir>
#include <limits>

#include "device/DataStorage.h"
#include "events/SynchroEvents.h"
#include "globalvars/GlobalVars.h"
#include "synchro/MediaDownloadOperation.h"
#include "synchro/SynchroManager.h"

SynchroDownloader::SynchroDownloader(MediaList medias) : medias_(std::move(medias)) {}

SynchroDownloader::~SynchroDownloader() { kill(); }

QString SynchroDownloader::targetPath(const MediaVo& media) {
  return QDir(DataStorage::filePrivate()).filePath(media.storedFileName());
}

void SynchroDownloader::startDownLoad() {
  kill();
  // An empty or finished list returns without an event, so a caller waiting for completion must
  // check for an empty list itself.
  if (index_ >= static_cast<int>(medias_.size())) return;
  const MediaVo& media = *medias_[index_];
  device::HttpRequest request;
  request.url = QUrl(GlobalVars::SERVER_URL + QStringLiteral("secured/medias/data/") + QString::number(media.id));
  request.setHeader("Authorization", SynchroManager::authorization());
  const QString target = targetPath(media);
  operation_ = std::make_shared<MediaDownloadOperation>(request, target, target, 0, false, QString());
  operation_->addEventListener(MediaDownloadOperation::PROGRESS, this, &SynchroDownloader::onProgress);
  operation_->addEventListener(MediaDownloadOperation::COMPLETE, this, &SynchroDownloader::onComplete);
  operation_->addEventListener(MediaDownloadOperation::IO_ERROR, this, &SynchroDownloader::onIoError);
  // The subscriptions come first because load() can fail at once, and the error is then sent from
  // inside this call.
  operation_->startIt();
}

void SynchroDownloader::kill() {
  if (!operation_) return;
  operation_->removeEventListenersOf(this);
  operation_->destroy();
  operation_.reset();
}

void SynchroDownloader::onProgress(OperationEvent& e) {
  SynchroEvents out(SynchroEvents::SynchroEvent_PROGRESS);
  // Not a number while the reply has announced no length.
  out.ratio = e.bytesTotal > 0 ? e.bytesLoaded / e.bytesTotal : std::numeric_limits<double>::quiet_NaN();
  // Counted from 1, while ratio covers the current file alone: halfway through the second of three
  // files gives 0.5, 2 and 3.
  out.currentMedia = index_ + 1;
  out.numOfMedia = static_cast<double>(medias_.size());
  dispatchEvent(out);
}

void SynchroDownloader::onComplete() {
  kill();
  ++index_;
  if (index_ < static_cast<int>(medias_.size())) {
    startDownLoad();
    return;
  }
  SynchroEvents done(SynchroEvents::SynchroEvents_COMPLETE);
  dispatchEvent(done);
}

// Two failures on the first file and three on the second bring attempts_ to 5; the next one, on
// whichever file, sends the error.
void SynchroDownloader::onIoError() {
  kill();
  if (attempts_ < MAX_ATTEMPTS) {
    ++attempts_;
    startDownLoad();
    return;
  }
  SynchroEvents failed(SynchroEvents::SynchroEvents_ERROR);
  dispatchEvent(failed);
}
