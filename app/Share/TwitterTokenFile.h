#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

#include "core/Lifetime.h"

// The stored Twitter access token, tw.file: one record of two text fields (twitterAccessKey,
// twitterAccessSecret), encrypted and authenticated with libsodium's secretbox under a key that
// the phone's key store keeps. The file is written atomically with mode 0600. A file that
// cannot be read, is too large, or does not decrypt under the stored key counts as absent; so
// does every file while the key store cannot be reached.
class TwitterTokenFile {
 public:
  struct Token {
    QString accessKey;
    QString accessSecret;
  };

  // The key store's entry that holds the file's key.
  static inline const QString KEY_NAME = QStringLiteral("twitterTokenKey");
  // No token file is larger.
  static constexpr qint64 kMaxFileBytes = 8192;

  TwitterTokenFile() = delete;

  // Reads the token at path; done gets nothing when the file is absent (see above). done comes
  // on a later turn of the loop, and not at all once owner has died.
  static void read(const QString& path, const core::Lifetime* owner, std::function<void(std::optional<Token>)> done);
  // Replaces the file at path with token, making the key first when the store holds none.
  static void write(const QString& path, const Token& token, const core::Lifetime* owner,
                    std::function<void(bool ok)> done = {});
  // Deletes the file at path.
  static bool remove(const QString& path);

  // The file's bytes for token under key (32 bytes): a tag, a fresh nonce and the sealed record.
  static QByteArray seal(const Token& token, const QByteArray& key);
  // The token from a file's bytes, or nothing when they are not a record sealed under key.
  static std::optional<Token> open(const QByteArray& file, const QByteArray& key);
  // The token of a record as sealed: a line "twitterAccessKey=" and a line
  // "twitterAccessSecret=", each with its percent-encoded value; nothing unless both are there.
  static std::optional<Token> readRecord(const QByteArray& plain);
};
