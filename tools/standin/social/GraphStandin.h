#pragma once

#include <QByteArray>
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

// A local stand-in of the Facebook Graph API on 127.0.0.1 (plain HTTP, loopback only):
// - GET /dialog/oauth?client_id=<app id>&redirect_uri=<address>: a small HTML page whose link
//   leads to the address with "#access_token=<token>&expires_in=5183999";
// - GET /me?access_token=<token>: {"id":..., "name":...};
// - GET /<id>/picture: the user's picture (PNG); with redirect=false its address as JSON;
// - POST /photos: multipart/form-data with message, fileName, image (a JPEG) and action_token;
//   answers {"id":..., "post_id":...}, 400 for missing or bad parameters, 401 for an unknown
//   token.
// Failures can be scripted per route.
class GraphStandin : public QObject {
 public:
  enum class Route { Dialog, Me, Picture, Photos, Any };
  enum class Failure { Unauthorized, ServerError, Stall };

  struct Logged {
    QByteArray method;
    QString path;
    QUrl url;
    std::vector<http::FormPart> parts;
    bool multipartOk = false;
    int status = 0;
  };

  explicit GraphStandin(QObject* parent = nullptr);
  ~GraphStandin() override;

  bool listen(quint16 port = 0);
  quint16 port() const { return port_; }
  // "http://127.0.0.1:<port>": the Graph address setting that points the app here.
  QString baseUrl() const;

  void setAppId(const QString& id) { appId_ = id; }
  // A token the stand-in accepts from the start.
  void addToken(const QString& token) { tokens_.append(token); }
  void script(Route route, Failure failure, int count = 1);
  // The body /me answers a known token with, as it stands (the user record unless set).
  void setMeReply(const QByteArray& body) { meReply_ = body; }

  const std::vector<Logged>& log() const { return log_; }
  int count(const QString& path) const;
  const Logged* last(const QString& path) const;

  static inline const QString kUserId = QStringLiteral("100004");
  static inline const QString kUserName = QStringLiteral("Korvel Driver");

 private:
  class Server;
  struct Script {
    Route route;
    Failure failure;
    int count;
  };
  void handle(const QByteArray& method, const QUrl& url, const QByteArray& contentType, const QByteArray& body,
              QTcpSocket* socket);
  bool take(Route route, Failure& failure);

  std::unique_ptr<Server> server_;
  quint16 port_ = 0;
  QString appId_;
  QList<QString> tokens_;
  std::deque<Script> scripts_;
  std::vector<Logged> log_;
  int serial_ = 0;
  QByteArray picture_;
  QByteArray meReply_;
  QList<QPointer<QTcpSocket>> stalled_;
};

}  // namespace standin
