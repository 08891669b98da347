/*
 * Answers HTTP requests on two local ports with rules, a media list and media content, or with a
 * scripted failure. Both TCP servers are bound to one Server, which passes each request to handle.
 * There the request is logged, its path is turned into a route, take looks for a matching script,
 * the credentials are checked and the body is written in the shape called for. Media content comes
 * from sources_, either as bytes in memory or as a file path, and a path wins when both are set.
 */
#include "ContentStandin.h"

#include <QAbstractHttpServer>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QHttpServerRequest>
#include <QPointer>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include "HttpReply.h"

namespace standin {

namespace {

const QString kBase = QStringLiteral("/wendrix/rest/");
const QString kMoved = QStringLiteral("/moved");

using http::statusLine;
using http::writeWhole;

// Streams a file onto a socket in blocks, keeping little of it in memory at once.
class FileStreamer : public QObject {
 public:
  // The socket is the parent, so a streamer dies with its connection. The first pump runs here
  // because bytesWritten only follows a write; from then on each drained piece calls for the next.
  FileStreamer(QTcpSocket* socket, const QString& path, qint64 limit, bool closeAfter)
      : QObject(socket), socket_(socket), file_(path), left_(limit), closeAfter_(closeAfter) {
    file_.open(QIODevice::ReadOnly);
    connect(socket, &QTcpSocket::bytesWritten, this, [this] { pump(); });
    pump();
  }

 private:
  void pump() {
    constexpr qint64 kBlock = 256 * 1024;
    // The test comes before the write, so with just under 512 KiB waiting one more block of 256
    // KiB is added, and the buffer stays below 768 KiB.
    while (left_ > 0 && socket_->bytesToWrite() < 2 * kBlock) {
      const QByteArray block = file_.read(std::min(kBlock, left_));
      // An empty read means the end of the file or an error. Without clearing left_ the loop would
      // go on forever, as nothing else lowers it.
      if (block.isEmpty()) {
        left_ = 0;
        break;
      }
      left_ -= block.size();
      socket_->write(block);
    }
    if (left_ <= 0) {
      // Deletion waits for the event loop while the last blocks are still going out. Cutting the
      // connection first keeps their bytesWritten signals from running this ending again.
      disconnect(socket_, nullptr, this, nullptr);
      if (closeAfter_) socket_->disconnectFromHost();
      deleteLater();
    }
  }
  QTcpSocket* socket_;
  QFile file_;
  qint64 left_;
  bool closeAfter_;
};

}  // namespace

class ContentStandin::Server : public QAbstractHttpServer {
 public:
  explicit Server(ContentStandin* owner) : owner_(owner) {}

 protected:
  // Returning true tells Qt the request is taken, so even unknown paths get their 404 from handle
  // and not from missingHandler.
  bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override {
    owner_->handle(request.url().path(), request.value("Authorization"), socket, socket->localPort());
    return true;
  }
  void missingHandler(const QHttpServerRequest&, QTcpSocket* socket) override {
    writeWhole(socket, 404, "text/plain", "not found");
  }

 private:
  ContentStandin* owner_;
};

// Setting credentials here keeps expectedAuth_ from being empty; otherwise a request without an
// Authorization header would match it.
ContentStandin::ContentStandin(QObject* parent) : QObject(parent), server_(std::make_unique<Server>(this)) {
  setCredentials(QStringLiteral("korvel"), QStringLiteral("wend"));
}

// Defined in this file because the unique_ptr needs the complete Server type to delete it.
ContentStandin::~ContentStandin() = default;

// listen reads these when it makes its servers. Set later, they would turn baseUrl and the
// redirects to https while the open ports still speak plain HTTP.
void ContentStandin::useTls(const QSslCertificate& certificate, const QSslKey& key) {
  tls_ = true;
  certificate_ = certificate;
  key_ = key;
}

bool ContentStandin::listen(quint16 port) {
  auto make = [this]() -> QTcpServer* {
    if (!tls_) return new QTcpServer(this);
    auto* ssl = new QSslServer(this);
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(certificate_);
    config.setPrivateKey(key_);
    config.setPeerVerifyMode(QSslSocket::VerifyNone);
    ssl->setSslConfiguration(config);
    return ssl;
  };
  tcp_ = make();
  if (!tcp_->listen(QHostAddress::LocalHost, port)) return false;
  otherTcp_ = make();
  if (!otherTcp_->listen(QHostAddress::LocalHost, 0)) return false;
  // Port 0 lets the system choose, so the real numbers are read back once both servers listen.
  // setRefusing needs them to reopen the same ports.
  port_ = tcp_->serverPort();
  otherPort_ = otherTcp_->serverPort();
  server_->bind(tcp_);
  server_->bind(otherTcp_);
  return true;
}

QString ContentStandin::baseUrl() const {
  return QStringLiteral("%1://127.0.0.1:%2%3").arg(tls_ ? "https" : "http").arg(port_).arg(kBase);
}

// Holds the whole header value, which handle compares byte for byte. Characters outside Latin-1 do
// not survive the conversion.
void ContentStandin::setCredentials(const QString& user, const QString& password) {
  expectedAuth_ = "Basic " + (user + ":" + password).toLatin1().toBase64();
}

bool ContentStandin::loadFolder(const QString& folder) {
  QFile rules(QDir(folder).filePath("rules.xml"));
  QFile medias(QDir(folder).filePath("medias.xml"));
  // Both lists must open before anything is replaced, so a missing one leaves the content served
  // so far as it was.
  if (!rules.open(QIODevice::ReadOnly) || !medias.open(QIODevice::ReadOnly)) return false;
  rules_ = rules.readAll();
  medias_ = medias.readAll();
  media_.clear();
  sources_.clear();
  QDomDocument doc;
  if (!doc.setContent(medias_)) return false;
  for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
    // A missing or non-numeric id becomes 0, and of records that share an id the last one wins.
    const int id = e.firstChildElement("id").text().toInt();
    const QString name = e.firstChildElement("fileID").text() + "." + e.firstChildElement("extension").text();
    sources_[id].path = QDir(folder).filePath("media/" + name);
  }
  return true;
}

void ContentStandin::setRules(const QByteArray& xml) { rules_ = xml; }

void ContentStandin::setMedia(const std::vector<Media>& media) {
  media_ = media;
  sources_.clear();
  for (const auto& m : media_) sources_[m.id].bytes = m.content;
  rebuildMediasBody();
}

void ContentStandin::setMediasBody(const QByteArray& xml) { medias_ = xml; }

void ContentStandin::setMediaContent(int id, const QByteArray& content) {
  // The empty path matters: handle prefers a path, so an id loaded from a folder would otherwise
  // still be served from disk. The media list is not rebuilt, and an id new to it can be
  // downloaded all the same.
  sources_[id] = Source{content, {}};
  for (auto& m : media_)
    if (m.id == id) m.content = content;
}

void ContentStandin::rebuildMediasBody() {
  QByteArray out = "<medias>";
  for (const auto& m : media_) {
    out += "<media><extension>" + m.extension.toHtmlEscaped().toUtf8() + "</extension><fileID>" +
           m.fileId.toHtmlEscaped().toUtf8() + "</fileID><fileName>" + m.fileId.toHtmlEscaped().toUtf8() + "." +
           m.extension.toHtmlEscaped().toUtf8() + "</fileName><version>" + QByteArray::number(m.version) +
           "</version><id>" + QByteArray::number(m.id) + "</id><type>" + m.type.toUtf8() + "</type></media>";
  }
  out += "</medias>";
  medias_ = out;
}

void ContentStandin::script(Route route, Failure failure, int count, int mediaId) {
  scripts_.push_back(Script{route, failure, count, mediaId});
}

void ContentStandin::clearScripts() { scripts_.clear(); }

void ContentStandin::setRefusing(bool refusing) {
  for (QTcpServer* t : {tcp_, otherTcp_}) {
    if (!t) continue;
    const quint16 p = t == tcp_ ? port_ : otherPort_;
    if (refusing) {
      // Closing a server only stops new connections, so those already open are aborted one by one.
      // The pointers turn null when a socket is deleted, hence the check.
      t->close();
      for (const auto& s : sockets_)
        if (s) s->abort();
      sockets_.clear();
    } else if (!t->isListening())
      t->listen(QHostAddress::LocalHost, p);
  }
}

int ContentStandin::count(const QString& pathSuffix) const {
  int n = 0;
  // Failed and redirected requests count too, since the raw path is logged. A bare "3" would also
  // match media 13, so the suffix should include the slash.
  for (const auto& l : log_)
    if (l.path.endsWith(pathSuffix)) ++n;
  return n;
}

// Takes the first script that fits and uses up one of its turns: a count of 2 drops to 1, then to
// 0 and the script is erased. A count of 0 or less is never lowered, so the script stays. Here
// authorized means that some Authorization header came, not that it is right.
bool ContentStandin::take(Route route, int mediaId, Failure& failure, bool authorized) {
  for (auto it = scripts_.begin(); it != scripts_.end(); ++it) {
    if (it->route != Route::Any && it->route != route) continue;
    // The media id narrows only data requests; a script for any route still meets the two lists
    // whatever its id.
    if (route == Route::Data && it->mediaId >= 0 && it->mediaId != mediaId) continue;
    failure = it->failure;
    // Returns before the count is touched, so only a request without credentials uses the script
    // up.
    if (failure == Failure::BadRequestWhileAuthorized && authorized) return true;
    if (it->count > 0 && --it->count == 0) scripts_.erase(it);
    return true;
  }
  return false;
}

void ContentStandin::handle(const QString& rawPath, const QByteArray& authorization, QTcpSocket* socket,
                            quint16 localPort) {
  log_.push_back(Logged{rawPath, authorization, localPort});
  // Drops sockets deleted since the last request. A kept-alive connection comes here many times
  // but is listed once.
  sockets_.removeAll(nullptr);
  if (!sockets_.contains(socket)) sockets_.append(socket);
  QString path = rawPath;
  // Turns "/moved/wendrix/rest/secured/rules" back into the plain path. A repeated redirect
  // therefore adds the prefix once and does not pile it up.
  if (path.startsWith(kMoved + "/")) path = path.mid(kMoved.size());
  if (!path.startsWith(kBase)) {
    writeWhole(socket, 404, "text/plain", "not found");
    return;
  }
  const QString rel = path.mid(kBase.size());
  Route route;
  int mediaId = -1;
  if (rel == QLatin1String("secured/rules")) {
    route = Route::Rules;
  } else if (rel == QLatin1String("secured/medias")) {
    route = Route::Medias;
  } else if (rel.startsWith(QLatin1String("secured/medias/data/"))) {
    route = Route::Data;
    bool ok = false;
    mediaId = rel.mid(QStringLiteral("secured/medias/data/").size()).toInt(&ok);
    // Keeps a malformed id apart from -1. Scripts without a media id still meet it.
    if (!ok) mediaId = -2;
  } else {
    writeWhole(socket, 404, "text/plain", "not found");
    return;
  }

  const bool authorized = authorization == expectedAuth_;
  Failure failure{};
  // Scripts are consulted before the credentials are judged, so a scripted 500 reaches a client
  // whose credentials are wrong or absent.
  const bool scripted = take(route, mediaId, failure, !authorization.isEmpty());
  if (scripted) {
    switch (failure) {
      case Failure::Unauthorized:
        writeWhole(socket, 401, "text/plain", "unauthorized", "WWW-Authenticate: Basic realm=\"wendrix\"\r\n");
        return;
      case Failure::ServerError:
        writeWhole(socket, 500, "text/plain", "server error");
        return;
      case Failure::NotXml:
        writeWhole(socket, 200, "text/html", "<html><body><p>Maintenance<br></body>");
        return;
      case Failure::ForeignXml:
        writeWhole(socket, 200, "application/xml",
                   "<?xml version=\"1.0\"?><status xmlns=\"urn:other\"><code>maintenance</code>"
                   "<retry>later</retry></status>");
        return;
      // Both pages hold a record naming a file, so only their being HTML tells them from a list.
      case Failure::HtmlPage:
        writeWhole(socket, 200, "text/html; charset=utf-8",
                   "<html><head><title>Sign in</title><fileID>portal</fileID></head>"
                   "<body><form action=\"/login\"><input name=\"user\"/></form></body></html>");
        return;
      case Failure::HtmlAsXml:
        writeWhole(socket, 200, "application/xml",
                   "<?xml version=\"1.0\"?><HTML xmlns=\"http://www.w3.org/1999/xhtml\"><HEAD><fileID>portal"
                   "</fileID></HEAD><BODY><P>Sign in</P></BODY></HTML>");
        return;
      case Failure::Redirect:
      case Failure::RedirectOffOrigin: {
        // Staying on the origin means the port the request came in on, which may be the second
        // one.
        const quint16 to = failure == Failure::Redirect ? localPort : otherPort_;
        const QByteArray location =
            QStringLiteral("%1://127.0.0.1:%2%3%4").arg(tls_ ? "https" : "http").arg(to).arg(kMoved, path).toUtf8();
        writeWhole(socket, 302, "text/plain", "moved", "Location: " + location + "\r\n");
        return;
      }
      case Failure::BadRequest:
        writeWhole(socket, 400, "text/plain", "bad request");
        return;
      case Failure::BadRequestWhileAuthorized:
        if (!authorization.isEmpty()) {
          writeWhole(socket, 400, "text/plain", "bad request");
          return;
        }
        break;  // served below without credentials
      // The failures left over shape the body, so they wait until it is known and are met only by
      // requests with the right credentials.
      default:
        break;
    }
  }
  if (!authorized && !(scripted && failure == Failure::BadRequestWhileAuthorized)) {
    writeWhole(socket, 401, "text/plain", "unauthorized", "WWW-Authenticate: Basic realm=\"wendrix\"\r\n");
    return;
  }

  // The body and how it goes out.
  QByteArray body;
  QString file;
  QByteArray type = "application/xml";
  if (route == Route::Rules) {
    body = rules_;
  } else if (route == Route::Medias) {
    body = medias_;
  } else {
    auto it = sources_.find(mediaId);
    if (it == sources_.end()) {
      writeWhole(socket, 404, "text/plain", "no such media");
      return;
    }
    type = "application/octet-stream";
    body = it->second.bytes;
    file = it->second.path;
  }
  const qint64 size = file.isEmpty() ? body.size() : QFileInfo(file).size();
  // Unscripted requests take the plain shape (the 400 script, once past, serves plainly too).
  const Failure shape = scripted ? failure : Failure::BadRequestWhileAuthorized;
  // Reads part of the body into memory (the failure shapes are for small test bodies).
  auto bytes = [&](qint64 n) -> QByteArray {
    if (file.isEmpty()) return body.left(n);
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.read(n) : QByteArray();
  };

  switch (shape) {
    case Failure::Chunked:
    case Failure::ChunkedCut: {
      const QByteArray all = bytes(size);
      QByteArray out = statusLine(200) + "Content-Type: " + type + "\r\nTransfer-Encoding: chunked\r\n";
      out += shape == Failure::ChunkedCut ? "Connection: close\r\n\r\n" : "Connection: keep-alive\r\n\r\n";
      // A body of 10000 bytes goes out as chunks of 4096, 4096 and 1808, with the sizes in hex:
      // 1000, 1000 and 710. An empty body yields no chunk, as a zero size would end the coding.
      for (qsizetype at = 0; at < all.size(); at += 4096) {
        const QByteArray part = all.mid(at, 4096);
        out += QByteArray::number(part.size(), 16) + "\r\n" + part + "\r\n";
      }
      if (shape == Failure::Chunked) {
        out += "0\r\n\r\n";
        socket->write(out);
      } else {
        socket->write(out);
        socket->disconnectFromHost();
      }
      return;
    }
    case Failure::ShortBody:
    case Failure::Stall: {
      QByteArray out = statusLine(200) + "Content-Type: " + type + "\r\nContent-Length: " + QByteArray::number(size) +
                       "\r\nConnection: keep-alive\r\n\r\n";
      // Halves round down: of 5 bytes announced, 2 are sent.
      out += bytes(size / 2);
      socket->write(out);
      // A stalled connection simply stays open: the socket lives until the client goes.
      if (shape == Failure::ShortBody) socket->disconnectFromHost();
      return;
    }
    case Failure::NoLength: {
      socket->write(statusLine(200) + "Content-Type: " + type + "\r\nConnection: close\r\n\r\n" + bytes(size));
      // Closing marks the end of the body here. disconnectFromHost first lets the waiting bytes go
      // out.
      socket->disconnectFromHost();
      return;
    }
    default:
      break;
  }
  if (file.isEmpty() && route == Route::Data && pace_ > 0) {
    const qsizetype half = body.size() / 2;
    socket->write(statusLine(200) + "Content-Type: " + type + "\r\nContent-Length: " + QByteArray::number(size) +
                  "\r\nConnection: keep-alive\r\n\r\n" + body.left(half));
    const QByteArray rest = body.mid(half);
    // With the socket as context the timer is dropped if the connection is deleted first. The rest
    // is captured by value because body is gone by then.
    QTimer::singleShot(pace_, socket, [socket, rest] { socket->write(rest); });
    return;
  }
  if (file.isEmpty()) {
    writeWhole(socket, 200, type, body);
    return;
  }
  socket->write(statusLine(200) + "Content-Type: " + type + "\r\nContent-Length: " + QByteArray::number(size) +
                "\r\nConnection: keep-alive\r\n\r\n");
  // Made after the head is written, since its constructor already sends content. The connection
  // stays open afterwards, as the head promised keep-alive.
  new FileStreamer(socket, file, size, false);
}

}  // namespace standin
