#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

#include "core/Lifetime.h"

namespace core::files {

enum class ReadStatus { Ok, OpenError, ReadError };

struct ReadResult {
  ReadStatus status = ReadStatus::Ok;
  QByteArray data;
  bool ok() const { return status == ReadStatus::Ok; }
};

bool exists(const QString& path);
bool isDirectory(const QString& path);
// Creates the folder and every missing parent; true when it exists afterwards.
bool mkdirs(const QString& path);
// Deletes a file; true when it is gone afterwards.
bool remove(const QString& path);
// Moves src to dst, replacing dst. True only when dst holds the file afterwards.
bool move(const QString& src, const QString& dst);
// Size in bytes, or -1 when the file does not exist.
qint64 size(const QString& path);

// Reads a whole file now.
ReadResult readAll(const QString& path);
// Reads a whole file; the result arrives on a later turn of the loop, never inside this call.
// Opening and reading failures are told apart. Dropped when owner dies first.
void readAsync(const QString& path, const Lifetime* owner, std::function<void(ReadResult)> done);

// Writes the whole file through a temporary file and a rename, creating missing folders:
// either the old or the new content is there, never a torn file. False on any failure, with
// the reason in *error when it is given.
bool writeAtomic(const QString& path, const QByteArray& data, QString* error = nullptr);
// The same for a file only its owner may read or write (mode 0600): the mode is set before any
// byte is written, so the content is never readable by others, not even for a moment.
bool writeAtomicPrivate(const QString& path, const QByteArray& data);

// A file opened for writing at a position: truncate (new content) or append.
class FileStream {
 public:
  enum class Mode { Truncate, Append };
  FileStream();
  ~FileStream();
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  // Opens the file, creating missing folders. False when it cannot be opened.
  bool open(const QString& path, Mode mode);
  // Writes all bytes; false on a short or failed write.
  bool write(const QByteArray& bytes);
  bool write(const char* data, qint64 size);
  qint64 position() const;
  bool isOpen() const;
  // Flushes and closes; false when the flush failed.
  bool close();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace core::files
