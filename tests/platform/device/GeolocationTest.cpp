/*
 * Checks the Qt-backed geolocation kit, the generated NMEA drives it can replay, and the service
 * registry that hands out a kit. Short tracks built by fastTrack() are replayed in real time
 * through an event loop, with waitFor() bounding the wait. The drives are checked as text, for
 * count and checksum, and again through Qt's own parser, so that speeds and places are compared
 * after the full way through the NMEA format.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QEventLoop>
#include <QGeoPositionInfo>
#include <QGeoPositionInfoSource>
#include <QNmeaPositionInfoSource>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "device/Geolocation.h"
#include "device/GeolocationDrive.h"
#include "device/GeolocationFake.h"
#include "device/Services.h"

namespace {

using device::GeolocationEvent;
using device::GeolocationFix;

// Runs the event loop until the condition holds or the limit passes. The condition is asked once
// more at the end, so one met in the last round still counts.
bool waitFor(const std::function<bool()>& done, int ms = 5000) {
  QEventLoop loop;
  QTimer limit;
  limit.setSingleShot(true);
  limit.start(ms);
  while (!done() && limit.isActive()) loop.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
  return done();
}

// NMEA sentences n hundredths of a second apart, at 10 knots heading north.
QByteArray fastTrack(int count) {
  QByteArray out;
  for (int i = 0; i < count; ++i) {
    // The time stamp grows by 2 hundredths a sentence: 080000.00, .02, .04. Two digits are enough
    // up to a count of 50, where the last is .98.
    const QByteArray body = "GPRMC,080000." + QByteArray::number(i * 2).rightJustified(2, '0') +
                            ",A,4808.2320,N,01134.5360,E,10.00,90.0,010624,,,A";
    unsigned char sum = 0;
    // The NMEA checksum is the XOR of the characters between '$' and '*', written as two hex
    // digits; a parser drops a sentence whose checksum doesn't match.
    for (char c : body) sum ^= static_cast<unsigned char>(c);
    out += '$' + body + '*' + QByteArray::number(sum, 16).toUpper().rightJustified(2, '0') + "\r\n";
  }
  return out;
}

TEST(QtGeolocation, ReplaysNmeaAsFixesInMetresPerSecond) {
  // A fix goes out when the next time stamp arrives, so six sentences give five fixes.
  auto kit = device::QtGeolocationKit::nmeaReplay(fastTrack(6));
  ASSERT_TRUE(kit->isSupported());
  auto source = kit->create();
  ASSERT_TRUE(source);
  EXPECT_FALSE(source->accessDenied());
  std::vector<GeolocationFix> fixes;
  source->addEventListener(device::Geolocation::UPDATE, nullptr, "t",
                           [&](core::Event& e) { fixes.push_back(static_cast<GeolocationEvent&>(e).fix); });
  source->setRequestedUpdateInterval(0);
  ASSERT_TRUE(waitFor([&] { return fixes.size() >= 5; }));
  // NMEA writes degrees and minutes together: 4808.2320 is 48 degrees and 8.232 minutes, so 48 +
  // 8.232 / 60 = 48.1372.
  EXPECT_NEAR(fixes[0].latitude, 48 + 8.232 / 60, 1e-9);
  EXPECT_NEAR(fixes[0].longitude, 11 + 34.536 / 60, 1e-9);
  // The track says 10 knots and a fix is in metres per second: 10 * 0.514444 = 5.144.
  EXPECT_NEAR(fixes[0].speed, 10 * 0.514444, 1e-3);
  EXPECT_NEAR(fixes[0].heading, 90, 1e-9);
  EXPECT_FALSE(std::isnan(fixes[0].timestamp));
}

TEST(QtGeolocation, DroppingTheSourceInsideItsOwnFixIsSafe) {
  auto kit = device::QtGeolocationKit::nmeaReplay(fastTrack(6));
  auto dropped = kit->create();
  auto witness = kit->create();  // replays the same track alongside
  int droppedFixes = 0, witnessFixes = 0;
  dropped->addEventListener(device::Geolocation::UPDATE, nullptr, "t", [&](core::Event&) {
    ++droppedFixes;
    // Destroys the source while it is still dispatching this very event, so the dispatch has to
    // survive the loss of its object.
    dropped.reset();
  });
  witness->addEventListener(device::Geolocation::UPDATE, nullptr, "t", [&](core::Event&) { ++witnessFixes; });
  dropped->setRequestedUpdateInterval(0);
  witness->setRequestedUpdateInterval(0);
  // Five fixes at the witness mean that the dropped source would have had time for more than its
  // one.
  ASSERT_TRUE(waitFor([&] { return witnessFixes >= 5; }));
  EXPECT_EQ(droppedFixes, 1);
}

TEST(QtGeolocation, AKitWithoutSourcesIsUnsupported) {
  // A factory that yields null makes create() yield null as well, not a wrapper around nothing.
  device::QtGeolocationKit none([]() -> QGeoPositionInfoSource* { return nullptr; });
  EXPECT_EQ(none.create(), nullptr);
  // This factory could make a source, but the false beside it marks the kit as unsupported, and
  // create() must then give null all the same.
  device::QtGeolocationKit off([] { return new QNmeaPositionInfoSource(QNmeaPositionInfoSource::RealTimeMode); },
                               false);
  EXPECT_FALSE(off.isSupported());
  EXPECT_EQ(off.create(), nullptr);
}

TEST(GeolocationDrive, MovesSlowsAndStandsStill) {
  using device::geodrive::cycleSpeed;
  EXPECT_EQ(cycleSpeed(0), 0);
  // Speeds are in metres per second: 12 is about 43 km/h.
  EXPECT_GT(cycleSpeed(100), 12);               // town speed, about 50 km/h
  EXPECT_LT(cycleSpeed(200), cycleSpeed(185));  // slowing
  EXPECT_EQ(cycleSpeed(250), 0);                // standing still
  // The speed depends on the place within the cycle only, so a second lap repeats the first.
  EXPECT_EQ(cycleSpeed(device::geodrive::kCycleSeconds + 100), cycleSpeed(100));

  const QByteArray drive = device::geodrive::recordedDrive(2);
  const QList<QByteArray> lines = drive.split('\n');
  // The text ends in a line feed, so split() adds one empty piece, taken off here. Two cycles with
  // two sentences a second give 2 * 2 * kCycleSeconds.
  EXPECT_EQ(lines.size() - 1, 2 * 2 * device::geodrive::kCycleSeconds);  // RMC and GGA every second
  for (const QByteArray& raw : lines) {
    const QByteArray line = raw.trimmed();
    if (line.isEmpty()) continue;
    ASSERT_TRUE(line.startsWith('$')) << line.toStdString();
    const int star = line.indexOf('*');
    ASSERT_GT(star, 0);
    unsigned char sum = 0;
    // From after the '$' up to before the '*', the same span the checksum is defined over.
    for (char c : line.mid(1, star - 1)) sum ^= static_cast<unsigned char>(c);
    ASSERT_EQ(line.mid(star + 1).toUInt(nullptr, 16), sum) << line.toStdString();
  }
}

// Qt's NMEA parser, reached sentence by sentence.
class NmeaParser : public QNmeaPositionInfoSource {
 public:
  NmeaParser() : QNmeaPositionInfoSource(QNmeaPositionInfoSource::RealTimeMode) {}
  // The parsing method is protected in Qt, hence the subclass. True only if the sentence was
  // understood and also carries a valid fix.
  bool read(const QByteArray& line, QGeoPositionInfo& info) {
    bool hasFix = false;
    return parsePosInfoFromNmeaData(line.constData(), static_cast<int>(line.size()), &info, &hasFix) && hasFix;
  }
};

TEST(GeolocationDrive, QtReadsEveryPositionOfTheDrive) {
  NmeaParser parser;
  std::vector<double> speeds;
  double lat = 0;
  for (const QByteArray& line : device::geodrive::recordedDrive(1).split('\n')) {
    if (!line.startsWith("$GPRMC")) continue;
    QGeoPositionInfo info;
    // split() took the line feed away; it is put back so that the parser gets a whole sentence.
    ASSERT_TRUE(parser.read(line + '\n', info)) << line.toStdString();
    ASSERT_TRUE(info.hasAttribute(QGeoPositionInfo::GroundSpeed));
    speeds.push_back(info.attribute(QGeoPositionInfo::GroundSpeed));
    // Keeps the latitude of the first fix; 0 stands for none seen yet, which works because the
    // route lies near 48 degrees.
    if (lat == 0) lat = info.coordinate().latitude();
  }
  ASSERT_EQ(speeds.size(), static_cast<std::size_t>(device::geodrive::kCycleSeconds));
  EXPECT_NEAR(lat, 48.137, 0.01);
  // With one RMC sentence a second the index is the second of the drive. The tolerance leaves room
  // for rounding in the written speed.
  for (int t : {0, 100, 195, 250}) EXPECT_NEAR(speeds[t], device::geodrive::cycleSpeed(t), 0.01) << t;
}

// Qt reads each drive from where its route starts, and a place to stand as fixes there at speed 0.
TEST(GeolocationDrive, DrivesStartAtTheirRoutesAndAPlaceStandsStill) {
  NmeaParser parser;
  auto fixesOf = [&](const QByteArray& nmea) {
    std::vector<QGeoPositionInfo> out;
    for (const QByteArray& line : nmea.split('\n')) {
      QGeoPositionInfo info;
      // Sentences that Qt can't read are left out silently; the size checks below are what notices
      // them.
      if (line.startsWith("$GPRMC") && parser.read(line + '\n', info)) out.push_back(info);
    }
    return out;
  };
  for (const auto& route : device::geodrive::routes()) {
    SCOPED_TRACE(route.name);
    const auto fixes = fixesOf(device::geodrive::recordedDrive(route, 1));
    ASSERT_EQ(fixes.size(), static_cast<std::size_t>(device::geodrive::kCycleSeconds));
    // A thousandth of a degree of latitude is about 111 m, so the first fix must lie close to the
    // start of the route.
    EXPECT_NEAR(fixes[0].coordinate().latitude(), route.latitude, 0.001);
    EXPECT_NEAR(fixes[0].coordinate().longitude(), route.longitude, 0.001);
  }
  // A southern latitude, so the sign has to survive NMEA, which writes a hemisphere letter in
  // place of a minus.
  const auto standing = fixesOf(device::geodrive::standingAt(-33.8688, 151.2093, 5));
  ASSERT_EQ(standing.size(), 5u);
  for (const auto& f : standing) {
    EXPECT_NEAR(f.coordinate().latitude(), -33.8688, 1e-4);
    EXPECT_NEAR(f.coordinate().longitude(), 151.2093, 1e-4);
    EXPECT_EQ(f.attribute(QGeoPositionInfo::GroundSpeed), 0);
  }
}

TEST(GeolocationServices, TheDefaultIsTheRecordedDrive) {
  // Clears whatever an earlier test may have installed, so the default is what gets looked at.
  device::Services::reset();
  EXPECT_TRUE(device::Services::geolocation().isSupported());
  EXPECT_TRUE(dynamic_cast<device::QtGeolocationKit*>(&device::Services::geolocation()));
  auto fake = std::make_shared<device::fake::FakeGeolocationKit>();
  device::Services::install<device::GeolocationKit>(fake);
  // Compares addresses: the registry must hand out the installed object itself.
  EXPECT_EQ(&device::Services::geolocation(), fake.get());
  // Takes the fake out again, as the registry is shared by the whole process.
  device::Services::reset();
}

}  // namespace
