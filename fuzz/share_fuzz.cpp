// What the share screen takes from outside: the OAuth token replies, the verification reply
// (user name and profile picture's address), the Graph /me reply, the token file and the
// addresses the web views move to (the Twitter callback with its verifier, the Graph login's
// redirect with the access token in its fragment). The first byte picks the reader, the rest is
// its input. Whatever it reads must hold what the screen relies on afterwards.
#include <QUrl>
#include <QUrlQuery>

#include "FuzzSupport.h"
#include "Share/Share.h"
#include "Share/TwitterOAuth.h"
#include "Share/TwitterTokenFile.h"
#include "facebook/GraphClient.h"
#include "globalvars/ServiceSettings.h"

namespace {

const QString kCallback = QStringLiteral("http://127.0.0.1/app-callback");
const QString kRequestKey = QStringLiteral("request1");
const QString kGraph = QStringLiteral("https://graph.example");
const QString kRedirect = kGraph + QStringLiteral("/connect/login_success.html");
const QByteArray kKey(32, 'k');

bool sameToken(const TwitterTokenFile::Token& a, const TwitterTokenFile::Token& b) {
  return a.accessKey == b.accessKey && a.accessSecret == b.accessSecret;
}

void tokenReply(const QByteArray& in) {
  const auto t = TwitterOAuth::readTokenReply(in);
  if (t) FUZZ_CHECK(!t->key.isEmpty() && !t->secret.isEmpty());
}

void credentials(const QByteArray& in) {
  const QString reply = QString::fromUtf8(in);
  const Share::Credentials c = Share::readCredentials(reply);
  FUZZ_CHECK(reply.contains(c.userName) && reply.contains(c.profileImageUrl) && reply.contains(c.profileImageUrlHttps));
  for (const QString& address : {c.profileImageUrl, c.profileImageUrlHttps}) {
    const QUrl url(QString(address).remove(QLatin1Char('\\')));
    if (!Share::isPictureAddressAllowed(url)) continue;
    FUZZ_CHECK(url.scheme() == QLatin1String("https") ||
                   (url.scheme() == QLatin1String("http") && device::Http::isLoopback(url)),
               url.toString());
  }
}

void me(const QByteArray& in) {
  const auto user = GraphClient::readMe(in);
  if (!user) return;
  FUZZ_CHECK(!user->id.isEmpty());
  // The id stays one segment of the picture's path.
  const QUrl picture(GraphClient().pictureUrl(user->id));
  FUZZ_CHECK(picture.host() == QLatin1String("graph.example"), picture.toString());
  FUZZ_CHECK(picture.path() == QLatin1Char('/') + user->id + QStringLiteral("/picture"), picture.toString());
  FUZZ_CHECK(picture.adjusted(QUrl::NormalizePathSegments) == picture, picture.toString());
}

void tokenFile(const QByteArray& in) {
  // The file as read, under a fixed key: a random file never opens, so the record inside is
  // also read on its own and sealed again.
  (void)TwitterTokenFile::open(in, kKey);
  const auto record = TwitterTokenFile::readRecord(in);
  if (!record) return;
  const auto again = TwitterTokenFile::open(TwitterTokenFile::seal(*record, kKey), kKey);
  FUZZ_CHECK(again && sameToken(*again, *record), record->accessKey);
}

void twitterCallback(const QByteArray& in) {
  const QUrl location(QString::fromUtf8(in));
  const auto verifier = Share::readCallback(location, kCallback, kRequestKey);
  if (!verifier) return;
  FUZZ_CHECK(location.toString(QUrl::FullyEncoded).startsWith(kCallback));
  if (verifier->isEmpty()) return;
  const QUrlQuery query(location);
  FUZZ_CHECK(!query.hasQueryItem(QStringLiteral("denied")));
  FUZZ_CHECK(query.queryItemValue(QStringLiteral("oauth_token"), QUrl::FullyDecoded) == kRequestKey);
}

void graphRedirect(const QByteArray& in) {
  const QUrl location(QString::fromUtf8(in));
  const auto token = GraphClient::readLoginRedirect(location, kRedirect);
  if (token) FUZZ_CHECK(location.toString(QUrl::FullyEncoded).startsWith(kRedirect));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::init(argc, argv);
  ServiceSettings::GRAPH_URL = kGraph;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const QByteArray in = fuzz::bytes(data + 1, size - 1);
  switch (data[0] % 6) {
    case 0:
      tokenReply(in);
      break;
    case 1:
      credentials(in);
      break;
    case 2:
      me(in);
      break;
    case 3:
      tokenFile(in);
      break;
    case 4:
      twitterCallback(in);
      break;
    default:
      graphRedirect(in);
      break;
  }
  return 0;
}
