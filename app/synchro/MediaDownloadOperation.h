#pragma once

#include <QString>
#include <memory>

#include "core/Timer.h"
#include "device/Http.h"
#include "synchro/ServiceOperation.h"

namespace core::files {
class FileStream;
}

// Downloads one media file: streams the reply into the target's ".download" file, writing
// whenever BUFFER_SIZE bytes or more wait, fails after TIMEOUT_MS without progress, and accepts
// the file only when the bytes written equal the announced length (or a chunked body ended
// cleanly). Renaming the temporary file is left to the caller.
class MediaDownloadOperation : public ServiceOperation {
 public:
  static inline const QString DONWLOAD_EXTENSION = QStringLiteral(".download");
  static constexpr qint64 BUFFER_SIZE = 16 * 1024;
  static constexpr double TIMEOUT_MS = 60000;

  // request: the address with its headers; oldFile is kept only when it exists and differs from
  // targetFile; expectedTotal is the byte total until the reply tells.
  MediaDownloadOperation(device::HttpRequest request, const QString& oldFile, const QString& targetFile,
                         double expectedTotal = 0, bool thumbnails = false, const QString& checksum = {});
  // The same from an address alone.
  MediaDownloadOperation(const QString& url, const QString& oldFile, const QString& targetFile,
                         double expectedTotal = 0, bool thumbnails = false, const QString& checksum = {});
  ~MediaDownloadOperation() override;

  // Starts the transfer.
  void startIt();
  void cancel() override;
  void revert() override;
  void retry() override;
  void onError() override;
  void destroy() override;

  // The temporary file the body goes to.
  const QString& temporaryFile() const { return tempFile_; }
  // Bytes written when the reply ended.
  qint64 downloadedSize() const { return downloadedSize_; }
  // The request being made now.
  const device::HttpRequest& request() const { return request_; }

 protected:
  void load() override;

 private:
  void clear();
  void fail(const QString& text);
  void onHead(const device::HttpResponseHead& head);
  void onProgress(qint64 loaded, qint64 total);
  void onEnd(bool clean);
  void onTransferError(device::HttpError error, const QString& message);
  void onTimeout();
  bool flush();
  void restartTimer();

  device::HttpRequest request_;
  QString oldFile_;
  QString targetFile_;
  QString tempFile_;
  QString checksum_;
  bool thumbnails_ = false;
  std::unique_ptr<device::HttpTransfer> stream_;
  std::unique_ptr<core::files::FileStream> fileStream_;
  std::shared_ptr<core::Timer> timer_;
  qint64 downloadedSize_ = 0;
  // The length the reply announced; 0 when it announced none.
  qint64 announced_ = 0;
  bool headSeen_ = false;
  bool chunked_ = false;
  bool reRequested_ = false;
};
