#include "GraphStandin.h"

#include <QAbstractHttpServer>
#include <QBuffer>
#include <QHttpServerRequest>
#include <QImage>
#include <QPainter>
#include <QTcpServer>
#include <QUrlQuery>

namespace standin {

namespace {
QByteArray drawnPicture() {
  QImage img(50, 50, QImage::Format_ARGB32);
  img.fill(0xFF3A589E);
  QPainter p(&img);
  p.setBrush(Qt::white);
  p.drawRect(QRect(15, 10, 20, 30));
  p.end();
  QByteArray png;
  QBuffer b(&png);
  b.open(QIODevice::WriteOnly);
  img.save(&b, "PNG");
  return png;
}
}  // namespace

// Adapter between Qt's HTTP server and handle: it reduces the method to a short text and passes on
// what the routes need. The owner holds this object through a unique_ptr, so the plain back
// pointer stays valid.
class GraphStandin::Server : public QAbstractHttpServer {
 public:
  explicit Server(GraphStandin* owner) : owner_(owner) {}

 protected:
  bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override {
    const QByteArray method = request.method() == QHttpServerRequest::Method::Post  ? "POST"
                              : request.method() == QHttpServerRequest::Method::Get ? "GET"
                                                                                    : "OTHER";
    owner_->handle(method, request.url(), request.value("Content-Type"), request.body(), socket);
    // True even for a stalled request: it counts as taken, so missingHandler does not answer it
    // after all.
    return true;
  }
  void missingHandler(const QHttpServerRequest&, QTcpSocket* socket) override {
    http::writeWhole(socket, 404, "text/plain", "not found");
  }

 private:
  GraphStandin* owner_;
};

GraphStandin::GraphStandin(QObject* parent)
    : QObject(parent), server_(std::make_unique<Server>(this)), picture_(drawnPicture()) {}

// Defined here because the unique_ptr needs the complete Server type to delete it, and the header
// only declares that class.
GraphStandin::~GraphStandin() = default;

bool GraphStandin::listen(quint16 port) {
  auto* tcp = new QTcpServer(this);
  // Port 0 lets the system choose a free port, so the real number is read back only after
  // listening has begun.
  if (!tcp->listen(QHostAddress::LocalHost, port)) return false;
  port_ = tcp->serverPort();
  server_->bind(tcp);
  return true;
}

QString GraphStandin::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }

// A count of 0 or less makes the failure permanent, since take counts down and removes only
// positive ones.
void GraphStandin::script(Route route, Failure failure, int count) { scripts_.push_back({route, failure, count}); }

int GraphStandin::count(const QString& path) const {
  return static_cast<int>(std::count_if(log_.begin(), log_.end(), [&](const Logged& l) { return l.path == path; }));
}

// Searches from the newest entry back and gives null when the path was not requested. The pointer
// goes into the log's vector, so it must not be kept across further requests, which may move the
// entries.
const GraphStandin::Logged* GraphStandin::last(const QString& path) const {
  for (auto it = log_.rbegin(); it != log_.rend(); ++it)
    if (it->path == path) return &*it;
  return nullptr;
}

// The oldest script that fits the route wins, and one request uses up one count. With count 2 the
// first two matching requests fail and the third goes through. The failure is copied out before
// the erase, which invalidates the iterator.
bool GraphStandin::take(Route route, Failure& failure) {
  for (auto it = scripts_.begin(); it != scripts_.end(); ++it) {
    if (it->route != Route::Any && it->route != route) continue;
    failure = it->failure;
    if (it->count > 0 && --it->count == 0) scripts_.erase(it);
    return true;
  }
  return false;
}

void GraphStandin::handle(const QByteArray& method, const QUrl& url, const QByteArray& contentType,
                          const QByteArray& body, QTcpSocket* socket) {
  Logged logged{method, url.path(), url, {}, false, 0};
  const QString path = url.path();
  const QUrlQuery query(url);
  auto reply = [&](int status, const QByteArray& type, const QByteArray& bytes) {
    logged.status = status;
    log_.push_back(logged);
    http::writeWhole(socket, status, type, bytes);
  };
  Route route;
  const QString picturePath = QStringLiteral("/%1/picture").arg(kUserId);
  if (path == QLatin1String("/dialog/oauth") && method == "GET")
    route = Route::Dialog;
  else if (path == QLatin1String("/me") && method == "GET")
    route = Route::Me;
  else if (path.endsWith(QLatin1String("/picture")) && method == "GET")
    route = Route::Picture;
  else if (path == QLatin1String("/photos") && method == "POST")
    route = Route::Photos;
  else
    return reply(404, "application/json", R"({"error":{"message":"Unknown path","code":2500}})");
  if (route == Route::Photos) logged.multipartOk = http::parseMultipart(contentType, body, logged.parts);

  Failure failure{};
  if (take(route, failure)) {
    switch (failure) {
      case Failure::Unauthorized:
        return reply(401, "application/json", R"({"error":{"type":"OAuthException","code":190}})");
      case Failure::ServerError:
        return reply(500, "application/json", R"({"error":{"code":1}})");
      case Failure::Stall:
        log_.push_back(logged);
        stalled_.append(socket);
        return;
    }
  }
  const QByteArray unauthorized = R"({"error":{"type":"OAuthException","code":190}})";
  switch (route) {
    case Route::Dialog: {
      if (!appId_.isEmpty() && query.queryItemValue(QStringLiteral("client_id")) != appId_)
        return reply(400, "text/html", "<html><body><p>Invalid app id.</p></body></html>");
      const QString token = QStringLiteral("graphToken%1").arg(++serial_);
      tokens_.append(token);
      QUrl target(query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
      target.setFragment(QStringLiteral("access_token=%1&expires_in=5183999").arg(token));
      return reply(200, "text/html; charset=utf-8",
                   "<html><body><h1>Log in</h1><p><a href=\"" +
                       target.toString(QUrl::FullyEncoded).toHtmlEscaped().toUtf8() +
                       "\">Continue</a></p></body></html>");
    }
    case Route::Me:
      if (!tokens_.contains(query.queryItemValue(QStringLiteral("access_token"))))
        return reply(401, "application/json", unauthorized);
      if (!meReply_.isNull()) return reply(200, "application/json", meReply_);
      return reply(200, "application/json",
                   QStringLiteral(R"({"id":"%1","name":"%2"})").arg(kUserId, kUserName).toUtf8());
    case Route::Picture:
      if (path != picturePath) return reply(404, "application/json", R"({"error":{"code":100}})");
      if (query.queryItemValue(QStringLiteral("redirect")) == QLatin1String("false"))
        return reply(200, "application/json",
                     QStringLiteral(R"({"data":{"url":"%1%2","is_silhouette":false}})")
                         .arg(baseUrl(), picturePath)
                         .toUtf8());
      return reply(200, "image/png", picture_);
    case Route::Photos: {
      if (!logged.multipartOk) return reply(400, "application/json", R"({"error":{"code":100}})");
      QByteArray message, fileName, image, token;
      for (const auto& p : logged.parts) {
        if (p.name == "message") message = p.bytes;
        if (p.name == "fileName") fileName = p.bytes;
        if (p.name == "image") image = p.bytes;
        if (p.name == "action_token") token = p.bytes;
      }
      if (!tokens_.contains(QString::fromUtf8(token))) return reply(401, "application/json", unauthorized);
      if (message.isEmpty() || fileName.isEmpty() || QImage::fromData(image, "JPEG").isNull())
        return reply(400, "application/json", R"({"error":{"message":"(#324) Requires upload file","code":324}})");
      const int id = ++serial_;
      return reply(200, "application/json",
                   QStringLiteral(R"({"id":"%1","post_id":"%2_%1"})").arg(id).arg(kUserId).toUtf8());
    }
    default:
      return reply(404, "text/plain", "not found");
  }
}

}  // namespace standin
