#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

#include "core/Lifetime.h"

namespace device {

// The phone's secure key store: small secrets kept by the platform under a name.
// - Answers come on a later turn of the loop, never inside the call, and not at all once the
//   owner has died.
// - A name with nothing stored reads as ok with an empty secret; a store that cannot be reached
//   answers not ok.
// - Secrets are never logged.
class KeyStore {
 public:
  using ReadDone = std::function<void(bool ok, const QByteArray& secret)>;
  using WriteDone = std::function<void(bool ok)>;

  virtual ~KeyStore() = default;
  virtual void read(const QString& name, const core::Lifetime* owner, ReadDone done) = 0;
  virtual void write(const QString& name, const QByteArray& secret, const core::Lifetime* owner, WriteDone done) = 0;
};

// The host's key store: the desktop's secret service where one answers; where none does (a
// headless machine), a key file "<name>.key" of mode 0600 in fallbackFolder, with one logged
// warning per run. The secret service is asked once; its absence is remembered for the run.
class QtKeyStore : public KeyStore {
 public:
  // service names the app's entries in the secret service.
  QtKeyStore(QString service, QString fallbackFolder);
  ~QtKeyStore() override;

  void read(const QString& name, const core::Lifetime* owner, ReadDone done) override;
  void write(const QString& name, const QByteArray& secret, const core::Lifetime* owner, WriteDone done) override;

  // Skips the secret service: only the key file is used (no warning).
  void useFileOnly() { state_ = State::FileOnly; }

 private:
  enum class State { Unknown, Service, FileOnly, FileFallback };
  void fallBack();
  bool readFile(const QString& name, QByteArray& secret) const;
  bool writeFile(const QString& name, const QByteArray& secret) const;

  QString service_;
  QString folder_;
  State state_ = State::Unknown;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace device
