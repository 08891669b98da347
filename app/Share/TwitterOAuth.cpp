/*
 * Signs requests with OAuth 1.0 HMAC-SHA1 and reads the tokens that come back. sign() yields the
 * full parameter map, which createAuthorizationHeader() turns into a header value and
 * signedGetUrl() into a query.
 */
#include "Share/TwitterOAuth.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QUrlQuery>
#include <QtNetworkAuth/qoauth1signature.h>

namespace {
// 32 letters and digits from the system's random source.
QString freshNonce() {
  static const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  QString out;
  // bounded(62) yields 0 to 61, which matches the 26 + 26 + 10 characters and stays short of the
  // terminating null.
  for (int i = 0; i < 32; ++i) out += QLatin1Char(letters[QRandomGenerator::system()->bounded(62)]);
  return out;
}
}  // namespace

// An empty nonce or a negative timestamp is replaced by a fresh one; passing both makes the
// signature repeatable.
QVariantMap TwitterOAuth::sign(const QByteArray& method, const QUrl& url, const Credentials& credentials,
                               const QVariantMap& extra, const QString& nonce, qint64 timestamp) {
  QVariantMap oauth;
  oauth.insert(QStringLiteral("oauth_consumer_key"), credentials.consumerKey);
  oauth.insert(QStringLiteral("oauth_nonce"), nonce.isEmpty() ? freshNonce() : nonce);
  oauth.insert(QStringLiteral("oauth_signature_method"), QStringLiteral("HMAC-SHA1"));
  // The signature's date is the wall clock's, as the service compares it with its own.
  oauth.insert(QStringLiteral("oauth_timestamp"),
               QString::number(timestamp >= 0 ? timestamp : QDateTime::currentSecsSinceEpoch()));
  // Left out rather than sent empty when no token is held yet, as when asking for a request token.
  if (!credentials.token.isEmpty()) oauth.insert(QStringLiteral("oauth_token"), credentials.token);
  oauth.insert(QStringLiteral("oauth_version"), QStringLiteral("1.0"));
  // Extras are signed too, and one with the same key as an entry above replaces it.
  for (auto it = extra.begin(); it != extra.end(); ++it) oauth.insert(it.key(), it.value());

  QMultiMap<QString, QVariant> parameters;
  for (auto it = oauth.begin(); it != oauth.end(); ++it) parameters.insert(it.key(), it.value());
  // The match is case-sensitive; other verbs are signed under their own name through the custom
  // method string.
  const auto verb = method == "POST"  ? QOAuth1Signature::HttpRequestMethod::Post
                    : method == "GET" ? QOAuth1Signature::HttpRequestMethod::Get
                                      : QOAuth1Signature::HttpRequestMethod::Custom;
  // The url's query joins the parameters inside QOAuth1Signature.
  QOAuth1Signature signature(url, credentials.consumerSecret, credentials.tokenSecret, verb, parameters);
  if (verb == QOAuth1Signature::HttpRequestMethod::Custom) signature.setCustomMethodString(method);
  // Added last, because the signature cannot cover itself.
  oauth.insert(QStringLiteral("oauth_signature"), QString::fromLatin1(signature.hmacSha1().toBase64()));
  return oauth;
}

QByteArray TwitterOAuth::createAuthorizationHeader(const QVariantMap& parameters) {
  QByteArray out = "OAuth ";
  bool first = true;
  for (auto it = parameters.begin(); it != parameters.end(); ++it) {
    // Extras such as a status text are signed but stay out of the header, so the caller must send
    // them in the request itself; oauth_callback or oauth_verifier would pass.
    if (!it.key().startsWith(QLatin1String("oauth"))) continue;
    if (!first) out += ", ";
    first = false;
    // Encoding keeps Base64 characters intact: a signature ending in "+k=" is written as
    // "%2Bk%3D".
    out += it.key().toUtf8() + "=\"" + QUrl::toPercentEncoding(it.value().toString()) + '"';
  }
  return out;
}

QUrl TwitterOAuth::signedGetUrl(const QUrl& url, const Credentials& credentials, const QVariantMap& extra) {
  const QVariantMap oauth = sign("GET", url, credentials, extra);
  QUrl out = url;
  // Starts from the address's own query, which sign() has already covered, so those items must not
  // be repeated in extra.
  QUrlQuery query(url);
  for (auto it = oauth.begin(); it != oauth.end(); ++it)
    query.addQueryItem(it.key(), QString::fromLatin1(QUrl::toPercentEncoding(it.value().toString())));
  // The values are already percent-encoded; the encoded form and strict parsing carry their
  // escapes over.
  out.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
  return out;
}

std::optional<TwitterOAuth::Token> TwitterOAuth::readTokenReply(const QByteArray& body) {
  const QUrlQuery reply(QString::fromUtf8(body));
  Token t{reply.queryItemValue(QStringLiteral("oauth_token"), QUrl::FullyDecoded),
          reply.queryItemValue(QStringLiteral("oauth_token_secret"), QUrl::FullyDecoded)};
  // An error text or a reply with only one half gives nothing;
  // "oauth_token=a&oauth_token_secret=b" gives a and b.
  if (t.key.isEmpty() || t.secret.isEmpty()) return std::nullopt;
  return t;
}
