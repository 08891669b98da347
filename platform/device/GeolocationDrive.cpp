/*
 * Computes drives as NMEA text and reads positions back out of such text or a "LAT,LON" string.
 * Both the drives and the standing phone come from track(), which steps a position forward one
 * second at a time with a speed function and writes an RMC and a GGA sentence for each step. The
 * start time is fixed and nothing is random, so the same arguments give the same text. firstFix()
 * undoes the format that angle() and sentence() write.
 */
#include "device/GeolocationDrive.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>
#include <cmath>

namespace device::geodrive {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kEarthRadius = 6371000.0;
constexpr double kKnotsPerMs = 1.0 / 0.514444;

// The XOR of a sentence's characters between '$' and '*'.
unsigned char checksum(const QByteArray& body) {
  unsigned char sum = 0;
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  return sum;
}

// The checksum is padded to two digits: a sum of 7 is written as "07".
QByteArray sentence(const QByteArray& body) {
  return '$' + body + '*' + QByteArray::number(checksum(body), 16).toUpper().rightJustified(2, '0') + "\r\n";
}

// Degrees and minutes run together, with minutes padded to seven characters: 48.1372 with two
// degree digits is 48 and 8.2320 minutes, giving "4808.2320". The sign is dropped here, so the
// caller adds the hemisphere letter.
QByteArray angle(double deg, int degreeDigits) {
  const double a = std::fabs(deg);
  const int d = static_cast<int>(a);
  const double m = (a - d) * 60.0;
  return QByteArray::number(d).rightJustified(degreeDigits, '0') + QByteArray::number(m, 'f', 4).rightJustified(7, '0');
}

// seconds of fixes from (lat, lon) at speed(s), turning gently while moving.
template <typename Speed>
QByteArray track(double lat, double lon, double heading, int seconds, Speed speed) {
  QByteArray out;
  const QDateTime start(QDate(2024, 6, 1), QTime(8, 0, 0), QTimeZone::utc());
  for (int s = 0; s < seconds; ++s) {
    const double v = speed(s);
    // The heading holds still below walking pace, so a standing phone does not rotate. Adding 360
    // before fmod keeps the result from 0 up to 360 when a left turn passes north.
    if (v > 0.5) heading = std::fmod(heading + 0.4 * std::sin(s / 25.0) + 360.0, 360.0);
    const double rad = heading * kPi / 180.0;
    // One step is one second, so v is also the distance in metres; 14 m/s due north adds about
    // 0.000126 degrees. For longitude the circle shrinks with the cosine of the latitude.
    lat += v * std::cos(rad) / kEarthRadius * 180.0 / kPi;
    lon += v * std::sin(rad) / (kEarthRadius * std::cos(lat * kPi / 180.0)) * 180.0 / kPi;

    const QDateTime t = start.addSecs(s);
    const QByteArray time = t.time().toString(QStringLiteral("HHmmss")).toLatin1() + ".00";
    const QByteArray date = t.date().toString(QStringLiteral("ddMMyy")).toLatin1();
    const QByteArray la = angle(lat, 2) + (lat >= 0 ? ",N" : ",S");
    const QByteArray lo = angle(lon, 3) + (lon >= 0 ? ",E" : ",W");
    out += sentence("GPRMC," + time + ",A," + la + ',' + lo + ',' + QByteArray::number(v * kKnotsPerMs, 'f', 2) + ',' +
                    QByteArray::number(heading, 'f', 1) + ',' + date + ",,,A");
    out += sentence("GPGGA," + time + ',' + la + ',' + lo + ",1,08,0.9,519.0,M,47.0,M,,");
  }
  return out;
}

}  // namespace

double cycleSpeed(int t) {
  // Wraps t so that cycles join up: second 330 is second 30 of the next cycle. Each cycle starts
  // and ends at 0 m/s, and t = 10 and t = 195 both give 7 m/s.
  t %= kCycleSeconds;
  if (t < 20) return 14.0 * t / 20.0;                  // pulling away to about 50 km/h
  if (t < 180) return 14.0 + 1.5 * std::sin(t / 9.0);  // town traffic
  if (t < 210) return 14.0 * (210 - t) / 30.0;         // slowing down
  return 0.0;                                          // standing still
}

const std::vector<Route>& routes() {
  // The first entry is the one recordedDrive(int) uses. The list lives until the program ends, so
  // pointers from findRoute() stay valid.
  static const std::vector<Route> list = {
      {"munich", 48.1372, 11.5756, 60.0},
      // South out of the city towards Baden, away from the borders to the east.
      {"vienna", 48.2082, 16.3738, 200.0},
      // South along the lake towards Zug, away from the German border to the north.
      {"zurich", 47.3769, 8.5417, 170.0},
  };
  return list;
}

const Route* findRoute(const QString& name) {
  for (const Route& r : routes())
    if (name.compare(QLatin1String(r.name), Qt::CaseInsensitive) == 0) return &r;
  return nullptr;
}

QByteArray recordedDrive(int cycles) { return recordedDrive(routes().front(), cycles); }

QByteArray standingAt(double latitude, double longitude, int seconds) {
  return track(latitude, longitude, 0, seconds, [](int) { return 0.0; });
}

QByteArray recordedDrive(const Route& route, int cycles) {
  return track(route.latitude, route.longitude, route.heading, cycles * kCycleSeconds, cycleSpeed);
}

std::optional<Fix> firstFix(const QByteArray& nmea, int lines) {
  qsizetype at = 0;
  for (int n = 0; n < lines && at < nmea.size(); ++n) {
    qsizetype end = nmea.indexOf('\n', at);
    if (end < 0) end = nmea.size();
    const QByteArray line = nmea.mid(at, end - at).trimmed();
    at = end + 1;
    const qsizetype star = line.lastIndexOf('*');
    // Characters 1 and 2 name the talker and are ignored, so "$GNRMC" counts as well as "$GPRMC".
    if (!line.startsWith('$') || star < 7 || line.mid(3, 3) != "RMC") continue;
    bool ok = false;
    // A checksum that is not hexadecimal parses as 0, which a real sum can equal, so ok is tested
    // as well.
    if (line.mid(star + 1).toUInt(&ok, 16) != checksum(line.mid(1, star - 1)) || !ok) continue;
    const QList<QByteArray> f = line.left(star).split(',');
    if (f.size() < 7 || f[2] != "A") continue;
    // Splits the field at degreeDigits: "4808.2320" with "N" and 2 gives 48 + 8.2320 / 60 =
    // 48.1372. An empty field or an unknown hemisphere letter gives nullopt.
    const auto degrees = [](const QByteArray& v, const QByteArray& hemi, int degreeDigits) -> std::optional<double> {
      bool dOk = false, mOk = false;
      const double d = v.left(degreeDigits).toDouble(&dOk), m = v.mid(degreeDigits).toDouble(&mOk);
      if (!dOk || !mOk || v.size() <= degreeDigits || m < 0 || m >= 60) return std::nullopt;
      const double a = d + m / 60.0;
      if (hemi == "S" || hemi == "W") return -a;
      if (hemi == "N" || hemi == "E") return a;
      return std::nullopt;
    };
    const auto lat = degrees(f[3], f[4], 2), lon = degrees(f[5], f[6], 3);
    if (!lat || !lon || std::fabs(*lat) > 90 || std::fabs(*lon) > 180) continue;
    return Fix{*lat, *lon};
  }
  return std::nullopt;
}

std::optional<Fix> parseLatLon(const QString& text) {
  static const QRegularExpression form(
      QStringLiteral("^\\s*([-+]?\\d{1,3}(?:\\.\\d{1,12})?)\\s*,\\s*([-+]?\\d{1,3}(?:\\.\\d{1,12})?)\\s*$"));
  const QRegularExpressionMatch m = form.match(text);
  if (!m.hasMatch()) return std::nullopt;
  const double lat = m.captured(1).toDouble(), lon = m.captured(2).toDouble();
  // The pattern admits up to three digits for both numbers, so "95,10" matches it and is turned
  // down only here.
  if (std::fabs(lat) > 90 || std::fabs(lon) > 180) return std::nullopt;
  return Fix{lat, lon};
}

}  // namespace device::geodrive
