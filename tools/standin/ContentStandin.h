#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTcpSocket>
#include <map>
#include <memory>
#include <vector>

class QTcpServer;

namespace standin {

// A local stand-in of the content server. Listens on 127.0.0.1 and speaks, under
// "/wendrix/rest/", the three requests "secured/rules", "secured/medias" and
// "secured/medias/data/<id>", each guarded by Basic authentication. It serves a content folder
// (rules.xml, medias.xml and media/<fileID>.<extension>) or content a test sets in memory, and
// can be scripted to fail in the ways a real server and network fail.
class ContentStandin : public QObject {
 public:
  // Which requests a scripted failure applies to.
  enum class Route { Rules, Medias, Data, Any };

  // The failure a scripted request meets.
  enum class Failure {
    // 401 with a Basic challenge.
    Unauthorized,
    // 500 with a short text body.
    ServerError,
    // 200 with an HTML page that is not well-formed XML.
    NotXml,
    // 200 with well-formed XML of another vocabulary.
    ForeignXml,
    // 200 with a well-formed page typed text/html, as a captive portal or a proxy answers.
    HtmlPage,
    // 200 with a well-formed page whose root is HTML (in capitals), typed as XML.
    HtmlAsXml,
    // 302 to the same resource under "/moved" on the same origin.
    Redirect,
    // 302 to the same resource under "/moved" on the second port (another origin).
    RedirectOffOrigin,
    // 400 while the request carries an Authorization header; without one the media is served.
    BadRequestWhileAuthorized,
    // 400 whatever the request carries.
    BadRequest,
    // The body in chunked transfer coding, properly ended.
    Chunked,
    // A chunked body cut off before its closing chunk.
    ChunkedCut,
    // The full length announced, half the body sent, then the connection closes.
    ShortBody,
    // The body without an announced length, ended by closing the connection.
    NoLength,
    // The head and half the body sent, then nothing more while the connection stays open.
    Stall,
  };

  // One media record served in memory.
  struct Media {
    int id = 0;
    QString fileId;
    QString extension;
    QString type;  // "Video" or "Picture"
    int version = 1;
    QByteArray content;
  };

  // One request as received.
  struct Logged {
    QString path;
    QByteArray authorization;
    quint16 port = 0;
  };

  explicit ContentStandin(QObject* parent = nullptr);
  ~ContentStandin() override;

  // Starts listening on 127.0.0.1:port (0: an ephemeral port) and on a second ephemeral port that
  // stands for another origin. False when the port is taken.
  bool listen(quint16 port = 0);
  // Serves over TLS with this certificate and key from now on (call before listen).
  void useTls(const QSslCertificate& certificate, const QSslKey& key);
  quint16 port() const { return port_; }
  quint16 otherPort() const { return otherPort_; }
  // "http://127.0.0.1:<port>/wendrix/rest/" (https when TLS is on).
  QString baseUrl() const;

  // The credentials requests must carry.
  void setCredentials(const QString& user, const QString& password);

  // Reads rules.xml, medias.xml and the media files (media/<fileID>.<extension>) of a folder.
  // False when a list is missing.
  bool loadFolder(const QString& folder);
  // Content in memory: the rules list as it stands, and media from which the media list is made.
  void setRules(const QByteArray& xml);
  void setMedia(const std::vector<Media>& media);
  // The media list as it stands (replaces the one made from setMedia).
  void setMediasBody(const QByteArray& xml);
  // Replaces the content of one media id.
  void setMediaContent(int id, const QByteArray& content);
  // The media list currently served.
  QByteArray mediasBody() const { return medias_; }
  // Media served from memory go out in two halves, the second delayMs after the first (0: at
  // once), so that every download lasts at least that long.
  void setDataPace(int delayMs) { pace_ = delayMs; }

  // The next count requests of route (and, for Data, of media id; -1 any) fail so; count -1
  // is without end. Scripts are consumed in the order given. A BadRequestWhileAuthorized
  // script answers 400 to every request with credentials and is consumed by the next request
  // without them, which is served.
  void script(Route route, Failure failure, int count = 1, int mediaId = -1);
  // Drops every script.
  void clearScripts();
  // While on, connection attempts are refused (nothing listens on the port); turning it on
  // also drops the open connections.
  void setRefusing(bool refusing);

  // Every request received, in order.
  const std::vector<Logged>& log() const { return log_; }
  // Requests of one path suffix (e.g. "secured/medias/data/3") received so far.
  int count(const QString& pathSuffix) const;

 private:
  class Server;
  struct Script {
    Route route;
    Failure failure;
    int count;
    int mediaId;
  };
  struct Source {
    QByteArray bytes;  // in memory, or
    QString path;      // a file streamed from disk
  };

  void handle(const QString& path, const QByteArray& authorization, QTcpSocket* socket, quint16 localPort);
  bool take(Route route, int mediaId, Failure& failure, bool authorized);
  void rebuildMediasBody();

  std::unique_ptr<Server> server_;
  QTcpServer* tcp_ = nullptr;
  QTcpServer* otherTcp_ = nullptr;
  quint16 port_ = 0;
  quint16 otherPort_ = 0;
  bool tls_ = false;
  QSslCertificate certificate_;
  QSslKey key_;
  QByteArray expectedAuth_;
  QByteArray rules_;
  QByteArray medias_;
  std::vector<Media> media_;
  std::map<int, Source> sources_;
  std::vector<Script> scripts_;
  std::vector<Logged> log_;
  int pace_ = 0;
  // Connections that asked something, closed when refusing starts.
  QList<QPointer<QTcpSocket>> sockets_;
};

}  // namespace standin
