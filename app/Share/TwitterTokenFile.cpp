/*
 * Keeps an access token on disk as an encrypted record whose key lives in the device's key store.
 * Writing fetches the key, creating one if needed, then seals the record and replaces the file;
 * reading loads the bytes first, then fetches the key and opens them. Both continue in key store
 * callbacks bound to the owner. The sealing, opening and parsing functions touch neither disk nor
 * key store, and the parser sees only bytes that passed authentication when reached through open.
 */
#include "Share/TwitterTokenFile.h"

#include <QFile>
#include <QUrl>
#include <sodium.h>

#include "core/Files.h"
#include "core/Loop.h"
#include "device/Services.h"

namespace {
const QByteArray kTag = QByteArrayLiteral("KWT1");
const QByteArray kKeyField = QByteArrayLiteral("twitterAccessKey=");
const QByteArray kSecretField = QByteArrayLiteral("twitterAccessSecret=");

bool sodiumReady() {
  // The static runs sodium_init once and keeps its result, so a failure is not retried. A return
  // of 1 means already initialised and counts as ready.
  static const bool ready = sodium_init() >= 0;
  return ready;
}
}  // namespace

QByteArray TwitterTokenFile::seal(const Token& token, const QByteArray& key) {
  if (!sodiumReady() || key.size() != crypto_secretbox_KEYBYTES) return {};
  // Percent-encoding turns a newline inside a value into %0A, so a value cannot break the
  // one-field-per-line record.
  const QByteArray plain = kKeyField + QUrl::toPercentEncoding(token.accessKey) + '\n' + kSecretField +
                           QUrl::toPercentEncoding(token.accessSecret) + '\n';
  QByteArray out = kTag;
  QByteArray nonce(crypto_secretbox_NONCEBYTES, Qt::Uninitialized);
  randombytes_buf(nonce.data(), nonce.size());
  out += nonce;
  QByteArray sealed(plain.size() + crypto_secretbox_MACBYTES, Qt::Uninitialized);
  crypto_secretbox_easy(reinterpret_cast<unsigned char*>(sealed.data()),
                        reinterpret_cast<const unsigned char*>(plain.constData()), plain.size(),
                        reinterpret_cast<const unsigned char*>(nonce.constData()),
                        reinterpret_cast<const unsigned char*>(key.constData()));
  out += sealed;
  return out;
}

std::optional<TwitterTokenFile::Token> TwitterTokenFile::open(const QByteArray& file, const QByteArray& key) {
  if (!sodiumReady() || key.size() != crypto_secretbox_KEYBYTES || file.size() > kMaxFileBytes) return std::nullopt;
  const qsizetype head = kTag.size() + crypto_secretbox_NONCEBYTES;
  // With a 4-byte tag, 24-byte nonce and 16-byte authenticator, the shortest accepted file is 44
  // bytes. This keeps the plain size computed below from going negative.
  if (!file.startsWith(kTag) || file.size() < head + qsizetype(crypto_secretbox_MACBYTES)) return std::nullopt;
  const QByteArray sealed = file.mid(head);
  QByteArray plain(sealed.size() - crypto_secretbox_MACBYTES, Qt::Uninitialized);
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                 reinterpret_cast<const unsigned char*>(sealed.constData()), sealed.size(),
                                 reinterpret_cast<const unsigned char*>(file.constData() + kTag.size()),
                                 reinterpret_cast<const unsigned char*>(key.constData())) != 0)
    return std::nullopt;
  // Parsing must come before the wipe, which zeroes this buffer in place.
  std::optional<Token> token = readRecord(plain);
  sodium_memzero(plain.data(), plain.size());
  return token;
}

std::optional<TwitterTokenFile::Token> TwitterTokenFile::readRecord(const QByteArray& plain) {
  Token token;
  // Flags record presence, so a field with an empty value still counts as there.
  bool haveKey = false, haveSecret = false;
  // The final newline yields an empty last piece, which matches neither field; a repeated field
  // takes its last value.
  for (const QByteArray& line : plain.split('\n')) {
    if (line.startsWith(kKeyField)) {
      token.accessKey = QString::fromUtf8(QByteArray::fromPercentEncoding(line.mid(kKeyField.size())));
      haveKey = true;
    } else if (line.startsWith(kSecretField)) {
      token.accessSecret = QString::fromUtf8(QByteArray::fromPercentEncoding(line.mid(kSecretField.size())));
      haveSecret = true;
    }
  }
  if (!haveKey || !haveSecret) return std::nullopt;
  return token;
}

void TwitterTokenFile::read(const QString& path, const core::Lifetime* owner,
                            std::function<void(std::optional<Token>)> done) {
  QFile f(path);
  if (!f.exists() || !f.open(QIODevice::ReadOnly) || f.size() > kMaxFileBytes) {
    // Posted, not called directly, so the caller never gets its answer inside read.
    core::Loop::post([done = std::move(done)] { done(std::nullopt); }, owner);
    return;
  }
  const QByteArray bytes = f.read(kMaxFileBytes + 1);
  device::Services::keyStore().read(KEY_NAME, owner, [bytes, done = std::move(done)](bool ok, const QByteArray& key) {
    done(ok ? open(bytes, key) : std::nullopt);
  });
}

void TwitterTokenFile::write(const QString& path, const Token& token, const core::Lifetime* owner,
                             std::function<void(bool)> done) {
  // Calling an empty std::function would throw, and done is optional.
  auto finish = [done = std::move(done)](bool ok) {
    if (done) done(ok);
  };
  device::Services::keyStore().read(KEY_NAME, owner, [path, token, owner, finish](bool ok, const QByteArray& key) {
    if (!ok) return finish(false);
    // A successful read with a key of any other length, empty included, falls through to making a
    // new key.
    if (key.size() == crypto_secretbox_KEYBYTES)
      return finish(core::files::writeAtomicPrivate(path, seal(token, key)));
    if (!sodiumReady()) return finish(false);
    QByteArray fresh(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    randombytes_buf(fresh.data(), fresh.size());
    // The file is written only after the key is stored; otherwise it could be sealed under a key
    // nobody kept.
    device::Services::keyStore().write(KEY_NAME, fresh, owner, [path, token, fresh, finish](bool stored) {
      if (!stored) return finish(false);
      finish(core::files::writeAtomicPrivate(path, seal(token, fresh)));
    });
  });
}

// An absent file counts as removed.
bool TwitterTokenFile::remove(const QString& path) { return !QFile::exists(path) || QFile::remove(path); }
