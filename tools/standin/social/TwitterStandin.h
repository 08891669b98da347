#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpSocket>
#include <QUrl>
#include <deque>
#include <memory>
#include <vector>

#include "HttpBits.h"

namespace standin {

// A local stand-in of the Twitter API on 127.0.0.1 (plain HTTP, loopback only):
// - GET /oauth/request_token: signed with the consumer; answers a request token.
// - GET /oauth/authorize?oauth_token=<request token>: a small HTML page whose link leads to the
//   registered callback address with oauth_token and oauth_verifier (or, when denied, denied).
// - GET /oauth/access_token?oauth_verifier=<v>: signed with the consumer and the request token;
//   answers an access token once per request token.
// - GET /1.1/account/verify_credentials.json: signed with the access token; a user record
//   shaped like the real one, slashes written "\/".
// - GET /profile_images/<name>: the user's picture (PNG); /profile_images/hop/<n>/<name>
//   redirects to hop n - 1, and hop 0 to the picture.
// - POST /1.1/statuses/update_with_media.json: signed with the access token (OAuth parameters in
//   the Authorization header, the multipart body outside the signature); the body is read as
//   multipart/form-data and kept for the test.
// Every OAuth 1.0 signature is checked against the consumer secret and the token's secret; a
// bad one, an unknown consumer key or token is answered 401. Failures can be scripted per route.
class TwitterStandin : public QObject {
 public:
  enum class Route { RequestToken, Authorize, AccessToken, Verify, ProfileImage, Upload, Any };
  enum class Failure {
    // 401 whatever the request carries.
    Unauthorized,
    // 500 with a short text.
    ServerError,
    // 200 with a body that holds no tokens (request and access token routes).
    NoTokens,
    // Nothing at all while the connection stays open.
    Stall,
    // The authorize page's link carries "denied" instead of a verifier.
    Denied,
  };

  // One request as received.
  struct Logged {
    QByteArray method;
    QString path;
    QUrl url;
    QByteArray authorization;
    QByteArray contentType;
    // The body's parts, for multipart requests.
    std::vector<http::FormPart> parts;
    bool multipartOk = false;
    int status = 0;
  };

  explicit TwitterStandin(QObject* parent = nullptr);
  ~TwitterStandin() override;

  bool listen(quint16 port = 0);
  quint16 port() const { return port_; }
  // "http://127.0.0.1:<port>": the Twitter address setting that points the app here.
  QString baseUrl() const;

  // The app's registration: consumer key, secret and callback address.
  void setConsumer(const QString& key, const QString& secret);
  void setCallback(const QString& url) { callback_ = url; }
  // The user the sign-in yields.
  void setUser(const QString& screenName, const QString& location);
  // The profile picture served (a drawn one unless set); bytes are served as they stand.
  void setProfileImage(const QByteArray& bytes) { profileImage_ = bytes; }
  // The address written into the user record's profile_image_url_https (the served picture's
  // address unless set); profile_image_url always points at the served picture.
  void setProfileImageHttpsUrl(const QString& url) { profileHttps_ = url; }
  // The picture's address in the user record leads through this many redirects (302) on this
  // host before the picture; 0: none.
  void setProfileImageRedirects(int hops) { pictureHops_ = hops; }
  // An access token the stand-in accepts from the start (a stored one).
  void addAccessToken(const QString& token, const QString& secret);
  void revokeAccessTokens() { access_.clear(); }
  // While off, the log keeps the parts of a body without their bytes (a long-running program).
  void setKeepBodies(bool keep) { keepBodies_ = keep; }

  void script(Route route, Failure failure, int count = 1);
  void clearScripts() { scripts_.clear(); }

  const std::vector<Logged>& log() const { return log_; }
  // Requests of a path received so far.
  int count(const QString& path) const;
  // The last request to a path, or nullptr.
  const Logged* last(const QString& path) const;

 private:
  class Server;
  struct Script {
    Route route;
    Failure failure;
    int count;
  };
  struct RequestToken {
    QString secret;
    QString verifier;
  };
  void handle(const QByteArray& method, const QUrl& url, const QByteArray& authorization,
              const QByteArray& contentType, const QByteArray& body, QTcpSocket* socket);
  bool take(Route route, Failure& failure);
  QMap<QString, QString> oauthOf(const QUrl& url, const QByteArray& authorization) const;
  QString pictureUrl() const;

  std::unique_ptr<Server> server_;
  quint16 port_ = 0;
  QString consumerKey_ = QStringLiteral("standinConsumerKey0000");
  QString consumerSecret_ = QStringLiteral("standinConsumerSecret0000000000000000000");
  QString callback_ = QStringLiteral("http://127.0.0.1/twitter-callback");
  QString screenName_ = QStringLiteral("korvel_driver");
  QString location_ = QStringLiteral("Stuttgart");
  QByteArray profileImage_;
  QString profileHttps_;
  int pictureHops_ = 0;
  QHash<QString, RequestToken> requests_;
  QHash<QString, QString> access_;
  std::deque<Script> scripts_;
  std::vector<Logged> log_;
  int serial_ = 0;
  bool keepBodies_ = true;
  QList<QPointer<QTcpSocket>> stalled_;
};

}  // namespace standin
