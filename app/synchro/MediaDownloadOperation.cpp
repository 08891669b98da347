#include "synchro/MediaDownloadOperation.h"

#include <QFileInfo>

#include "core/Files.h"
#include "device/Services.h"

namespace {
device::HttpRequest plainRequest(const QString& url) {
  device::HttpRequest r;
  r.url = QUrl(url);
  return r;
}
}  // namespace

MediaDownloadOperation::MediaDownloadOperation(device::HttpRequest request, const QString& oldFile,
                                               const QString& targetFile, double expectedTotal, bool thumbnails,
                                               const QString& checksum)
    : request_(std::move(request)), targetFile_(targetFile), checksum_(checksum), thumbnails_(thumbnails) {
  if (!oldFile.isEmpty() && oldFile != targetFile && core::files::exists(oldFile)) oldFile_ = oldFile;
  bytesTotal_ = expectedTotal;
  setBytesTotalOnDisk(expectedTotal + (thumbnails ? 500000 : 0));
  tempFile_ = targetFile_ + DONWLOAD_EXTENSION;
  setCurrentState(STATE_PREPARED);
}

MediaDownloadOperation::MediaDownloadOperation(const QString& url, const QString& oldFile, const QString& targetFile,
                                               double expectedTotal, bool thumbnails, const QString& checksum)
    : MediaDownloadOperation(plainRequest(url), oldFile, targetFile, expectedTotal, thumbnails, checksum) {}

MediaDownloadOperation::~MediaDownloadOperation() { clear(); }

void MediaDownloadOperation::startIt() { load(); }

void MediaDownloadOperation::load() {
  setCurrentState(STATE_LOADING);
  if (!timer_) {
    timer_ = std::make_shared<core::Timer>(TIMEOUT_MS, 1);
    timer_->addEventListener(core::Timer::TIMER, this, &MediaDownloadOperation::onTimeout);
    fileStream_ = std::make_unique<core::files::FileStream>();
    bytesLoaded_ = 0;
  }
  headSeen_ = false;
  chunked_ = false;
  announced_ = 0;
  if (!core::files::mkdirs(QFileInfo(tempFile_).absolutePath())) {
    fail(QStringLiteral("cannot create the folder of ") + tempFile_);
    return;
  }
  if (!fileStream_->open(tempFile_, core::files::FileStream::Mode::Replace)) {
    fail(QStringLiteral("cannot open ") + tempFile_);
    return;
  }
  device::HttpHandlers h;
  h.onHead = [this](const device::HttpResponseHead& head) { onHead(head); };
  h.onProgress = [this](qint64 loaded, qint64 total) { onProgress(loaded, total); };
  h.onFinished = [this] { onEnd(true); };
  h.onError = [this](device::HttpError e, const QString& m) { onTransferError(e, m); };
  stream_.reset();
  stream_ = device::Services::http().send(request_, std::move(h));
  restartTimer();
}

// Each progress report pushes the deadline back by the full TIMEOUT_MS, so a slow transfer may
// take many minutes, while 60 seconds without progress end it.
void MediaDownloadOperation::restartTimer() {
  timer_->reset();
  timer_->start();
}

void MediaDownloadOperation::onHead(const device::HttpResponseHead& head) {
  headSeen_ = true;
  chunked_ = head.chunked && head.contentLength < 0;
  // reRequested_ allows one repeat per operation; a second 400 falls through to the status check
  // below and fails.
  if (head.status == 400 && !reRequested_) {
    // Asked once more at the final address, without credentials or any other header.
    reRequested_ = true;
    device::HttpRequest plain;
    plain.url = head.finalUrl;
    request_ = plain;
    retry();
    return;
  }
  if (head.status != 200) {
    fail(QStringLiteral("status %1 for %2").arg(head.status).arg(head.finalUrl.toDisplayString(QUrl::RemoveUserInfo)));
    return;
  }
  announced_ = head.contentLength > 0 ? head.contentLength : 0;
  bytesTotal_ = static_cast<double>(announced_);
}

void MediaDownloadOperation::onProgress(qint64 loaded, qint64 total) {
  bytesTotal_ = static_cast<double>(total);
  bytesLoaded_ = static_cast<double>(loaded);
  auto self = shared_from_this();  // a listener may drop this operation
  dispatchProgress();
  // A listener that cancelled or destroyed the operation has emptied stream_ through clear(),
  // which also dropped timer_, so going on to restartTimer() would dereference null.
  if (!stream_) return;
  // Smaller amounts wait in the transfer: 10000 bytes are left there, 20000 are written in one go,
  // and onEnd() flushes the rest.
  if (stream_->bytesAvailable() >= BUFFER_SIZE && !flush()) {
    fail(QStringLiteral("cannot write ") + tempFile_);
    return;
  }
  restartTimer();
}

bool MediaDownloadOperation::flush() {
  if (!stream_ || !fileStream_) return false;
  const QByteArray bytes = stream_->readAll();
  return bytes.isEmpty() || fileStream_->write(bytes);
}

void MediaDownloadOperation::onEnd(bool clean) {
  if (!flush()) {
    fail(QStringLiteral("cannot write ") + tempFile_);
    return;
  }
  downloadedSize_ = fileStream_->position();
  const bool closed = fileStream_->close();
  stream_.reset();
  if (timer_) timer_->stop();
  if (!closed) {
    fail(QStringLiteral("cannot write ") + tempFile_);
    return;
  }
  // Compared as integers: a length near the 64-bit limit has no exact double.
  const bool sized = announced_ > 0 && downloadedSize_ == announced_;
  // Without an announced length, only a chunked body that ended cleanly counts. A connection that
  // broke off arrives with clean false and passes only on size, for example with 5000 bytes
  // announced and 5000 written.
  const bool chunkedWhole = clean && chunked_ && announced_ == 0;
  if (!sized && !chunkedWhole) {
    fail(QStringLiteral("file sizes differs %1 %2").arg(downloadedSize_).arg(announced_));
    return;
  }
  if (chunkedWhole) bytesTotal_ = static_cast<double>(downloadedSize_);
  bytesLoaded_ = bytesTotal_;
  auto self = shared_from_this();
  dispatchProgress();
  if (thumbnails_) return;
  clear();
  dispatchComplete();
}

void MediaDownloadOperation::onTransferError(device::HttpError error, const QString& message) {
  // A connection that breaks off mid-body is the end of the reply: the size check tells.
  if (error == device::HttpError::Connection && headSeen_) {
    onEnd(false);
    return;
  }
  fail(message);
}

void MediaDownloadOperation::onTimeout() {
  fail(QStringLiteral("timeout : ") + request_.url.toString(QUrl::RemoveUserInfo));
}

void MediaDownloadOperation::fail(const QString& text) {
  // Clearing comes before the notice, since a listener may call retry() from its handler and a
  // later clear() would tear down the new attempt.
  clear();
  dispatchFail(text);
}

void MediaDownloadOperation::clear() {
  stream_.reset();
  if (fileStream_) fileStream_->close();
  fileStream_.reset();
  if (timer_) {
    timer_->stop();
    timer_->removeEventListenersOf(this);
  }
  timer_.reset();
}

void MediaDownloadOperation::cancel() {
  clear();
  ServiceOperation::cancel();
}

void MediaDownloadOperation::revert() {
  if (core::files::exists(tempFile_) && !core::files::remove(tempFile_))
    dispatchFail(QStringLiteral("cannot delete ") + tempFile_);
  bytesLoaded_ = 0;
}

void MediaDownloadOperation::retry() {
  clear();
  bytesLoaded_ = 0;
  dispatchProgress();
  ServiceOperation::retry();
}

void MediaDownloadOperation::onError() { clear(); }

// Unlike cancel(), this leaves the temporary file on disk and the state unchanged.
// SynchroDownloader destroys an operation after it has completed, and the file must survive until
// it is moved to its final name.
void MediaDownloadOperation::destroy() { clear(); }
