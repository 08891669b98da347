/*
 * Stores small secrets in the desktop's secret service through QtKeychain, or as base64 text in
 * one file per name. state_ picks the path: while it is Unknown or Service a call starts a
 * keychain job, and a job that fails for any reason but a missing entry switches to the files and
 * does the work there. In the file states the work is done inside the call and the answer is
 * posted to the loop.
 */
#include "device/KeyStore.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <qt6keychain/keychain.h>

#include "core/Files.h"
#include "core/Loop.h"

namespace device {

namespace {
constexpr qint64 kMaxSecretBytes = 4096;  // a key file larger than this is not ours

// EntryNotFound is an answer from a working service, so it must not cause a switch to the files.
bool serviceMissing(QKeychain::Error e) { return e != QKeychain::NoError && e != QKeychain::EntryNotFound; }
}  // namespace

QtKeyStore::QtKeyStore(QString service, QString fallbackFolder)
    : service_(std::move(service)), folder_(std::move(fallbackFolder)) {}

QtKeyStore::~QtKeyStore() { *alive_ = false; }

void QtKeyStore::fallBack() {
  // Several jobs can be started before the first one fails; this check keeps the others from
  // warning again.
  if (state_ == State::FileFallback || state_ == State::FileOnly) return;
  state_ = State::FileFallback;
  qWarning("No secret service answers: keys are kept in a file readable only by this user, in the app's "
           "private folder");
}

bool QtKeyStore::readFile(const QString& name, QByteArray& secret) const {
  QFile f(QDir(folder_).filePath(name + QStringLiteral(".key")));
  secret.clear();
  // A missing file means nothing is stored, which is ok with an empty secret; false is for a file
  // that cannot be opened or is too large.
  if (!f.exists()) return true;
  if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxSecretBytes) return false;
  secret = QByteArray::fromBase64(f.readAll().trimmed());
  return true;
}

bool QtKeyStore::writeFile(const QString& name, const QByteArray& secret) const {
  return core::files::writeAtomicPrivate(QDir(folder_).filePath(name + QStringLiteral(".key")), secret.toBase64());
}

void QtKeyStore::read(const QString& name, const core::Lifetime* owner, ReadDone done) {
  if (state_ == State::FileOnly || state_ == State::FileFallback) {
    QByteArray secret;
    const bool ok = readFile(name, secret);
    core::Loop::post([done = std::move(done), ok, secret] { done(ok, secret); }, owner);
    return;
  }
  auto* job = new QKeychain::ReadPasswordJob(service_);
  job->setAutoDelete(true);
  job->setKey(name);
  // A null owner gives an empty token, which looks expired; owned tells that case from an owner
  // that died.
  std::weak_ptr<void> token = owner ? owner->lifeToken() : std::weak_ptr<void>();
  const bool owned = owner != nullptr;
  QObject::connect(job, &QKeychain::Job::finished, [this, alive = alive_, job, name, token, owned,
                                                    done = std::move(done)] {
    // The flag is tested before any member is used, since the job can outlive this store.
    if (!*alive || (owned && token.expired())) return;
    if (serviceMissing(job->error())) {
      fallBack();
      QByteArray secret;
      const bool ok = readFile(name, secret);
      done(ok, secret);
      return;
    }
    state_ = State::Service;
    done(true, job->error() == QKeychain::NoError ? job->binaryData() : QByteArray());
  });
  job->start();
}

void QtKeyStore::write(const QString& name, const QByteArray& secret, const core::Lifetime* owner, WriteDone done) {
  if (state_ == State::FileOnly || state_ == State::FileFallback) {
    // Written before the call returns; if the owner dies first, just the answer is dropped.
    const bool ok = writeFile(name, secret);
    core::Loop::post([done = std::move(done), ok] { done(ok); }, owner);
    return;
  }
  auto* job = new QKeychain::WritePasswordJob(service_);
  job->setAutoDelete(true);
  job->setKey(name);
  job->setBinaryData(secret);
  std::weak_ptr<void> token = owner ? owner->lifeToken() : std::weak_ptr<void>();
  const bool owned = owner != nullptr;
  // The closure keeps its own copy of secret, to write the file if the service fails.
  QObject::connect(job, &QKeychain::Job::finished, [this, alive = alive_, job, name, secret, token, owned,
                                                    done = std::move(done)] {
    if (!*alive || (owned && token.expired())) return;
    if (serviceMissing(job->error())) {
      fallBack();
      done(writeFile(name, secret));
      return;
    }
    state_ = State::Service;
    done(true);
  });
  job->start();
}

}  // namespace device
