/*
 * Drives the sensor feed with fixes, readings and weather replies and checks what it stores,
 * dispatches and requests. A fix is announced as a speed event and, at certain counts, also sends
 * a weather request; the reply updates the feed's fields and GlobalVars and is announced in turn.
 * Pausing drops the sources and resuming makes new ones, which starts the counting again. Because
 * the feed starts its sensors on creation, a test that varies the platform or the fakes resets it
 * first and creates it afterwards.
 */
#include <QUrlQuery>
#include <cmath>

#include "SensorFixture.h"

namespace {

using device::GeolocationFix;

GeolocationFix at(double lat, double lon, double speed = 10) {
  GeolocationFix f;
  f.latitude = lat;
  f.longitude = lon;
  f.speed = speed;
  return f;
}

// Only max varies, since that is the temperature the feed takes; value stays at 17.2, so reading
// the wrong attribute would show. The numbers are passed as text so that a case can leave them
// empty or make them unreadable.
QByteArray reply(const char* code, const char* max, const char* city = "Munich", const char* country = "DE") {
  return QStringLiteral(R"(<current><city id="1" name="%1"><coord lon="11.58" lat="48.14"/><country>%2</country></city>
      <temperature value="17.2" min="12" max="%3" unit="metric"/><weather number="%4" value="x" icon="01d"/></current>)")
      .arg(QString::fromUtf8(city), QString::fromUtf8(country), QString::fromUtf8(max), QString::fromUtf8(code))
      .toUtf8();
}

using SensorManagerTest = SensorFixture;

TEST_F(SensorManagerTest, OnlyInstanceCreatesTheFeed) {
  try {
    // The constructor can be reached but throws; if it did not, FAIL would end the test here.
    SensorManager second;
    FAIL() << "constructed a second feed";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Singleton error");
  }
  // The failed attempt must leave no instance behind, or the call below would not be the one that
  // creates the feed.
  EXPECT_FALSE(SensorManager::hasInstance());
  SensorManager& f = SensorManager::instance();
  EXPECT_EQ(&SensorManager::instance(), &f);
  EXPECT_EQ(geo->createCount, 1);
  EXPECT_EQ(acc->createCount, 1);
}

TEST_F(SensorManagerTest, FixesEverySecondUntilTheFirstThenEveryThreeSeconds) {
  // Fix n carries its own number as speed and in the latitude, so the first is speed 1 at 48.001.
  geo->script = [](int n) { return at(48.0 + n / 1000.0, 11.0, n); };
  feed();
  ASSERT_TRUE(geo->last());
  EXPECT_EQ(geo->last()->intervals, std::vector<double>{1000});

  clock->advance(999);
  EXPECT_TRUE(speeds.empty());
  clock->advance(1);
  ASSERT_EQ(speeds.size(), 1u);
  EXPECT_EQ(speeds[0].speed, 1);
  EXPECT_EQ(speeds[0].latitude, 48.001);
  EXPECT_EQ(weather->urls.size(), 1u);

  // The new interval counts from the first fix at 1000 ms: nothing at 3999 ms, the second fix at
  // 4000 ms.
  clock->advance(2999);
  EXPECT_EQ(speeds.size(), 1u);
  clock->advance(1);
  EXPECT_EQ(speeds.size(), 2u);
  clock->advance(3000 * 10);
  EXPECT_EQ(speeds.size(), 12u);
  // The interval is set once on creation and again at each of the 12 fixes, which makes 13
  // entries.
  const std::vector<double>& asked = geo->last()->intervals;
  ASSERT_EQ(asked.size(), 13u);
  EXPECT_EQ(asked.front(), 1000);
  for (std::size_t i = 1; i < asked.size(); ++i) EXPECT_EQ(asked[i], 3000) << i;
}

TEST_F(SensorManagerTest, WeatherAtTheFirstFixAndEvery39thAfterEachStart) {
  SensorManager& f = feed();
  std::vector<int> requestedAt;
  // Sends the fixes one by one and notes the number, from 1, of each that added a request; the
  // list starts anew with every call.
  auto drive = [&](int fixes) {
    requestedAt.clear();
    for (int i = 1; i <= fixes; ++i) {
      const std::size_t before = weather->urls.size();
      geo->last()->sendFix(at(48, 11));
      if (weather->urls.size() != before) requestedAt.push_back(i);
    }
  };
  drive(120);
  // 1, then 1 + 39 = 40, 79 and 118; the next would be 157, past the 120 sent.
  EXPECT_EQ(requestedAt, (std::vector<int>{1, 40, 79, 118}));
  EXPECT_EQ(speeds.size(), 120u);

  // After a pause the count starts again: fix 1 asks, fixes 2 to 39 do not, fix 40 does.
  f.pause();
  f.resume();
  drive(40);
  EXPECT_EQ(requestedAt, (std::vector<int>{1, 40}));

  // A resume while running also restarts the count, on the same source.
  drive(5);
  f.resume();
  // One source from the creation and one from the resume after the pause; the resume while running
  // added none.
  EXPECT_EQ(geo->createCount, 2);
  drive(2);
  EXPECT_EQ(requestedAt, std::vector<int>{1});
}

TEST_F(SensorManagerTest, WeatherRequestAddress) {
  feed();
  geo->last()->sendFix(at(48.1372, 11.5756));
  geo->last()->sendFix(at(0.1 + 0.2, -151));  // no request: fix 2
  ASSERT_EQ(weather->urls.size(), 1u);
  EXPECT_EQ(weather->urls[0].toString(QUrl::FullyEncoded),
            "https://weather.test/data/2.5/weather?mode=xml&units=metric&APPID=" + kKey + "&lat=48.1372&lon=11.5756");
  // 0.1 + 0.2 is not exactly 0.3, so the address must keep 17 digits to give back the same double,
  // while a whole number such as -151 gets no decimals.
  const QUrl u = SensorManager::instance().weatherUrl(0.1 + 0.2, -151);
  EXPECT_EQ(QUrlQuery(u).queryItemValue("lat"), "0.30000000000000004");
  EXPECT_EQ(QUrlQuery(u).queryItemValue("lon"), "-151");
}

TEST_F(SensorManagerTest, KeyWithDelimitersStaysOneParameter) {
  ServiceSettings::WEATHER_KEY = QStringLiteral("a&lat=1 b");
  const QUrl u = feed().weatherUrl(1, 2);
  EXPECT_EQ(QUrlQuery(u).queryItemValue("APPID", QUrl::FullyDecoded), "a&lat=1 b");
  // An unescaped key would add a second lat, also 1, so it is the length of the list that tells.
  EXPECT_EQ(QUrlQuery(u).allQueryItemValues("lat"), QStringList{"1"});
}

TEST_F(SensorManagerTest, TheKeyAndPositionGoOnlyOverTlsOrToLoopback) {
  struct Case {
    const char* base;
    bool sent;
  };
  // The last base only begins with the loopback address and is in fact another host name, so the
  // whole host has to match, not a prefix.
  const Case cases[] = {
      {"https://weather.test/", true}, {"http://127.0.0.1:8089", true},         {"http://localhost:8089/", true},
      {"http://[::1]:8089", true},     {"http://weather.test", false},          {"http://10.0.0.1", false},
      {"ftp://weather.test", false},   {"http://127.0.0.1.example.org", false},
  };
  for (const Case& c : cases) {
    // A new feed for each base makes the next fix a first one again, and only at such a fix is a
    // request due.
    SensorManager::reset();
    weather->urls.clear();
    ServiceSettings::WEATHER_URL = QString::fromLatin1(c.base);
    SensorManager::instance();
    geo->last()->sendFix(at(1, 2));
    EXPECT_EQ(weather->urls.size(), c.sent ? 1u : 0u) << c.base;
  }
}

TEST_F(SensorManagerTest, AnUnsetAddressMeansTheRealServiceOverTls) {
  ServiceSettings::WEATHER_URL.clear();
  feed();
  geo->last()->sendFix(at(1, 2));
  ASSERT_EQ(weather->urls.size(), 1u);
  EXPECT_EQ(weather->urls[0].scheme(), "https");
  EXPECT_EQ(weather->urls[0].host(), QUrl(ServiceSettings::DEFAULT_WEATHER_URL).host());
}

// NaN is unequal even to itself, so a plain comparison would fail where both sides are rightly
// NaN.
bool same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

TEST_F(SensorManagerTest, RepliesAreStoredAndAnnounced) {
  SensorManager& f = feed();
  // Before the first reply the condition is empty, while city and country are null and the
  // temperature is NaN.
  EXPECT_EQ(f.weatherCondition, "");
  EXPECT_TRUE(f.city.isNull());
  EXPECT_TRUE(f.country.isNull());
  EXPECT_TRUE(std::isnan(f.temp));
  geo->last()->sendFix(at(48, 11));
  ASSERT_EQ(weather->urls.size(), 1u);

  const double NaN = std::numeric_limits<double>::quiet_NaN();
  // Code 905 has no condition of its own, so Rain from the 501 before it stays. A missing number
  // is stored as 0, which gives Thunderstorm, but the event leaves it out. An unreadable one
  // becomes NaN and keeps the condition. Temperatures round with halves going up: 21.5 to 22, -3.5
  // to -3.
  struct Case {
    QByteArray body;
    QString condition;
    double temp, code;
    // What SensorEvents_GEOLOC carries (NaN: not carried).
    double eventTemp, eventCode;
  };
  // In order: each reply builds on the condition the one before left.
  const Case cases[] = {
      {reply("804", "21.5"), "BrokenClouds", 22, 804, 22, 804}, {reply("501", "0"), "Rain", 0, 501, 0, 501},
      {reply("905", "-3.5"), "Rain", -3, 905, -3, 905},         {reply("", "-2.5"), "Thunderstorm", -2, 0, -2, NaN},
      {reply("800", ""), "Skyclear", 0, 800, 0, 800},           {reply("abc", "warm"), "Skyclear", NaN, NaN, NaN, NaN},
  };
  for (const Case& c : cases) {
    geolocs.clear();
    weather->reply(0, 200, c.body);
    const std::string name = c.body.toStdString();
    ASSERT_EQ(geolocs.size(), 1u) << name;
    EXPECT_EQ(f.weatherCondition, c.condition) << name;
    EXPECT_TRUE(same(f.temp, c.temp)) << name;
    EXPECT_TRUE(same(GlobalVars::TEMPERATURE, c.temp)) << name;
    EXPECT_TRUE(same(GlobalVars::WEATHER_CODE, c.code)) << name;
    EXPECT_TRUE(same(geolocs[0].temperature, c.eventTemp)) << name;
    EXPECT_TRUE(same(geolocs[0].weatherCode, c.eventCode)) << name;
  }
  EXPECT_EQ(f.city, "Munich");
  EXPECT_EQ(GlobalVars::CURRENT_CITY, "Munich");
  EXPECT_EQ(f.country, "DE");
  EXPECT_EQ(GlobalVars::currentCountrieFromGps, "DE");

  // A reply without a city still replaces the stored one, with an empty string that is not null,
  // so it can be told from having had no reply at all.
  weather->reply(0, 200, "<current><weather number='803'/></current>");
  EXPECT_EQ(f.city, "");
  EXPECT_FALSE(f.city.isNull());
  EXPECT_EQ(f.country, "");
  EXPECT_EQ(GlobalVars::CURRENT_CITY, "");
  EXPECT_EQ(f.weatherCondition, "BrokenClouds");
}

TEST_F(SensorManagerTest, FailedRepliesChangeNothing) {
  SensorManager& f = feed();
  geo->last()->sendFix(at(48, 11));
  // A good reply first, so that unchanged means 802 and 12 rather than values that were never set.
  weather->reply(0, 200, reply("802", "12"));
  geolocs.clear();
  // The bodies sent with 500, 404 and 302 would parse to Thunderstorm and 30, so the status alone
  // must reject them; the rows with 200 fail by their body.
  for (const auto& [status, body] :
       std::vector<std::pair<int, QByteArray>>{{0, {}},
                                               {500, reply("200", "30")},
                                               {404, reply("200", "30")},
                                               {302, reply("200", "30")},
                                               {200, "not <xml"},
                                               {200, ""},
                                               {200, "<html><body>Sign in</body></html>"}}) {
    weather->reply(0, status, body);
    EXPECT_EQ(f.weatherCondition, "ScatteredClouds") << status;
    EXPECT_EQ(f.temp, 12) << status;
    EXPECT_EQ(GlobalVars::WEATHER_CODE, 802) << status;
  }
  EXPECT_TRUE(geolocs.empty());
}

TEST_F(SensorManagerTest, LateRepliesAreAppliedAsTheyCome) {
  SensorManager& f = feed();
  for (int i = 0; i < 40; ++i) geo->last()->sendFix(at(48, 11));
  // Forty fixes make two requests, at fix 1 and fix 40.
  ASSERT_EQ(weather->urls.size(), 2u);
  weather->reply(1, 200, reply("600", "1"));
  // The older request is answered last and still wins: replies are not put back into the order of
  // their requests.
  weather->reply(0, 200, reply("701", "2"));
  EXPECT_EQ(f.weatherCondition, "Mist");
  EXPECT_EQ(f.temp, 2);
}

TEST_F(SensorManagerTest, AReplyAfterTheFeedIsGoneIsDropped) {
  feed();
  geo->last()->sendFix(at(48, 11));
  // The fake still holds the callback, which thus outlives the feed and must do nothing when it is
  // called below.
  SensorManager::reset();
  weather->reply(0, 200, reply("800", "20"));
  EXPECT_TRUE(std::isnan(GlobalVars::TEMPERATURE));
}

TEST_F(SensorManagerTest, AccelerometerReadingsAreAnnounced) {
  feed();
  acc->last()->send(0.1, -0.9, 0.25, 1234);
  ASSERT_EQ(readings.size(), 1u);
  // Compared exactly, since the feed must pass readings on without rounding or smoothing.
  EXPECT_EQ(readings[0].accelerationX, 0.1);
  EXPECT_EQ(readings[0].accelerationY, -0.9);
  EXPECT_EQ(readings[0].accelerationZ, 0.25);
  EXPECT_EQ(readings[0].timestamp, 1234);
}

TEST_F(SensorManagerTest, PauseDropsBothSourcesResumeMakesNewOnes) {
  SensorManager& f = feed();
  // These references keep the old sources alive past the pause, so that they can still send and
  // show that nobody listens.
  auto oldGeo = geo->last();
  auto oldAcc = acc->last();
  f.pause();
  EXPECT_FALSE(f.hasGeolocation());
  EXPECT_FALSE(f.hasAccelerometer());
  EXPECT_EQ(geo->liveCount(), 1);  // only the test still holds it
  oldGeo->sendFix(at(1, 1));
  oldAcc->send(0, 0, 1);
  EXPECT_TRUE(speeds.empty());
  EXPECT_TRUE(readings.empty());
  oldGeo.reset();
  oldAcc.reset();
  // With the test's own references gone none is left, so the feed kept no other.
  EXPECT_EQ(geo->liveCount(), 0);
  EXPECT_EQ(acc->liveCount(), 0);

  f.resume();
  EXPECT_EQ(geo->createCount, 2);
  EXPECT_EQ(acc->createCount, 2);
  // A new source starts at one second again until its first fix.
  EXPECT_EQ(geo->last()->intervals, std::vector<double>{1000});
  geo->last()->sendFix(at(1, 1));
  EXPECT_EQ(speeds.size(), 1u);
  EXPECT_EQ(weather->urls.size(), 1u);
}

TEST_F(SensorManagerTest, ResumeWithoutPauseKeepsOneSourceOfEach) {
  SensorManager& f = feed();
  f.resume();
  f.resume();
  EXPECT_EQ(geo->createCount, 1);
  EXPECT_EQ(acc->createCount, 1);
  geo->last()->sendFix(at(1, 1));
  acc->last()->send(0, 0, 1);
  // A second source or a doubled subscription would deliver the fix twice.
  EXPECT_EQ(speeds.size(), 1u);
  EXPECT_EQ(readings.size(), 1u);
}

TEST_F(SensorManagerTest, AListenerMayPauseTheFeedDuringAFix) {
  SensorManager& f = feed();
  // The pause drops the source while its own fix is still being delivered, so the feed has to cope
  // with losing it in the middle of the call.
  f.addEventListener(SensorEvents::SensorEvents_SPEED, nullptr, "pause", [&f](core::Event&) { f.pause(); });
  geo->last()->sendFix(at(1, 1));
  EXPECT_FALSE(f.hasGeolocation());
  EXPECT_EQ(geo->liveCount(), 0);
  EXPECT_EQ(speeds.size(), 1u);
}

TEST_F(SensorManagerTest, PopupsAtEachStartOfTheSensors) {
  // A denied permission asks for ACTIVATE_GPS on ANDROID only. Missing support is reported on
  // ANDROID and IOS, while WINDOWS stays silent even when both apply.
  struct Case {
    const char* os;
    bool supported, denied;
    const char* popup;  // nullptr: none
  };
  const Case cases[] = {
      {"ANDROID", true, true, "ACTIVATE_GPS"},    {"IOS", true, true, nullptr},
      {"ANDROID", true, false, nullptr},          {"ANDROID", false, false, "GPS_NOT_SUPPORTED"},
      {"IOS", false, false, "GPS_NOT_SUPPORTED"}, {"WINDOWS", false, true, nullptr},
  };
  for (const Case& c : cases) {
    SensorManager::reset();
    popups.clear();
    GlobalVars::OS = QString::fromLatin1(c.os);
    geo->supported = c.supported;
    geo->denied = c.denied;
    SensorManager& f = SensorManager::instance();
    f.pause();
    f.resume();
    // Each popup is expected twice: once when instance() starts the sensors and once at the
    // resume.
    const QStringList expected = c.popup ? QStringList{c.popup, c.popup} : QStringList{};
    EXPECT_EQ(popups, expected) << c.os << " supported " << c.supported << " denied " << c.denied;
    // The accelerometer runs either way.
    EXPECT_TRUE(f.hasAccelerometer());
    // Denied permission does not stop the feed from holding a source; only missing support does.
    EXPECT_EQ(f.hasGeolocation(), c.supported);
  }
}

}  // namespace
