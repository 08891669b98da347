#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

// A recorded drive as NMEA sentences (RMC and GGA, one pair a second), for replaying through a
// position source in simulation mode.
namespace device::geodrive {

// Seconds in one cycle of the drive: pulling away, driving at town speed, slowing down and
// standing still at the lights.
constexpr int kCycleSeconds = 300;

// Where a recorded drive starts and the heading it sets off on, in degrees.
struct Route {
  const char* name;
  double latitude, longitude, heading;
};

// The recorded drives that come with the simulator, the default first: "munich" (the default),
// "vienna" and "zurich". Each stays inside its country for an hour of cycles.
const std::vector<Route>& routes();
// The route of that name (any letter case), or nullptr.
const Route* findRoute(const QString& name);

// cycles back-to-back cycles of the default drive, continuous in time and position.
QByteArray recordedDrive(int cycles = 1);
// The same on route.
QByteArray recordedDrive(const Route& route, int cycles);
// A phone standing still at latitude, longitude (degrees) for seconds, one fix a second.
QByteArray standingAt(double latitude, double longitude, int seconds);
// The speed in m/s at second t of a cycle.
double cycleSpeed(int t);

// A position in degrees.
struct Fix {
  double latitude, longitude;
};
// The first position fix of NMEA text: an RMC sentence with a right checksum, status A and a
// latitude and longitude in range; nullopt when there is none among its first lines lines.
std::optional<Fix> firstFix(const QByteArray& nmea, int lines = 10000);
// "LAT,LON" in decimal degrees, such as "48.2082,16.3738"; nullopt when the text is not that or
// lies out of range.
std::optional<Fix> parseLatLon(const QString& text);

// The largest recorded-drive file the simulator reads.
constexpr qint64 kMaxRecordingBytes = qint64(64) << 20;

}  // namespace device::geodrive
