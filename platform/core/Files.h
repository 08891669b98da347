#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

#include "core/Lifetime.h"

// Every writer below replaces the name it is given and never writes through a link standing
// under it: a link there is replaced (or removed first), never followed, and its target is left
// as it is. Removing a link removes the link alone.
namespace core::files {

enum class ReadStatus { Ok, OpenError, ReadError };

struct ReadResult {
  ReadStatus status = ReadStatus::Ok;
  QByteArray data;
  bool ok() const { return status == ReadStatus::Ok; }
};

bool exists(const QString& path);
bool isDirectory(const QString& path);
// True when a symbolic link stands under the name itself, whether or not it leads anywhere.
bool isLink(const QString& path);
// Creates the folder and every missing parent; true when it exists afterwards.
bool mkdirs(const QString& path);
// Deletes a file, or a link (not its target); true when nothing stands under the name
// afterwards. A folder is never removed.
bool remove(const QString& path);
// Moves the file src to dst, replacing whatever file or link stood at dst. A link at src is not a
// file to move: false. True only when dst holds the file afterwards.
bool move(const QString& src, const QString& dst);
// Size in bytes, or -1 when the file does not exist.
qint64 size(const QString& path);

// Reads a whole file now.
ReadResult readAll(const QString& path);
// Reads a whole file; the result arrives on a later turn of the loop, never inside this call.
// Opening and reading failures are told apart. Dropped when owner dies first.
void readAsync(const QString& path, const Lifetime* owner, std::function<void(ReadResult)> done);

// Writes the whole file through a fresh temporary file beside it and a rename over the name,
// creating missing folders: either the old or the new content is there, never a torn file. False
// on any failure, with the reason in *error when it is given. A kill before the rename may leave
// the temporary file, whose name isWriteTemporary() tells.
bool writeAtomic(const QString& path, const QByteArray& data, QString* error = nullptr);
// The same for a file only its owner may read or write (mode 0600): the mode is set before any
// byte is written, so the content is never readable by others, not even for a moment.
bool writeAtomicPrivate(const QString& path, const QByteArray& data);
// True for the name (without folder) of a temporary file of writeAtomic or move:
// "." + the file's name + "-" + a random number + ".tmp", a name no file the app keeps has.
bool isWriteTemporary(const QString& fileName);

// A file opened for writing at a position: replace (a new, empty file in place of whatever file
// or link stood under the name) or append (to the file under the name; a link there is removed
// first and the file starts empty).
class FileStream {
 public:
  enum class Mode { Replace, Append };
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
