#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <optional>

// OAuth 1.0 signing of Twitter API requests with HMAC-SHA1, through Qt's QOAuth1Signature.
class TwitterOAuth {
 public:
  // Who signs: the app's consumer key and secret, and the token (empty before one exists).
  struct Credentials {
    QString consumerKey;
    QString consumerSecret;
    QString token;
    QString tokenSecret;
  };

  TwitterOAuth() = delete;

  // The OAuth parameters of a request to url (its query is part of the signature, a body is
  // not): oauth_consumer_key, oauth_nonce, oauth_signature_method "HMAC-SHA1",
  // oauth_timestamp (seconds), oauth_token (when there is one), oauth_version "1.0", any extra
  // parameters given (such as oauth_verifier), and oauth_signature. An empty nonce or a
  // negative timestamp takes a fresh nonce and the current time.
  static QVariantMap sign(const QByteArray& method, const QUrl& url, const Credentials& credentials,
                          const QVariantMap& extra = {}, const QString& nonce = {}, qint64 timestamp = -1);

  // "OAuth " and every parameter whose name begins with "oauth", each name="percent-encoded
  // value", separated by ", ".
  static QByteArray createAuthorizationHeader(const QVariantMap& parameters);

  // url with the signed OAuth parameters added to its query, for a GET.
  static QUrl signedGetUrl(const QUrl& url, const Credentials& credentials, const QVariantMap& extra = {});

  // A token and its secret.
  struct Token {
    QString key;
    QString secret;
  };
  // The token of a request-token or access-token reply (a form-encoded body with oauth_token and
  // oauth_token_secret), or nothing when the body lacks either.
  static std::optional<Token> readTokenReply(const QByteArray& body);
};
