#include "core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>

#include "core/Loop.h"

namespace core::files {

namespace {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

// The kind of what stands under the name itself (a link is not followed); -1 when nothing does.
int kindOf(const QString& path) {
  struct stat st;
  if (path.isEmpty() || ::lstat(native(path).constData(), &st) != 0) return -1;
  return st.st_mode & S_IFMT;
}

QString lastError() { return qt_error_string(errno); }

// A new file beside path under a hidden name of its own, opened for writing. O_EXCL with
// O_NOFOLLOW refuses whatever stands under a name already, a link included, so the bytes go to
// this file and to nothing else. fd is -1 when no such file could be made.
struct Temporary {
  int fd = -1;
  QString path;
};

Temporary createBeside(const QString& path, mode_t mode) {
  const QFileInfo info(path);
  const QString folder = info.absolutePath();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QString candidate = folder + QStringLiteral("/.") + info.fileName() + QLatin1Char('-') +
                              QString::number(QRandomGenerator::system()->generate64(), 36) + QStringLiteral(".tmp");
    const int fd = ::open(native(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) return {fd, candidate};
    if (errno != EEXIST) break;
  }
  return {};
}

bool writeAll(int fd, const char* data, qint64 size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= n;
  }
  return true;
}

// The file's bytes on the disk before it takes the name (as the rename's counterpart).
bool syncToDisk(int fd) {
#if defined(_POSIX_SYNCHRONIZED_IO) && _POSIX_SYNCHRONIZED_IO > 0
  return ::fdatasync(fd) == 0;
#else
  return ::fsync(fd) == 0;
#endif
}

// rename(2) replaces what stands at dst in one step, a link itself rather than its target.
bool renameOver(const QString& src, const QString& dst) {
  return ::rename(native(src).constData(), native(dst).constData()) == 0;
}

// Closes tmp and renames it over path; the temporary file is gone afterwards either way.
bool commit(Temporary& tmp, const QString& path, bool ok, QString* reason) {
  if (!ok && reason) *reason = lastError();
  if (::close(tmp.fd) != 0 && ok) {
    ok = false;
    if (reason) *reason = lastError();
  }
  tmp.fd = -1;
  if (ok && !renameOver(tmp.path, path)) {
    ok = false;
    if (reason) *reason = lastError();
  }
  if (!ok) ::unlink(native(tmp.path).constData());
  return ok;
}

// Across file systems: a copy beside dst, then a rename into place.
bool copyOver(const QString& src, const QString& dst) {
  const int in = ::open(native(src).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (in < 0) return false;
  Temporary tmp = createBeside(dst, 0666);
  if (tmp.fd < 0) {
    ::close(in);
    return false;
  }
  bool ok = true;
  QByteArray buffer(64 * 1024, Qt::Uninitialized);
  for (;;) {
    const ssize_t n = ::read(in, buffer.data(), static_cast<size_t>(buffer.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    if (!writeAll(tmp.fd, buffer.constData(), n)) {
      ok = false;
      break;
    }
  }
  ::close(in);
  ok = ok && syncToDisk(tmp.fd);
  return commit(tmp, dst, ok, nullptr);
}

}  // namespace

bool exists(const QString& path) { return !path.isEmpty() && QFileInfo::exists(path); }

bool isDirectory(const QString& path) { return QFileInfo(path).isDir(); }

bool isLink(const QString& path) { return kindOf(path) == S_IFLNK; }

bool mkdirs(const QString& path) {
  if (path.isEmpty()) return false;
  return QDir().mkpath(path);
}

bool remove(const QString& path) {
  if (path.isEmpty()) return true;
  // unlink(2) removes a link itself and refuses a folder.
  if (::unlink(native(path).constData()) == 0) return true;
  return errno == ENOENT || errno == ENOTDIR;
}

bool move(const QString& src, const QString& dst) {
  if (kindOf(src) != S_IFREG) return false;
  if (QFileInfo(src).absoluteFilePath() == QFileInfo(dst).absoluteFilePath()) return true;
  mkdirs(QFileInfo(dst).absolutePath());
  // The old file stays until the new one is there.
  if (renameOver(src, dst)) return true;
  if (errno != EXDEV || !copyOver(src, dst)) return false;
  ::unlink(native(src).constData());
  return true;
}

qint64 size(const QString& path) {
  QFileInfo info(path);
  // Folders also give -1; an empty file gives 0.
  return info.isFile() ? info.size() : -1;
}

ReadResult readAll(const QString& path) {
  ReadResult r;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    r.status = ReadStatus::OpenError;
    return r;
  }
  r.data = f.readAll();
  // readAll() returns only bytes, so a failure midway shows up in error() alone; the partial data
  // is dropped.
  if (f.error() != QFileDevice::NoError) {
    r.status = ReadStatus::ReadError;
    r.data.clear();
  }
  return r;
}

void readAsync(const QString& path, const Lifetime* owner, std::function<void(ReadResult)> done) {
  // The file is read when the task runs, on the loop's thread, so it blocks the loop meanwhile and
  // sees the content of that moment. A dead owner skips the read too.
  Loop::post([path, done = std::move(done)] { done(readAll(path)); }, owner);
}

namespace {
bool writeReplacing(const QString& path, const QByteArray& data, bool ownerOnly, QString* error) {
  auto failed = [error](const QString& reason) {
    if (error) *error = reason;
    return false;
  };
  if (path.isEmpty()) return failed(QStringLiteral("no file name"));
  const QString folder = QFileInfo(path).absolutePath();
  if (!mkdirs(folder)) return failed(QStringLiteral("cannot create the folder ") + folder);
  // Created with the owner-only mode, so no byte is ever readable by others.
  Temporary tmp = createBeside(path, ownerOnly ? S_IRUSR | S_IWUSR : 0666);
  if (tmp.fd < 0) return failed(QStringLiteral("cannot create a temporary file beside it: ") + lastError());
  if (ownerOnly && ::fchmod(tmp.fd, S_IRUSR | S_IWUSR) != 0) {
    const QString reason = QStringLiteral("cannot restrict the file to its owner");
    commit(tmp, path, false, nullptr);
    return failed(reason);
  }
  QString reason;
  const bool written = writeAll(tmp.fd, data.constData(), data.size()) && syncToDisk(tmp.fd);
  if (!commit(tmp, path, written, &reason)) return failed(reason);
  return true;
}
}  // namespace

bool writeAtomic(const QString& path, const QByteArray& data, QString* error) {
  return writeReplacing(path, data, false, error);
}

bool writeAtomicPrivate(const QString& path, const QByteArray& data) {
  return writeReplacing(path, data, true, nullptr);
}

bool isWriteTemporary(const QString& fileName) {
  // "." + the file's name + "-" + a random number in base 36 + ".tmp", as createBeside() makes it.
  static const QRegularExpression pattern(QStringLiteral("^\\..+-[0-9a-z]{1,13}\\.tmp$"));
  return pattern.match(fileName).hasMatch();
}

struct FileStream::Impl {
  QFile file;
};

FileStream::FileStream() : impl_(std::make_unique<Impl>()) {}
FileStream::~FileStream() { close(); }

bool FileStream::open(const QString& path, Mode mode) {
  close();
  if (path.isEmpty()) return false;
  mkdirs(QFileInfo(path).absolutePath());
  int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC;
  if (mode == Mode::Replace) {
    // A new file: whatever stood under the name (an old file, a link, a hard link to a file
    // elsewhere) goes first, and O_EXCL refuses anything that takes its place meanwhile.
    if (!remove(path)) return false;
    flags |= O_EXCL;
  } else {
    if (isLink(path) && !remove(path)) return false;
    flags |= O_APPEND;
  }
  const int fd = ::open(native(path).constData(), flags, 0666);
  if (fd < 0) return false;
  impl_->file.setFileName(path);
  const auto openMode = mode == Mode::Append ? QIODevice::WriteOnly | QIODevice::Append : QIODevice::WriteOnly;
  if (impl_->file.open(fd, openMode, QFileDevice::AutoCloseHandle)) return true;
  ::close(fd);
  return false;
}

bool FileStream::write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }

bool FileStream::write(const char* data, qint64 size) {
  if (!impl_->file.isOpen()) return false;
  return impl_->file.write(data, size) == size;
}

qint64 FileStream::position() const { return impl_->file.isOpen() ? impl_->file.pos() : 0; }
bool FileStream::isOpen() const { return impl_->file.isOpen(); }

bool FileStream::close() {
  if (!impl_->file.isOpen()) return true;
  // Buffered bytes may fail to reach the file only now, so the flush result is kept and combined
  // with any error from closing.
  const bool ok = impl_->file.flush();
  impl_->file.close();
  return ok && impl_->file.error() == QFileDevice::NoError;
}

}  // namespace core::files
