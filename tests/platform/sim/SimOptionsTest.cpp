/*
 * Checks how command-line arguments, SIM_ environment variables and the desktop's free area
 * combine into the simulator's options. The tests go through parse(), which adds the program name
 * and hands back either filled-in options or an empty optional, with the reason in error when a
 * value was refused. Two tests carry the profile further, into QtCapabilities and into the
 * installed device services, to show that a parsed value reaches the code that acts on it. Those
 * services are shared by the whole process, so the test that installs them resets them within each
 * round of its loop.
 */
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "device/Capabilities.h"
#include "device/Geolocation.h"
#include "device/GeolocationDrive.h"
#include "device/Services.h"
#include "sim/SimOptions.h"

namespace {

using device::DeviceOs;

// The defaults cut a test off from the machine it runs on: an empty environment hides any SIM_
// variables set there, and a default QSize is invalid, so no desktop limits the zoom.
std::optional<sim::SimOptions> parse(QStringList args, QProcessEnvironment env = {}, QSize area = {},
                                     QString* error = nullptr) {
  // The program name comes first, as in argv. args is a by-value copy, so the caller's list stays
  // as it was.
  args.prepend(QStringLiteral("korvel"));
  return sim::parseOptions(args, env, area, error);
}

TEST(SimOptionsTest, DefaultsAreAnAndroidPhoneOfDesignSize) {
  const auto o = parse({});
  ASSERT_TRUE(o);
  EXPECT_EQ(o->profile.os, DeviceOs::Android);
  EXPECT_EQ(o->profile.stageSize, QSize(640, 1136));
  // The default language follows the host, so it is compared with a computed value; a fixed one
  // would fail on machines set to another language.
  EXPECT_EQ(o->profile.language, device::QtCapabilities::hostLanguage());
  EXPECT_DOUBLE_EQ(o->zoom, 0.6);
  EXPECT_TRUE(o->profile.dataRoot.endsWith(QLatin1String("/device-android")));
  EXPECT_TRUE(o->profile.installDir.isEmpty());
  EXPECT_EQ(o->frames, 0);
  EXPECT_FALSE(o->exitWhenReady);
  EXPECT_TRUE(o->profile.videoPlane);
  // On a 1080p desktop the window fits the screen.
  const auto fitted = parse({}, {}, QSize(1920, 1040));
  // The height is the tighter side: 0.9 * 1040 / 1136 is about 0.824, and at that zoom the 640
  // wide stage takes about 527 pixels, far below 0.9 * 1920 = 1728.
  EXPECT_NEAR(fitted->zoom, 0.9 * 1040 / 1136, 1e-9);
}

TEST(SimOptionsTest, CommandLineWinsOverEnvironment) {
  QProcessEnvironment env;
  env.insert(QStringLiteral("SIM_OS"), QStringLiteral("ios"));
  env.insert(QStringLiteral("SIM_LANG"), QStringLiteral("fr"));
  env.insert(QStringLiteral("SIM_SIZE"), QStringLiteral("320x480"));
  env.insert(QStringLiteral("SIM_DATA_ROOT"), QStringLiteral("/tmp/env-root"));
  env.insert(QStringLiteral("SIM_VIDEO_PLANE"), QStringLiteral("on"));
  // OS, language and video plane are set in both places and the argument must win; size and data
  // root come from the environment alone and must still get through. The capitals in HOST, DE and
  // OFF show that case does not matter, and the language is stored in lower case.
  const auto o =
      parse({"--os", "HOST", "--lang", "DE", "--zoom", "1.5", "--frames", "120", "--screenshot", "/tmp/shot.png",
             "--video-plane", "OFF"},
            env);
  ASSERT_TRUE(o);
  EXPECT_EQ(o->profile.os, DeviceOs::Host);
  EXPECT_EQ(o->profile.language, QStringLiteral("de"));
  EXPECT_EQ(o->profile.stageSize, QSize(320, 480));
  EXPECT_EQ(o->profile.dataRoot, QStringLiteral("/tmp/env-root"));
  EXPECT_DOUBLE_EQ(o->zoom, 1.5);
  EXPECT_EQ(o->frames, 120);
  EXPECT_EQ(o->screenshot, QStringLiteral("/tmp/shot.png"));
  EXPECT_FALSE(o->profile.videoPlane);
  EXPECT_FALSE(o->exitWhenReady);
}

TEST(SimOptionsTest, ExitWhenReadyIsAFlagOrAnEnvironmentSwitch) {
  EXPECT_TRUE(parse({"--exit-when-ready"})->exitWhenReady);
  QProcessEnvironment on;
  on.insert(QStringLiteral("SIM_EXIT_WHEN_READY"), QStringLiteral("1"));
  EXPECT_TRUE(parse({}, on)->exitWhenReady);
  QProcessEnvironment off;
  // The value counts, not the mere presence of the variable: 0 leaves the switch off.
  off.insert(QStringLiteral("SIM_EXIT_WHEN_READY"), QStringLiteral("0"));
  EXPECT_FALSE(parse({}, off)->exitWhenReady);
  QProcessEnvironment bad;
  // This switch refuses "yes", while SIM_AUTO_CLOSE_POPUPS accepts it; the two do not share one
  // set of words.
  bad.insert(QStringLiteral("SIM_EXIT_WHEN_READY"), QStringLiteral("yes"));
  QString error;
  EXPECT_FALSE(parse({}, bad, {}, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("SIM_EXIT_WHEN_READY")));
  EXPECT_FALSE(parse({"--exit-when-ready=1"}, {}, {}, &error));  // a flag takes no value
}

TEST(SimOptionsTest, BadValuesAreRefusedWithAReason) {
  // Each entry is a full argument list with a single fault, so a failure points at one rule: a
  // missing height, a zero or negative side, a zero zoom, an unknown option and so on.
  const QStringList bad[] = {
      {"--os", "windows"}, {"--size", "640"},  {"--size", "0x1136"},  {"--size", "640x-1"}, {"--zoom", "0"},
      {"--zoom", "big"},   {"--frames", "-3"}, {"--lang", "english"}, {"--nonsense"},       {"stray-argument"},
      {"--video-plane", "maybe"},
  };
  for (const QStringList& args : bad) {
    QString error;
    EXPECT_FALSE(parse(args, {}, {}, &error)) << args.join(' ').toStdString();
    EXPECT_FALSE(error.isEmpty()) << args.join(' ').toStdString();
  }
  // Help also yields no options, but it is not an error. The old text must be cleared, because an
  // empty reason is what tells help apart from a refusal.
  QString error = QStringLiteral("stale");
  EXPECT_FALSE(parse({"--help"}, {}, {}, &error));
  EXPECT_TRUE(error.isEmpty());
}

TEST(SimOptionsTest, PopupsCloseByThemselvesOnlyWhenAsked) {
  struct Case {
    QStringList args;
    const char* env;  // SIM_AUTO_CLOSE_POPUPS, nullptr: unset
    std::optional<bool> on;  // nullopt: refused
  };
  const Case cases[] = {
      {{}, nullptr, false},          {{"--auto-close-popups"}, nullptr, true}, {{}, "1", true},
      {{}, "yes", true},             {{}, "0", false},                         {{}, "", false},
      {{}, "sometimes", std::nullopt}, {{"--auto-close-popups"}, "0", true},
  };
  for (const Case& c : cases) {
    QProcessEnvironment env;
    // With nullptr the variable is left out altogether.
    if (c.env) env.insert(QStringLiteral("SIM_AUTO_CLOSE_POPUPS"), QString::fromLatin1(c.env));
    const auto o = parse(c.args, env);
    const std::string label = c.args.join(' ').toStdString() + " env " + (c.env ? c.env : "unset");
    // Past this check both optionals hold a value or neither does, so *c.on can be read wherever o
    // is set.
    ASSERT_EQ(o.has_value(), c.on.has_value()) << label;
    if (o) {
      EXPECT_EQ(o->profile.autoClosePopups, *c.on) << label;
      EXPECT_EQ(device::QtCapabilities(o->profile).autoClosePopups(), *c.on) << label;
    }
  }
  EXPECT_TRUE(sim::usageText().contains(QStringLiteral("--auto-close-popups")));
}

}  // namespace

namespace {

TEST(SimOptionsTest, CameraIsTheSceneNoneOrAFile) {
  EXPECT_TRUE(parse({})->profile.camera.isEmpty());  // the host's camera when it has one
  EXPECT_EQ(parse({"--camera", "NONE"})->profile.camera, QStringLiteral("none"));
  QProcessEnvironment env;
  env.insert(QStringLiteral("SIM_CAMERA"), QStringLiteral("scene"));
  EXPECT_EQ(parse({}, env)->profile.camera, QStringLiteral("scene"));
  // A file name is made absolute against the current directory, while the keywords are only put in
  // lower case.
  EXPECT_EQ(parse({"--camera", "face.jpg"})->profile.camera, QDir::current().absoluteFilePath("face.jpg"));
  QString error;
  EXPECT_FALSE(parse({"--camera", " "}, {}, {}, &error));
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace

namespace {

// A recorded drive, a place to stand or an NMEA file that holds a fix; anything else is refused
// with a reason.
TEST(SimOptionsTest, PositionIsADriveAPlaceOrAnNmeaFileWithAFix) {
  QTemporaryDir dir;
  // Returns the full path of the new file. The QFile closes when the lambda ends, so the content
  // is on disk before the parser opens it.
  auto write = [&](const char* name, const QByteArray& content) {
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    return f.fileName();
  };
  const QString drive = write("drive.nmea", device::geodrive::standingAt(47.0707, 15.4395, 3));
  // A fix with a wrong checksum, one without a valid status and a latitude past the pole.
  const QString noFix = write("nofix.nmea",
                              "$GPRMC,080000.00,A,4812.4920,N,01622.4280,E,0.00,0.0,010624,,,A*00\r\n"
                              "$GPRMC,080001.00,V,4812.4920,N,01622.4280,E,0.00,0.0,010624,,,A*78\r\n"
                              "$GPRMC,080002.00,A,9512.4920,N,01622.4280,E,0.00,0.0,010624,,,A*6C\r\n"
                              "garbage\n");
  // A good start, then more than the simulator reads.
  const QString huge = write("huge.nmea", device::geodrive::standingAt(47.0707, 15.4395, 3));
  // One byte over the limit. The same content without the padding is accepted as drive, so the
  // size alone causes the refusal.
  ASSERT_TRUE(QFile(huge).resize(device::geodrive::kMaxRecordingBytes + 1));
  // An accepted value is stored normalised: names in lower case, coordinates without spaces, file
  // paths unchanged. Latitude 91 and longitude 181 lie just outside their ranges of 90 and 180
  // degrees.
  struct Case {
    QString value;
    std::optional<QString> position;  // nullopt: refused
  } cases[] = {
      {"vienna", "vienna"},
      {"Zurich", "zurich"},
      {" 48.2082 , 16.3738 ", "48.2082,16.3738"},
      {"-33.8688,151.2093", "-33.8688,151.2093"},
      {"91,0", std::nullopt},
      {"48.2,181", std::nullopt},
      {"48.2;16.3", std::nullopt},
      {"", std::nullopt},
      {"atlantis", std::nullopt},
      {dir.path(), std::nullopt},
      {noFix, std::nullopt},
      {huge, std::nullopt},
      {drive, drive},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.toStdString());
    QString error;
    const auto o = parse({"--position", c.value}, {}, {}, &error);
    ASSERT_EQ(o.has_value(), c.position.has_value()) << error.toStdString();
    if (o)
      EXPECT_EQ(o->profile.position, *c.position);
    else
      EXPECT_FALSE(error.isEmpty());
  }
  QProcessEnvironment env;
  env.insert(QStringLiteral("SIM_POSITION"), QStringLiteral("vienna"));
  EXPECT_EQ(parse({}, env)->profile.position, QStringLiteral("vienna"));
  EXPECT_TRUE(parse({})->profile.position.isEmpty());
}

}  // namespace

namespace {

// --position goes from the command line through the phone services the simulator installs to
// the position source the app asks for: its first fix is where the option said.
TEST(SimOptionsTest, PositionIsWhereTheAppsFirstFixIs) {
  QTemporaryDir dir;
  const QString graz = dir.filePath("graz.nmea");
  {
    // The inner block closes the file, which flushes it before the options are parsed.
    QFile f(graz);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(device::geodrive::standingAt(47.0707, 15.4395, 5));
  }
  const struct {
    QString value;
    double latitude, longitude;
  } cases[] = {
      {"vienna", 48.2082, 16.3738},
      {"ZURICH", 47.3769, 8.5417},
      {"-33.8688,151.2093", -33.8688, 151.2093},
      {graz, 47.0707, 15.4395},
      {"", 48.1372, 11.5756},  // no option: the default drive through Munich
  };
  // The sources replay at the pace of their recordings, a fix a second: they all run at once.
  std::vector<std::shared_ptr<device::Geolocation>> sources;
  // One slot for each case, sized before the listeners capture the vector by reference and write
  // to it by index.
  std::vector<std::optional<device::GeolocationFix>> first(std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    QStringList args{"--data-root", dir.filePath("root")};
    if (!cases[i].value.isEmpty()) args << "--position" << cases[i].value;
    QString error;
    const auto o = parse(args, {}, {}, &error);
    ASSERT_TRUE(o) << error.toStdString();
    // The order matters: install this case's profile, create the source from it, then reset so
    // that the next case starts afresh. The source lives on in sources after the reset.
    device::installQtServices(o->profile);
    sources.push_back(device::Services::geolocation().create());
    device::Services::reset();
    ASSERT_TRUE(sources.back()) << cases[i].value.toStdString();
    // Only the first fix is kept; later ones would follow a moving drive away from its start.
    sources.back()->addEventListener(device::Geolocation::UPDATE, nullptr, "t", [&first, i](core::Event& e) {
      if (!first[i]) first[i] = static_cast<device::GeolocationEvent&>(e).fix;
    });
    sources.back()->setRequestedUpdateInterval(0);
  }
  auto all = [&] { return std::all_of(first.begin(), first.end(), [](const auto& f) { return f.has_value(); }); };
  QEventLoop loop;
  // Ten seconds for all cases together. When the time runs out the loop just ends, and the check
  // of first[i] below names the case that got no fix.
  const QDeadlineTimer limit(10000);
  while (!all() && !limit.hasExpired()) loop.processEvents(QEventLoop::WaitForMoreEvents);
  sources.clear();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].value.toStdString());
    ASSERT_TRUE(first[i]);
    // Within about a kilometre: the drives start moving only after their first second.
    EXPECT_NEAR(first[i]->latitude, cases[i].latitude, 0.01);
    // At 48 degrees north 0.01 degree of longitude is about 0.74 km, against about 1.1 km for the
    // same step in latitude.
    EXPECT_NEAR(first[i]->longitude, cases[i].longitude, 0.01);
  }
  // A name that is no drive, no place and no file is refused before anything starts, and the
  // reason lists what would do.
  QString error;
  EXPECT_FALSE(parse({"--position", "atlantis"}, {}, {}, &error));
  // The refused value is quoted back, and "vienna", which was not in the arguments, must come from
  // the list of known names.
  EXPECT_TRUE(error.contains(QStringLiteral("\"atlantis\""))) << error.toStdString();
  EXPECT_TRUE(error.contains(QStringLiteral("vienna"))) << error.toStdString();
}

}  // namespace
