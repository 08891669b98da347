/*
 * Serves current-weather XML on the loopback address, with replies that are either set beforehand
 * or computed from the coordinates asked for. Two URL prefixes lead to handle, which logs the
 * request, lets a scripted failure take its place, checks key and parameters and only then builds
 * a reply. Set replies are handed out in order through next_, and scripts are used up from the
 * front of their queue. Derived weather depends on nothing but the coordinates, so repeated
 * requests agree. listen has to succeed before baseUrl, and the redirect built on it, lead
 * anywhere.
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

// Coordinates are in degrees, north and east positive, so New York has a negative lon.
struct City {
  const char* name;
  const char* country;
  double lat, lon;
};

// The capital and a few large cities of every country of the installed country table, and two
// in the United States.
const City kCities[] = {
    // DE
    {"Berlin", "DE", 52.5200, 13.4050},
    {"Hamburg", "DE", 53.5511, 9.9937},
    {"Munich", "DE", 48.1372, 11.5756},
    {"Cologne", "DE", 50.9375, 6.9603},
    {"Frankfurt", "DE", 50.1109, 8.6821},
    {"Stuttgart", "DE", 48.7758, 9.1829},
    {"Leipzig", "DE", 51.3397, 12.3731},
    {"Dresden", "DE", 51.0504, 13.7373},
    {"Nuremberg", "DE", 49.4521, 11.0767},
    {"Freiburg", "DE", 47.9990, 7.8421},
    // AT
    {"Vienna", "AT", 48.2082, 16.3738},
    {"Graz", "AT", 47.0707, 15.4395},
    {"Linz", "AT", 48.3069, 14.2858},
    {"Salzburg", "AT", 47.8095, 13.0550},
    {"Innsbruck", "AT", 47.2692, 11.4041},
    {"Klagenfurt", "AT", 46.6365, 14.3122},
    {"Bregenz", "AT", 47.5031, 9.7471},
    // CH
    {"Bern", "CH", 46.9480, 7.4474},
    {"Zurich", "CH", 47.3769, 8.5417},
    {"Geneva", "CH", 46.2044, 6.1432},
    {"Basel", "CH", 47.5596, 7.5886},
    {"Lausanne", "CH", 46.5197, 6.6323},
    {"Lucerne", "CH", 47.0502, 8.3093},
    {"St. Gallen", "CH", 47.4245, 9.3767},
    {"Lugano", "CH", 46.0037, 8.9511},
    // FR
    {"Paris", "FR", 48.8566, 2.3522},
    {"Marseille", "FR", 43.2965, 5.3698},
    {"Lyon", "FR", 45.7640, 4.8357},
    {"Toulouse", "FR", 43.6047, 1.4442},
    {"Nice", "FR", 43.7102, 7.2620},
    {"Strasbourg", "FR", 48.5734, 7.7521},
    {"Lille", "FR", 50.6292, 3.0573},
    {"Bordeaux", "FR", 44.8378, -0.5792},
    {"Nantes", "FR", 47.2184, -1.5536},
    // IT
    {"Rome", "IT", 41.9028, 12.4964},
    {"Milan", "IT", 45.4642, 9.1900},
    {"Naples", "IT", 40.8518, 14.2681},
    {"Turin", "IT", 45.0703, 7.6869},
    {"Florence", "IT", 43.7696, 11.2558},
    {"Bologna", "IT", 44.4949, 11.3426},
    {"Venice", "IT", 45.4408, 12.3155},
    {"Palermo", "IT", 38.1157, 13.3615},
    {"Bolzano", "IT", 46.4983, 11.3548},
    // ES
    {"Madrid", "ES", 40.4168, -3.7038},
    {"Barcelona", "ES", 41.3874, 2.1686},
    {"Valencia", "ES", 39.4699, -0.3763},
    {"Seville", "ES", 37.3891, -5.9845},
    {"Bilbao", "ES", 43.2630, -2.9350},
    {"Zaragoza", "ES", 41.6488, -0.8891},
    {"Malaga", "ES", 36.7213, -4.4214},
    // PT
    {"Lisbon", "PT", 38.7223, -9.1393},
    {"Porto", "PT", 41.1579, -8.6291},
    {"Coimbra", "PT", 40.2033, -8.4103},
    {"Faro", "PT", 37.0194, -7.9304},
    // NL
    {"Amsterdam", "NL", 52.3676, 4.9041},
    {"Rotterdam", "NL", 51.9244, 4.4777},
    {"The Hague", "NL", 52.0705, 4.3007},
    {"Utrecht", "NL", 52.0907, 5.1214},
    {"Eindhoven", "NL", 51.4416, 5.4697},
    {"Groningen", "NL", 53.2194, 6.5665},
    // BE
    {"Brussels", "BE", 50.8503, 4.3517},
    {"Antwerp", "BE", 51.2194, 4.4025},
    {"Ghent", "BE", 51.0543, 3.7174},
    {"Liege", "BE", 50.6326, 5.5797},
    {"Charleroi", "BE", 50.4108, 4.4446},
    // LU
    {"Luxembourg", "LU", 49.6116, 6.1319},
    {"Esch-sur-Alzette", "LU", 49.4958, 5.9806},
    // DK
    {"Copenhagen", "DK", 55.6761, 12.5683},
    {"Aarhus", "DK", 56.1629, 10.2039},
    {"Odense", "DK", 55.4038, 10.4024},
    {"Aalborg", "DK", 57.0488, 9.9217},
    // SE
    {"Stockholm", "SE", 59.3293, 18.0686},
    {"Gothenburg", "SE", 57.7089, 11.9746},
    {"Malmo", "SE", 55.6050, 13.0038},
    {"Uppsala", "SE", 59.8586, 17.6389},
    // NO
    {"Oslo", "NO", 59.9139, 10.7522},
    {"Bergen", "NO", 60.3913, 5.3221},
    {"Trondheim", "NO", 63.4305, 10.3951},
    {"Stavanger", "NO", 58.9700, 5.7331},
    // FI
    {"Helsinki", "FI", 60.1699, 24.9384},
    {"Tampere", "FI", 61.4978, 23.7610},
    {"Turku", "FI", 60.4518, 22.2666},
    {"Oulu", "FI", 65.0121, 25.4651},
    // PL
    {"Warsaw", "PL", 52.2297, 21.0122},
    {"Krakow", "PL", 50.0647, 19.9450},
    {"Lodz", "PL", 51.7592, 19.4560},
    {"Wroclaw", "PL", 51.1079, 17.0385},
    {"Poznan", "PL", 52.4064, 16.9252},
    {"Gdansk", "PL", 54.3520, 18.6466},
    {"Szczecin", "PL", 53.4285, 14.5528},
    // CZ
    {"Prague", "CZ", 50.0755, 14.4378},
    {"Brno", "CZ", 49.1951, 16.6068},
    {"Ostrava", "CZ", 49.8209, 18.2625},
    {"Plzen", "CZ", 49.7384, 13.3736},
    // SK
    {"Bratislava", "SK", 48.1486, 17.1077},
    {"Kosice", "SK", 48.7164, 21.2611},
    {"Zilina", "SK", 49.2231, 18.7394},
    {"Banska Bystrica", "SK", 48.7363, 19.1462},
    // HU
    {"Budapest", "HU", 47.4979, 19.0402},
    {"Debrecen", "HU", 47.5316, 21.6273},
    {"Szeged", "HU", 46.2530, 20.1414},
    {"Gyor", "HU", 47.6875, 17.6504},
    {"Pecs", "HU", 46.0727, 18.2323},
    // SI
    {"Ljubljana", "SI", 46.0569, 14.5058},
    {"Maribor", "SI", 46.5547, 15.6459},
    {"Koper", "SI", 45.5481, 13.7302},
    // HR
    {"Zagreb", "HR", 45.8150, 15.9819},
    {"Split", "HR", 43.5081, 16.4402},
    {"Rijeka", "HR", 45.3271, 14.4422},
    {"Osijek", "HR", 45.5550, 18.6955},
    // GB
    {"London", "GB", 51.5072, -0.1276},
    {"Birmingham", "GB", 52.4862, -1.8904},
    {"Manchester", "GB", 53.4808, -2.2426},
    {"Leeds", "GB", 53.8008, -1.5491},
    {"Glasgow", "GB", 55.8642, -4.2518},
    {"Edinburgh", "GB", 55.9533, -3.1883},
    {"Cardiff", "GB", 51.4816, -3.1791},
    {"Belfast", "GB", 54.5973, -5.9301},
    // IE
    {"Dublin", "IE", 53.3498, -6.2603},
    {"Cork", "IE", 51.8985, -8.4756},
    {"Galway", "IE", 53.2707, -9.0568},
    {"Limerick", "IE", 52.6638, -8.6267},
    // GR
    {"Athens", "GR", 37.9838, 23.7275},
    {"Thessaloniki", "GR", 40.6401, 22.9444},
    {"Patras", "GR", 38.2466, 21.7346},
    {"Heraklion", "GR", 35.3387, 25.1442},
    // RO
    {"Bucharest", "RO", 44.4268, 26.1025},
    {"Cluj-Napoca", "RO", 46.7712, 23.6236},
    {"Timisoara", "RO", 45.7489, 21.2087},
    {"Iasi", "RO", 47.1585, 27.6014},
    {"Constanta", "RO", 44.1598, 28.6348},
    // BG
    {"Sofia", "BG", 42.6977, 23.3219},
    {"Plovdiv", "BG", 42.1354, 24.7453},
    {"Varna", "BG", 43.2141, 27.9147},
    {"Burgas", "BG", 42.5048, 27.4626},
    // EE
    {"Tallinn", "EE", 59.4370, 24.7536},
    {"Tartu", "EE", 58.3780, 26.7290},
    {"Parnu", "EE", 58.3859, 24.4971},
    // LV
    {"Riga", "LV", 56.9496, 24.1052},
    {"Daugavpils", "LV", 55.8747, 26.5362},
    {"Liepaja", "LV", 56.5047, 21.0108},
    // LT
    {"Vilnius", "LT", 54.6872, 25.2797},
    {"Kaunas", "LT", 54.8985, 23.9036},
    {"Klaipeda", "LT", 55.7033, 21.1443},
    // LI
    {"Vaduz", "LI", 47.1410, 9.5209},
    // RS
    {"Belgrade", "RS", 44.7866, 20.4489},
    {"Novi Sad", "RS", 45.2671, 19.8335},
    {"Nis", "RS", 43.3209, 21.8958},
    // US
    {"New York", "US", 40.7128, -74.0060},
    {"San Francisco", "US", 37.7749, -122.4194},
};

// Every condition group of the service, so a drive sees them all.
const int kCodes[] = {800, 801, 802, 803, 804, 500, 501, 502, 300, 211, 600, 701};

using Status = QHttpServerResponder::StatusCode;

// Turns degrees into the radians std::cos expects.
constexpr double kPi = 3.14159265358979323846;

QString number(double v) { return QString::number(v, 'f', 2); }

}  // namespace

// Creates no server; server_ stays null until listen, which setRefusing checks for.
WeatherStandin::WeatherStandin(QObject* parent) : QObject(parent) {}

WeatherStandin::~WeatherStandin() {
  // Lets go of the unanswered responders while the server they came from still exists.
  stalled_.clear();
  server_.reset();
}

// Each call builds a new server, which replaces an earlier one together with its routes.
bool WeatherStandin::listen(quint16 port) {
  server_ = std::make_unique<QHttpServer>();
  // The placeholder stands for a single path segment, so "/data/2.5/forecast" also reaches handle
  // and is logged there before its 404. The segment itself is ignored because handle takes the
  // whole path from the URL.
  server_->route(
      "/data/2.5/<arg>", [this](const QString&, const QHttpServerRequest& request, QHttpServerResponder&& responder) {
        // The responder is moved on: from here handle has to answer with it or store it.
        handle(request.url().path(), QUrlQuery(request.url()), request.value("Content-Type"), std::move(responder));
      });
  // Where the Redirect failure sends a client. It shares handle, so the followed request is logged
  // as a second one and may meet the next script.
  server_->route("/moved/data/2.5/<arg>", [this](const QString&, const QHttpServerRequest& request,
                                                 QHttpServerResponder&& responder) {
    handle(request.url().path(), QUrlQuery(request.url()), request.value("Content-Type"), std::move(responder));
  });
  // Yields the port really bound, also when 0 asked for a free one, and 0 on failure.
  port_ = server_->listen(QHostAddress(QHostAddress::LocalHost), port);
  return port_ != 0;
}

// Ends without a slash, as handle appends a path that begins with one.
QString WeatherStandin::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }

void WeatherStandin::setReplies(std::vector<Reply> replies) {
  replies_ = std::move(replies);
  // A new list starts at its first reply. An empty list brings back the derived weather.
  next_ = 0;
}

// Failures play strictly in the order added: two ServerError and then one Stall fail three
// requests in a row. An entry with a count of 0 or less is not used up, so nothing behind it gets
// a turn.
void WeatherStandin::script(Failure failure, int count) { scripts_.push_back({failure, count}); }

// Makes new connections fail while the server object and its routes stay. It does nothing before
// listen. Closing a QTcpServer ends only the listening; connections already accepted are not
// closed by it.
void WeatherStandin::setRefusing(bool refusing) {
  if (!server_) return;
  for (QTcpServer* s : server_->servers()) {
    // Listening resumes on port_, so an address handed out earlier stays right. The isListening
    // test skips sockets that were not closed, as a second listen on them would fail.
    if (refusing)
      s->close();
    else if (!s->isListening())
      s->listen(QHostAddress(QHostAddress::LocalHost), port_);
  }
}

// Only the front entry is considered. failure is left unwritten when the result is false.
bool WeatherStandin::take(Failure& failure) {
  if (scripts_.empty()) return false;
  Script& s = scripts_.front();
  failure = s.failure;
  // The reference s is dead after pop_front, which is why its failure is copied out first.
  if (s.count > 0 && --s.count == 0) scripts_.pop_front();
  return true;
}

// Takes the name and country from the nearest table city, and the condition and temperature from
// the small grid cell the point lies in. Moving a little can thus change the weather while the
// city stays.
WeatherStandin::Reply WeatherStandin::derived(double latitude, double longitude) {
  const City* best = &kCities[0];
  double bestD = 1e300;
  for (const City& c : kCities) {
    // A squared distance in degrees, enough for comparing. Degrees of longitude shrink towards the
    // poles, so they are scaled by the cosine of the latitude: at 60 degrees north one of them
    // counts half a degree of latitude.
    const double d = std::pow(c.lat - latitude, 2) + std::pow((c.lon - longitude) * std::cos(latitude * kPi / 180), 2);
    // Strictly less, so on a tie the city listed first is kept.
    if (d < bestD) {
      bestD = d;
      best = &c;
    }
  }
  // A cell of about a kilometre shares its weather.
  const long cell = std::lround(std::floor(latitude * 100) * 7 + std::floor(longitude * 100) * 13);
  // The cell number was built with floor, which keeps cells equally wide across zero: -0.005 falls
  // into cell -1 instead of sharing cell 0. For 48.775, 9.185 it is 4877 * 7 + 918 * 13 = 46073.
  const std::size_t n = sizeof(kCodes) / sizeof(kCodes[0]);
  Reply r;
  r.city = QString::fromLatin1(best->name);
  r.country = QString::fromLatin1(best->country);
  // Cells in the south or west can be negative, and % keeps the sign, so n is added before a
  // second %: -5 becomes 7 with 12 codes. The casts to long keep this signed. Cell 46073 leaves 5
  // and picks code 500.
  r.code =
      kCodes[static_cast<std::size_t>(((cell % static_cast<long>(n)) + static_cast<long>(n)) % static_cast<long>(n))];
  // Falls with the distance from the equator, plus 0 to 4 degrees by cell. Doubling, rounding and
  // halving gives steps of half a degree: at 48.775 with cell 46073 the sum is 10.93 + 1.0 =
  // 11.93, which becomes 12.0.
  r.temperatureMax =
      std::round((28.0 - 0.35 * std::fabs(latitude) + static_cast<double>(((cell % 9) + 9) % 9) * 0.5) * 2) / 2;
  // Stays on the half-degree steps: a maximum of 12.0 gives 9.5.
  r.temperature = r.temperatureMax - 2.5;
  return r;
}

// Echoes the coordinates it is given, not those of the named city. Apart from the values filled in
// the text is fixed, times included, so equal input gives equal bytes.
QByteArray WeatherStandin::replyXml(const Reply& reply, double latitude, double longitude) {
  // Longitude is written before latitude, and the arguments below follow that order. The bare "%"
  // of the humidity unit has no digit behind it and is left alone. City and country are escaped,
  // so "A & B" stays well-formed XML. The minimum is the temperature less 3, so 9.5 yields "6.50".
  // The code is a number and goes in with a call of its own, which fills the remaining %8.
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

// Takes over the responder and either writes one answer or keeps it for a Stall. The order of the
// checks decides what a client sees when several things are wrong at once.
void WeatherStandin::handle(const QString& path, const QUrlQuery& query, const QByteArray& contentType,
                            QHttpServerResponder&& responder) {
  // Logged before any check, so refused, failed and stalled requests appear too.
  log_.push_back({path, query, contentType});
  const QByteArray xmlType = QByteArrayLiteral("application/xml; charset=utf-8");
  // The routes let any last segment through, so the full paths are compared here. An unknown one
  // returns before take and spends no script.
  const bool known = path == QLatin1String("/data/2.5/weather") || path == QLatin1String("/moved/data/2.5/weather");
  if (!known) {
    responder.write(QByteArrayLiteral("<error>not found</error>"), xmlType, Status::NotFound);
    return;
  }
  Failure failure;
  // Comes before the key check, so a scripted failure also meets requests without a valid key.
  if (take(failure)) {
    switch (failure) {
      case Failure::Unauthorized:
        responder.write(QByteArrayLiteral("<error>Invalid API key</error>"), xmlType, Status::Unauthorized);
        return;
      case Failure::ServerError:
        responder.write(QByteArrayLiteral("internal error"), "text/plain", Status::InternalServerError);
        return;
      // Sent with status 200, yet the unclosed p and br make it fail as XML.
      case Failure::NotXml:
        responder.write(QByteArrayLiteral("<html><body><p>Maintenance<br></body></html>"), "text/html", Status::Ok);
        return;
      // Well-formed XML that lacks the weather elements, so parsing succeeds and only the content
      // is wrong.
      case Failure::ForeignXml:
        responder.write(QByteArrayLiteral("<feed><entry>news</entry></feed>"), xmlType, Status::Ok);
        return;
      case Failure::Redirect: {
        // "/data/2.5/weather" turns into "/moved/data/2.5/weather" on the same host. The query
        // goes along, since the second request has to pass the same key and parameter checks.
        QUrl target(baseUrl() + QStringLiteral("/moved") + path);
        target.setQuery(query);
        responder.write({{QByteArrayLiteral("Location"), target.toEncoded()}}, Status::Found);
        return;
      }
      case Failure::Stall:
        // Moved into stalled_ so that it outlives this call; nothing is written to it, and the
        // destructor lets it go.
        stalled_.push_back(std::make_unique<QHttpServerResponder>(std::move(responder)));
        return;
    }
  }
  // Decoded fully, so a key with percent-encoded characters compares equal to key_.
  const QString appId = query.queryItemValue(QStringLiteral("APPID"), QUrl::FullyDecoded);
  // With no key_ set, any key that is not empty will do.
  if (appId.isEmpty() || (!key_.isEmpty() && appId != key_)) {
    responder.write(QByteArrayLiteral("<error>Invalid API key</error>"), xmlType, Status::Unauthorized);
    return;
  }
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
    // The last reply repeats once the list is used up: three replies are served as 0, 1, 2, 2 and
    // so on. The subtraction relies on the empty case being handled above. Only requests that
    // passed the checks get here and move next_ on.
    reply = replies_[std::min(next_, replies_.size() - 1)];
    ++next_;
  }
  responder.write(replyXml(reply, lat, lon), xmlType, Status::Ok);
}

}  // namespace standin
