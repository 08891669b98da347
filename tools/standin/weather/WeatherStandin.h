#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrlQuery>
#include <deque>
#include <memory>
#include <vector>

class QHttpServer;
class QHttpServerResponder;

namespace standin {

// A local stand-in of the weather service. Listens on 127.0.0.1 and answers the current-weather
// request "GET /data/2.5/weather?mode=xml&units=metric&APPID=<key>&lat=<lat>&lon=<lon>" with an
// XML document in metric units, from replies a test scripts or, without a script, from replies
// derived from the position (the nearest of the capitals and large cities of the countries the
// app knows, a condition and a temperature that depend only on the position). It can be scripted
// to fail.
class WeatherStandin : public QObject {
 public:
  // What one answer holds.
  struct Reply {
    QString city;
    QString country;
    // The condition code of the weather element.
    int code = 800;
    // Current value and the day's maximum, in degrees Celsius.
    double temperature = 20;
    double temperatureMax = 22;
  };

  // The failure a scripted request meets.
  enum class Failure {
    // 401 as for a wrong key.
    Unauthorized,
    // 500 with a short text body.
    ServerError,
    // 200 with an HTML page that is not well-formed XML.
    NotXml,
    // 200 with well-formed XML of another vocabulary.
    ForeignXml,
    // 302 to the same request under "/moved".
    Redirect,
    // No answer at all while the connection stays open.
    Stall,
  };

  // One request as received.
  struct Logged {
    QString path;
    QUrlQuery query;
    QByteArray contentType;
  };

  explicit WeatherStandin(QObject* parent = nullptr);
  ~WeatherStandin() override;

  // Starts listening on 127.0.0.1:port (0: an ephemeral port). False when the port is taken.
  bool listen(quint16 port = 0);
  quint16 port() const { return port_; }
  // "http://127.0.0.1:<port>": the weather address setting that points the app here.
  QString baseUrl() const;

  // Requests must carry this APPID (empty: any non-empty key is taken).
  void setKey(const QString& key) { key_ = key; }
  // Answers these replies in turn, the last one again once they run out; empty: position-derived.
  void setReplies(std::vector<Reply> replies);
  // The next count requests (-1: all) fail so. Scripts are consumed in the order given.
  void script(Failure failure, int count = 1);
  void clearScripts() { scripts_.clear(); }
  // While on, nothing listens on the port: connections are refused.
  void setRefusing(bool refusing);

  // Every request received, in order.
  const std::vector<Logged>& log() const { return log_; }

  // The reply derived from a position.
  static Reply derived(double latitude, double longitude);
  // The XML document of a reply for that position.
  static QByteArray replyXml(const Reply& reply, double latitude, double longitude);

 private:
  struct Script {
    Failure failure;
    int count;
  };
  void handle(const QString& path, const QUrlQuery& query, const QByteArray& contentType,
              QHttpServerResponder&& responder);
  bool take(Failure& failure);

  std::unique_ptr<QHttpServer> server_;
  quint16 port_ = 0;
  QString key_;
  std::vector<Reply> replies_;
  std::size_t next_ = 0;
  std::deque<Script> scripts_;
  std::vector<Logged> log_;
  // Answers held back by Stall, so their connections stay open.
  std::vector<std::unique_ptr<QHttpServerResponder>> stalled_;
};

}  // namespace standin
