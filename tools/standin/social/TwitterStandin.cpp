/*
 * Plays the server side of an OAuth 1.0 sign-in, plus a picture host and an upload endpoint, over
 * hand-written HTTP replies. The nested server passes each request to handle, which finds the
 * route, applies a scripted failure if one matches, serves the unsigned pages and checks the
 * signature before the signed routes. A sign-in moves through shared state: the request token
 * route fills requests_, the authorize page adds a verifier, and the access token route trades
 * that entry for one in access_, which the verify and upload routes look up. The steps therefore
 * only work in that order.
 */
#include "TwitterStandin.h"

#include <QAbstractHttpServer>
#include <QBuffer>
#include <QHttpServerRequest>
#include <QPainter>
#include <QTcpServer>
#include <QUrlQuery>

namespace standin {

namespace {
const QString kRequestToken = QStringLiteral("/oauth/request_token");
const QString kAuthorize = QStringLiteral("/oauth/authorize");
const QString kAccessToken = QStringLiteral("/oauth/access_token");
const QString kVerify = QStringLiteral("/1.1/account/verify_credentials.json");
const QString kUpload = QStringLiteral("/1.1/statuses/update_with_media.json");
// A prefix, while the paths above are compared whole. The closing slash matters: handle cuts the
// prefix off by its length and splits the rest at slashes.
const QString kImages = QStringLiteral("/profile_images/");

QByteArray drawnPicture() {
  QImage img(48, 48, QImage::Format_ARGB32);
  img.fill(0xFF58A4DE);
  QPainter p(&img);
  p.setBrush(Qt::white);
  p.drawEllipse(QRect(12, 8, 24, 24));
  // Painting ends before the image is read for encoding.
  p.end();
  QByteArray png;
  QBuffer b(&png);
  b.open(QIODevice::WriteOnly);
  // The format is named because a buffer has no file suffix to derive it from.
  img.save(&b, "PNG");
  return png;
}

// JSON reads "\/" as a plain slash, so "a/b" travels as "a\/b" and parses back unchanged. The
// parameter is a copy, so the caller's string is left as it was.
QString jsonSlashes(QString s) { return s.replace(QLatin1Char('/'), QStringLiteral("\\/")); }
}  // namespace

// Works on the raw socket, which is what lets handle leave a request unanswered or add a header of
// its own.
class TwitterStandin::Server : public QAbstractHttpServer {
 public:
  explicit Server(TwitterStandin* owner) : owner_(owner) {}

 protected:
  bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override {
    QByteArray method;
    switch (request.method()) {
      case QHttpServerRequest::Method::Get:
        method = "GET";
        break;
      case QHttpServerRequest::Method::Post:
        method = "POST";
        break;
      default:
        // Matches no route, so such a request is logged under this word and answered 404.
        method = "OTHER";
    }
    owner_->handle(method, request.url(), request.value("Authorization"), request.value("Content-Type"),
                   request.body(), socket);
    // True tells Qt the request is taken, also when handle has written nothing because of a Stall.
    return true;
  }
  // Qt calls this when handleRequest returns false. Unknown paths get their 404, and their log
  // entry, in handle.
  void missingHandler(const QHttpServerRequest&, QTcpSocket* socket) override {
    http::writeWhole(socket, 404, "text/plain", "not found");
  }

 private:
  // Not owned: the owner holds this server through server_.
  TwitterStandin* owner_;
};

TwitterStandin::TwitterStandin(QObject* parent)
    : QObject(parent), server_(std::make_unique<Server>(this)), profileImage_(drawnPicture()) {}

// Defined here because unique_ptr needs the complete Server type to delete it.
TwitterStandin::~TwitterStandin() = default;

bool TwitterStandin::listen(quint16 port) {
  auto* tcp = new QTcpServer(this);
  if (!tcp->listen(QHostAddress::LocalHost, port)) return false;
  // Read back from the socket, since port 0 lets the system choose one.
  port_ = tcp->serverPort();
  server_->bind(tcp);
  return true;
}

// Carries port 0 until listen has succeeded.
QString TwitterStandin::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }

void TwitterStandin::setConsumer(const QString& key, const QString& secret) {
  consumerKey_ = key;
  consumerSecret_ = secret;
}

void TwitterStandin::setUser(const QString& screenName, const QString& location) {
  screenName_ = screenName;
  location_ = location;
}

void TwitterStandin::addAccessToken(const QString& token, const QString& secret) { access_.insert(token, secret); }

// Appended, so for one route the earlier script is used up first. A count of 2 fails the next two
// matching requests; 0 or less is not counted down and lasts until clearScripts.
void TwitterStandin::script(Route route, Failure failure, int count) { scripts_.push_back({route, failure, count}); }

int TwitterStandin::count(const QString& path) const {
  return static_cast<int>(std::count_if(log_.begin(), log_.end(), [&](const Logged& l) { return l.path == path; }));
}

// The pointer leads into log_, so the next logged request may invalidate it.
const TwitterStandin::Logged* TwitterStandin::last(const QString& path) const {
  for (auto it = log_.rbegin(); it != log_.rend(); ++it)
    if (it->path == path) return &*it;
  return nullptr;
}

// Uses the oldest script that fits the route. failure is written only when the result is true.
bool TwitterStandin::take(Route route, Failure& failure) {
  for (auto it = scripts_.begin(); it != scripts_.end(); ++it) {
    if (it->route != Route::Any && it->route != route) continue;
    failure = it->failure;
    // The first test keeps endless entries from being counted down. The iterator is invalid after
    // erase, hence the return right behind it.
    if (it->count > 0 && --it->count == 0) scripts_.erase(it);
    return true;
  }
  return false;
}

// The header wins; the query is read only when the header yields nothing. oauth_verifier is left
// out here, and handle reads it from the query itself.
QMap<QString, QString> TwitterStandin::oauthOf(const QUrl& url, const QByteArray& authorization) const {
  QMap<QString, QString> oauth = http::parseOAuthHeader(authorization);
  if (!oauth.isEmpty()) return oauth;
  for (const auto& [k, v] : QUrlQuery(url).queryItems(QUrl::FullyDecoded))
    if (k.startsWith(QLatin1String("oauth_")) && k != QLatin1String("oauth_verifier")) oauth.insert(k, v);
  return oauth;
}

// Hop 0 still redirects once, so the address starts one below the wanted number: 2 hops give
// hop/1, then hop/0, then the picture, which makes two redirects.
QString TwitterStandin::pictureUrl() const {
  if (pictureHops_ > 0) return baseUrl() + kImages + QStringLiteral("hop/%1/picture_normal.png").arg(pictureHops_ - 1);
  return baseUrl() + kImages + QStringLiteral("1/picture_normal.png");
}

void TwitterStandin::handle(const QByteArray& method, const QUrl& url, const QByteArray& authorization,
                            const QByteArray& contentType, const QByteArray& body, QTcpSocket* socket) {
  Logged logged{method, url.path(), url, authorization, contentType, {}, false, 0};
  const QString path = url.path();
  const QUrlQuery query(url);
  // Logs before writing, so whoever has the answer also finds its entry. With keepBodies_ off the
  // part bytes are replaced by text such as "1234 bytes", so a branch that needs them must read
  // them before calling this.
  auto reply = [&](int status, const QByteArray& type, const QByteArray& bytes) {
    logged.status = status;
    if (!keepBodies_)
      for (auto& p : logged.parts) p.bytes = QByteArray::number(p.bytes.size()) + " bytes";
    log_.push_back(logged);
    http::writeWhole(socket, status, type, bytes);
  };
  // The method is part of the match. An unmatched request returns before take, so it uses up no
  // script, not even one for Any.
  Route route;
  if (path == kRequestToken && method == "GET")
    route = Route::RequestToken;
  else if (path == kAuthorize && method == "GET")
    route = Route::Authorize;
  else if (path == kAccessToken && method == "GET")
    route = Route::AccessToken;
  else if (path == kVerify && method == "GET")
    route = Route::Verify;
  else if (path.startsWith(kImages) && method == "GET")
    route = Route::ProfileImage;
  else if (path == kUpload && method == "POST")
    route = Route::Upload;
  else
    return reply(404, "text/plain", "not found");

  // Parsed ahead of the scripted failures, so the log shows the parts of a failed upload too.
  if (route == Route::Upload) logged.multipartOk = http::parseMultipart(contentType, body, logged.parts);

  Failure failure{};
  const bool scripted = take(route, failure);
  if (scripted) {
    switch (failure) {
      case Failure::Unauthorized:
        return reply(401, "application/json", R"({"errors":[{"code":32,"message":"Could not authenticate you."}]})");
      case Failure::ServerError:
        return reply(500, "text/plain", "server error");
      case Failure::Stall:
        // Logged here because reply is not called; status 0 marks the missing answer. The QPointer
        // does not keep the socket alive and turns null when it is deleted.
        log_.push_back(logged);
        stalled_.append(socket);
        return;
      case Failure::NoTokens:
        // The status is a success, so the client has to notice the missing tokens in the body. On
        // other routes the script is spent and the request goes on normally.
        if (route == Route::RequestToken || route == Route::AccessToken)
          return reply(200, "text/html", "<html><body>Over capacity</body></html>");
        break;
      // Acted on in the Authorize branch below; elsewhere it is spent without effect.
      case Failure::Denied:
        break;
    }
  }

  if (route == Route::Authorize) {
    const QString token = query.queryItemValue(QStringLiteral("oauth_token"));
    // Misses for a token never issued and for one already exchanged.
    auto it = requests_.find(token);
    if (it == requests_.end())
      return reply(200, "text/html", "<html><body><p>This page is no longer valid.</p></body></html>");
    QUrl target(callback_);
    // Starts from the callback's own query, so parameters registered with it are kept.
    QUrlQuery q(target);
    if (scripted && failure == Failure::Denied) {
      q.addQueryItem(QStringLiteral("denied"), token);
    } else {
      // Each page load replaces the verifier, so only the newest link can be exchanged. The
      // counter is shared: a first sign-in yields request1, verifier2, access3.
      it->verifier = QStringLiteral("verifier%1").arg(++serial_);
      q.addQueryItem(QStringLiteral("oauth_token"), token);
      q.addQueryItem(QStringLiteral("oauth_verifier"), it->verifier);
    }
    target.setQuery(q);
    const QByteArray page = "<html><head><title>Authorize</title></head><body><h1>Authorize the app?</h1>"
                            "<p>It will be able to post for <b>" +
                            screenName_.toHtmlEscaped().toUtf8() + "</b>.</p><p><a href=\"" +
                            target.toString(QUrl::FullyEncoded).toHtmlEscaped().toUtf8() +
                            "\">Authorize app</a></p></body></html>";
    return reply(200, "text/html; charset=utf-8", page);
  }
  if (route == Route::ProfileImage) {
    // "/profile_images/hop/1/a.png" splits into "hop", "1", "a.png". Names of any other shape get
    // the picture directly.
    const QStringList parts = path.mid(kImages.size()).split(QLatin1Char('/'));
    if (parts.size() == 3 && parts[0] == QLatin1String("hop")) {
      // Text that is no number reads as 0 and so leads to the picture.
      const int hop = parts[1].toInt();
      const QString next = hop > 0 ? kImages + QStringLiteral("hop/%1/").arg(hop - 1) + parts[2]
                                   : kImages + QStringLiteral("1/") + parts[2];
      // Logs and writes by itself, because reply has no way to pass the Location header.
      logged.status = 302;
      log_.push_back(logged);
      return http::writeWhole(socket, 302, "text/plain", "moved", "Location: " + next.toUtf8() + "\r\n");
    }
    return reply(200, "image/png", profileImage_);
  }

  // Every other route is signed.
  const QMap<QString, QString> oauth = oauthOf(url, authorization);
  // Absent parameters read as empty strings. Nonce and timestamp need only be present here.
  if (oauth.value(QStringLiteral("oauth_consumer_key")) != consumerKey_ ||
      oauth.value(QStringLiteral("oauth_nonce")).isEmpty() || oauth.value(QStringLiteral("oauth_timestamp")).isEmpty())
    return reply(401, "text/plain", "unknown consumer");
  const QString token = oauth.value(QStringLiteral("oauth_token"));
  // Stays empty for the request token route, where the client has no token yet.
  QString tokenSecret;
  if (route == Route::AccessToken) {
    if (!requests_.contains(token)) return reply(401, "text/plain", "unknown request token");
    tokenSecret = requests_.value(token).secret;
  } else if (route == Route::Verify || route == Route::Upload) {
    if (!access_.contains(token)) return reply(401, "application/json", R"({"errors":[{"code":89}]})");
    tokenSecret = access_.value(token);
  }
  // Checked before the switch, so a bad signature neither issues nor spends a token.
  if (!http::signatureValid(method, url, oauth, consumerSecret_, tokenSecret))
    return reply(401, "text/plain", "bad signature");

  switch (route) {
    case Route::RequestToken: {
      const QString t = QStringLiteral("request%1").arg(++serial_);
      const QString s = QStringLiteral("requestSecret%1").arg(serial_);
      // The empty verifier marks a token whose authorize page has not granted anything yet.
      requests_.insert(t, {s, {}});
      return reply(200, "text/html",
                   ("oauth_token=" + t + "&oauth_token_secret=" + s + "&oauth_callback_confirmed=true").toUtf8());
    }
    case Route::AccessToken: {
      const RequestToken r = requests_.value(token);
      // The empty test is needed: without it a token that was never authorized would match a
      // request that sends no verifier, both being empty.
      if (r.verifier.isEmpty() || query.queryItemValue(QStringLiteral("oauth_verifier")) != r.verifier)
        return reply(401, "text/plain", "bad verifier");
      // Spends the request token, so a second exchange is refused as unknown. A wrong verifier
      // returns earlier and leaves it usable.
      requests_.remove(token);
      const QString t = QStringLiteral("1000-access%1").arg(++serial_);
      const QString s = QStringLiteral("accessSecret%1").arg(serial_);
      access_.insert(t, s);
      return reply(200, "text/html",
                   ("oauth_token=" + t + "&oauth_token_secret=" + s + "&user_id=1000&screen_name=" + screenName_)
                       .toUtf8());
    }
    case Route::Verify: {
      const QString httpsPicture = profileHttps_.isEmpty() ? pictureUrl() : profileHttps_;
      // All four values go in with one arg call, so a "%1" inside a value is not taken for a place
      // to fill.
      const QString json =
          QStringLiteral(
              R"({"id":1000,"id_str":"1000","name":"Korvel Driver","screen_name":"%1","location":"%2",)"
              R"("description":"","url":null,"protected":false,"followers_count":3,"friends_count":5,)"
              R"("created_at":"Mon Jan 07 10:00:00 +0000 2013","utc_offset":3600,"time_zone":"Berlin",)"
              R"("geo_enabled":false,"verified":false,"statuses_count":12,"lang":"de",)"
              R"("profile_background_color":"C0DEED","profile_image_url":"%3","profile_image_url_https":"%4",)"
              R"("default_profile":true,"default_profile_image":false})")
              .arg(screenName_, location_, jsonSlashes(pictureUrl()), jsonSlashes(httpsPicture));
      return reply(200, "application/json;charset=utf-8", json.toUtf8());
    }
    case Route::Upload: {
      if (!logged.multipartOk) return reply(400, "application/json", R"({"errors":[{"code":44}]})");
      QString status;
      // The last part named "status" wins; without one the text stays empty.
      for (const auto& p : logged.parts)
        if (p.name == "status") status = QString::fromUtf8(p.bytes);
      QString text = status;
      // Backslashes go first. In the other order the backslash put before a quote would itself be
      // doubled, and the quote would end the JSON string.
      text.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
      // The text is filled in last, so a "%1" in a post stays as written.
      return reply(200, "application/json", QStringLiteral(R"({"id_str":"%1","text":"%2"})")
                                                .arg(++serial_)
                                                .arg(text)
                                                .toUtf8());
    }
    // The unsigned routes have returned above, and Any is never assigned to route.
    default:
      return reply(404, "text/plain", "not found");
  }
}

}  // namespace standin
