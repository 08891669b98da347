/*
 * Computes a drive second by second and writes it as NMEA text. recordedDrive() takes each
 * second's speed from cycleSpeed() and moves the position along the heading, then formats the
 * result with angle() and sentence(). Nothing random enters, so the same cycle count gives the
 * same bytes.
 */
#include "device/GeolocationDrive.h"

#include <QDateTime>
#include <QTimeZone>
#include <cmath>

namespace device::geodrive {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kEarthRadius = 6371000.0;
constexpr double kKnotsPerMs = 1.0 / 0.514444;

// The checksum is the XOR of the characters between $ and *, as two upper-case hex digits: a sum
// of 10 becomes 0A.
QByteArray sentence(const QByteArray& body) {
  unsigned char sum = 0;
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  return '$' + body + '*' + QByteArray::number(sum, 16).toUpper().rightJustified(2, '0') + "\r\n";
}

// Writes degrees and minutes run together and drops the sign, which the caller turns into a
// letter: 48.1372 with two degree digits gives 4808.2320.
QByteArray angle(double deg, int degreeDigits) {
  const double a = std::fabs(deg);
  const int d = static_cast<int>(a);
  const double m = (a - d) * 60.0;
  return QByteArray::number(d).rightJustified(degreeDigits, '0') + QByteArray::number(m, 'f', 4).rightJustified(7, '0');
}

}  // namespace

double cycleSpeed(int t) {
  t %= kCycleSeconds;
  if (t < 20) return 14.0 * t / 20.0;                  // pulling away to about 50 km/h
  if (t < 180) return 14.0 + 1.5 * std::sin(t / 9.0);  // town traffic
  if (t < 210) return 14.0 * (210 - t) / 30.0;         // slowing down
  return 0.0;                                          // standing still
}

QByteArray recordedDrive(int cycles) {
  QByteArray out;
  double lat = 48.1372, lon = 11.5756, heading = 60.0;
  const QDateTime start(QDate(2024, 6, 1), QTime(8, 0, 0), QTimeZone::utc());
  for (int s = 0; s < cycles * kCycleSeconds; ++s) {
    const double v = cycleSpeed(s);
    // The heading holds while nearly stopped. Adding 360 before fmod keeps it from going negative.
    if (v > 0.5) heading = std::fmod(heading + 0.4 * std::sin(s / 25.0) + 360.0, 360.0);
    const double rad = heading * kPi / 180.0;
    lat += v * std::cos(rad) / kEarthRadius * 180.0 / kPi;
    // A degree of longitude shrinks with the cosine of the latitude, hence the extra divisor.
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

}  // namespace device::geodrive
