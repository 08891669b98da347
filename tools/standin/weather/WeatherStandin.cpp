/*
 * Answers current-weather requests over loopback HTTP. Both routes lead into handle(), which logs
 * the request, turns away unknown paths, lets a queued failure take it, checks key and parameters,
 * and only then picks a reply from the scripted list or from the position. The failure queue and
 * the place in the reply list carry over between requests, so the order of requests decides what
 * each one gets. listen() has to succeed before baseUrl() gives a usable address.
 */
#include "WeatherStandin.h"

#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpServer>
#include <cmath>

namespace standin {

namespace {

// Latitude and longitude are in degrees, north and east positive, so London's longitude is
// slightly negative.
struct City {
  const char* name;
  const char* country;
  double lat, lon;
};

const City kCities[] = {
    {"Munich", "DE", 48.1372, 11.5756},    {"Berlin", "DE", 52.5200, 13.4050},
    {"Hamburg", "DE", 53.5511, 9.9937},    {"Stuttgart", "DE", 48.7758, 9.1829},
    {"Paris", "FR", 48.8566, 2.3522},      {"London", "GB", 51.5072, -0.1276},
    {"New York", "US", 40.7128, -74.0060}, {"San Francisco", "US", 37.7749, -122.4194},
};

// Every condition group of the service, so a drive sees them all.
const int kCodes[] = {800, 801, 802, 803, 804, 500, 501, 502, 300, 211, 600, 701};

using Status = QHttpServerResponder::StatusCode;

constexpr double kPi = 3.14159265358979323846;

// Two decimals with a point whatever the locale, so a latitude of 48.1372 is written as 48.14.
QString number(double v) { return QString::number(v, 'f', 2); }

}  // namespace

WeatherStandin::WeatherStandin(QObject* parent) : QObject(parent) {}

// Held-back responders go before the server whose connections they belong to.
WeatherStandin::~WeatherStandin() {
  stalled_.clear();
  server_.reset();
}

// Requests outside the two routes never reach handle() and so leave no log entry. port_ takes the
// port actually bound, which matters when port 0 asked for any free one; 0 afterwards means
// failure.
bool WeatherStandin::listen(quint16 port) {
  server_ = std::make_unique<QHttpServer>();
  server_->route(
      "/data/2.5/<arg>", [this](const QString&, const QHttpServerRequest& request, QHttpServerResponder&& responder) {
        handle(request.url().path(), QUrlQuery(request.url()), request.value("Content-Type"), std::move(responder));
      });
  server_->route("/moved/data/2.5/<arg>", [this](const QString&, const QHttpServerRequest& request,
                                                 QHttpServerResponder&& responder) {
    handle(request.url().path(), QUrlQuery(request.url()), request.value("Content-Type"), std::move(responder));
  });
  port_ = server_->listen(QHostAddress(QHostAddress::LocalHost), port);
  return port_ != 0;
}

QString WeatherStandin::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }

void WeatherStandin::setReplies(std::vector<Reply> replies) {
  replies_ = std::move(replies);
  next_ = 0;
}

void WeatherStandin::script(Failure failure, int count) { scripts_.push_back({failure, count}); }

// Listens again on port_, not on the port first asked for, so baseUrl() stays valid after a pause
// even with an ephemeral port. Without effect before listen().
void WeatherStandin::setRefusing(bool refusing) {
  if (!server_) return;
  for (QTcpServer* s : server_->servers()) {
    if (refusing)
      s->close();
    else if (!s->isListening())
      s->listen(QHostAddress(QHostAddress::LocalHost), port_);
  }
}

bool WeatherStandin::take(Failure& failure) {
  if (scripts_.empty()) return false;
  Script& s = scripts_.front();
  failure = s.failure;
  // Only a positive count is used up. A script with -1 stays in front, and those queued behind it
  // wait until clearScripts().
  if (s.count > 0 && --s.count == 0) scripts_.pop_front();
  return true;
}

WeatherStandin::Reply WeatherStandin::derived(double latitude, double longitude) {
  const City* best = &kCities[0];
  double bestD = 1e300;
  for (const City& c : kCities) {
    // Squared distance is enough for a comparison. The cosine shrinks longitude differences to
    // their true width: at 60 degrees latitude a degree of longitude counts half.
    const double d = std::pow(c.lat - latitude, 2) + std::pow((c.lon - longitude) * std::cos(latitude * kPi / 180), 2);
    if (d < bestD) {
      bestD = d;
      best = &c;
    }
  }
  // A cell of about a kilometre shares its weather.
  const long cell = std::lround(std::floor(latitude * 100) * 7 + std::floor(longitude * 100) * 13);
  const std::size_t n = sizeof(kCodes) / sizeof(kCodes[0]);
  Reply r;
  r.city = QString::fromLatin1(best->name);
  r.country = QString::fromLatin1(best->country);
  // The cell can be negative and % keeps the sign, so n is added before the second %: -5 gives 7
  // of 12. Munich: 4813 * 7 + 1157 * 13 = 48732, which leaves 0 and picks code 800.
  r.code =
      kCodes[static_cast<std::size_t>(((cell % static_cast<long>(n)) + static_cast<long>(n)) % static_cast<long>(n))];
  // Cooler away from the equator, plus 0 to 4 degrees by cell, rounded to half degrees. Munich: 28
  // - 16.85 + 3 = 14.15 becomes 14.0, and the current value 11.5.
  r.temperatureMax =
      std::round((28.0 - 0.35 * std::fabs(latitude) + static_cast<double>(((cell % 9) + 9) % 9) * 0.5) * 2) / 2;
  r.temperature = r.temperatureMax - 2.5;
  return r;
}

QByteArray WeatherStandin::replyXml(const Reply& reply, double latitude, double longitude) {
  // The seven strings go in with one arg() call, leaving %8 for the integer code. The humidity
  // unit's bare % is no place marker, as no digit follows it.
  const QString xml =
      QStringLiteral(
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<current>"
          "<city id=\"1\" name=\"%1\"><coord lon=\"%2\" lat=\"%3\"/><country>%4</country>"
          "<timezone>0</timezone><sun rise=\"2024-06-01T03:15:00\" set=\"2024-06-01T19:10:00\"/></city>"
          "<temperature value=\"%5\" min=\"%6\" max=\"%7\" unit=\"metric\"/>"
          "<humidity value=\"60\" unit=\"%\"/><pressure value=\"1015\" unit=\"hPa\"/>"
          "<wind><speed value=\"3.1\" unit=\"m/s\" name=\"Light breeze\"/></wind>"
          "<clouds value=\"40\" name=\"scattered clouds\"/>"
          "<weather number=\"%8\" value=\"weather\" icon=\"01d\"/>"
          "<lastupdate value=\"2024-06-01T08:00:00\"/>"
          "</current>")
          .arg(reply.city.toHtmlEscaped(), number(longitude), number(latitude), reply.country.toHtmlEscaped(),
               number(reply.temperature), number(reply.temperature - 3), number(reply.temperatureMax))
          .arg(reply.code);
  return xml.toUtf8();
}

void WeatherStandin::handle(const QString& path, const QUrlQuery& query, const QByteArray& contentType,
                            QHttpServerResponder&& responder) {
  log_.push_back({path, query, contentType});
  const QByteArray xmlType = QByteArrayLiteral("application/xml; charset=utf-8");
  const bool known = path == QLatin1String("/data/2.5/weather") || path == QLatin1String("/moved/data/2.5/weather");
  if (!known) {
    responder.write(QByteArrayLiteral("<error>not found</error>"), xmlType, Status::NotFound);
    return;
  }
  // Taken after the path check, so an unknown path uses up no script, but before the key and
  // parameter checks, so a scripted failure also meets requests that would be rejected anyway.
  Failure failure;
  if (take(failure)) {
    switch (failure) {
      case Failure::Unauthorized:
        responder.write(QByteArrayLiteral("<error>Invalid API key</error>"), xmlType, Status::Unauthorized);
        return;
      case Failure::ServerError:
        responder.write(QByteArrayLiteral("internal error"), "text/plain", Status::InternalServerError);
        return;
      case Failure::NotXml:
        responder.write(QByteArrayLiteral("<html><body><p>Maintenance<br></body></html>"), "text/html", Status::Ok);
        return;
      case Failure::ForeignXml:
        responder.write(QByteArrayLiteral("<feed><entry>news</entry></feed>"), xmlType, Status::Ok);
        return;
      case Failure::Redirect: {
        // The query goes along, so the follow-up still carries key and position. It arrives as a
        // new request with its own log entry and takes the next script, if one is queued.
        QUrl target(baseUrl() + QStringLiteral("/moved") + path);
        target.setQuery(query);
        responder.write({{QByteArrayLiteral("Location"), target.toEncoded()}}, Status::Found);
        return;
      }
      case Failure::Stall:
        stalled_.push_back(std::make_unique<QHttpServerResponder>(std::move(responder)));
        return;
    }
  }
  // Fully decoded, so a key with percent-encoded characters compares equal to the plain text in
  // key_.
  const QString appId = query.queryItemValue(QStringLiteral("APPID"), QUrl::FullyDecoded);
  if (appId.isEmpty() || (!key_.isEmpty() && appId != key_)) {
    responder.write(QByteArrayLiteral("<error>Invalid API key</error>"), xmlType, Status::Unauthorized);
    return;
  }
  // The flags tell a missing or malformed coordinate from a valid 0.
  bool latOk = false, lonOk = false;
  const double lat = query.queryItemValue(QStringLiteral("lat")).toDouble(&latOk);
  const double lon = query.queryItemValue(QStringLiteral("lon")).toDouble(&lonOk);
  if (!latOk || !lonOk || query.queryItemValue(QStringLiteral("mode")) != QLatin1String("xml") ||
      query.queryItemValue(QStringLiteral("units")) != QLatin1String("metric")) {
    responder.write(QByteArrayLiteral("<error>bad request</error>"), xmlType, Status::BadRequest);
    return;
  }
  Reply reply;
  if (replies_.empty()) {
    reply = derived(lat, lon);
  } else {
    // Past the end the index stays on the last reply: two replies are served as 0, 1, 1. Only
    // requests that get this far advance next_, so failures and rejected requests skip no reply.
    reply = replies_[std::min(next_, replies_.size() - 1)];
    ++next_;
  }
  responder.write(replyXml(reply, lat, lon), xmlType, Status::Ok);
}

}  // namespace standin
