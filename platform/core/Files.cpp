#include "core/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>

#include "core/Loop.h"

namespace core::files {

bool exists(const QString& path) { return !path.isEmpty() && QFileInfo::exists(path); }

bool isDirectory(const QString& path) { return QFileInfo(path).isDir(); }

bool mkdirs(const QString& path) {
  if (path.isEmpty()) return false;
  return QDir().mkpath(path);
}

bool remove(const QString& path) {
  if (!QFileInfo::exists(path)) return true;
  return QFile::remove(path);
}

bool move(const QString& src, const QString& dst) {
  if (!QFileInfo(src).isFile()) return false;
  if (QFileInfo(src).absoluteFilePath() == QFileInfo(dst).absoluteFilePath()) return true;
  mkdirs(QFileInfo(dst).absolutePath());
  // rename() replaces the target in one step, so the old file stays until the new one is there.
  std::error_code ec;
  std::filesystem::rename(src.toStdString(), dst.toStdString(), ec);
  if (!ec) return true;
  // Across file systems: copy next to the target, then rename that into place.
  const QString tmp = dst + QStringLiteral(".moving");
  QFile::remove(tmp);
  if (!QFile::copy(src, tmp)) return false;
  std::filesystem::rename(tmp.toStdString(), dst.toStdString(), ec);
  if (ec) {
    QFile::remove(tmp);
    return false;
  }
  QFile::remove(src);
  return true;
}

qint64 size(const QString& path) {
  QFileInfo info(path);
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
  if (f.error() != QFileDevice::NoError) {
    r.status = ReadStatus::ReadError;
    r.data.clear();
  }
  return r;
}

void readAsync(const QString& path, const Lifetime* owner, std::function<void(ReadResult)> done) {
  Loop::post([path, done = std::move(done)] { done(readAll(path)); }, owner);
}

namespace {
bool writeThroughSaveFile(const QString& path, const QByteArray& data, bool ownerOnly, QString* error) {
  auto failed = [error](const QString& reason) {
    if (error) *error = reason;
    return false;
  };
  if (path.isEmpty()) return failed(QStringLiteral("no file name"));
  const QString folder = QFileInfo(path).absolutePath();
  if (!mkdirs(folder)) return failed(QStringLiteral("cannot create the folder ") + folder);
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return failed(f.errorString());
  if (ownerOnly && ::fchmod(f.handle(), S_IRUSR | S_IWUSR) != 0) {
    f.cancelWriting();
    return failed(QStringLiteral("cannot restrict the file to its owner"));
  }
  if (f.write(data) != data.size()) {
    const QString reason = f.errorString();
    f.cancelWriting();
    return failed(reason);
  }
  if (!f.commit()) return failed(f.errorString());
  return true;
}
}  // namespace

bool writeAtomic(const QString& path, const QByteArray& data, QString* error) {
  return writeThroughSaveFile(path, data, false, error);
}

bool writeAtomicPrivate(const QString& path, const QByteArray& data) {
  return writeThroughSaveFile(path, data, true, nullptr);
}

struct FileStream::Impl {
  QFile file;
};

FileStream::FileStream() : impl_(std::make_unique<Impl>()) {}
FileStream::~FileStream() { close(); }

bool FileStream::open(const QString& path, Mode mode) {
  close();
  mkdirs(QFileInfo(path).absolutePath());
  impl_->file.setFileName(path);
  const auto flags = mode == Mode::Append ? QIODevice::WriteOnly | QIODevice::Append
                                          : QIODevice::WriteOnly | QIODevice::Truncate;
  return impl_->file.open(flags);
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
  const bool ok = impl_->file.flush();
  impl_->file.close();
  return ok && impl_->file.error() == QFileDevice::NoError;
}

}  // namespace core::files
