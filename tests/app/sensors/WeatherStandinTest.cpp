/*
 * Runs the sensor feed against a local weather server through the real Qt network client, while
 * positions come from a fake geolocation source. A test sends a fix, the feed asks the server for
 * the weather there, and the test spins the Qt event loop until the counting client has seen the
 * answer. Afterwards it compares the feed's fields, the globals and the server's request log. The
 * server either derives a reply from the position or plays back scripted replies and failures. One
 * test stands apart and checks the recorded drives against the derived country without any
 * network.
 */
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QUrlQuery>
#include <functional>

#include "SensorFixture.h"
#include "Weather.h"
#include "WeatherReply.h"
#include "WeatherStandin.h"
#include "device/GeolocationDrive.h"

namespace {

using standin::WeatherStandin;

// Forwards to the Qt client and counts the answers that came back.
class CountingClient : public WeatherClient {
 public:
  // The count goes up before the answer is passed on, but both happen in the same callback. A test
  // that polls the count between event loop turns therefore finds the answer already handed to the
  // feed. The callback holds a plain pointer to this client, which must outlive its open requests.
  void get(const QUrl& url, Done done) override {
    inner.get(url, [this, done = std::move(done)](int status, const QByteArray& body) {
      ++answered;
      lastStatus = status;
      done(status, body);
    });
  }
  QtWeatherClient inner;
  int answered = 0;
  // Still -1 while nothing has come back. A refused or timed out request reports 0, so the two
  // states stay apart.
  int lastStatus = -1;
};

// The feed on fake sensors talks to the weather stand-in over loopback.
class WeatherStandinTest : public SensorFixture {
 protected:
  void SetUp() override {
    SensorFixture::SetUp();
    ASSERT_TRUE(server.listen(0));
    server.setKey(kKey);
    client = std::make_shared<CountingClient>();
    device::Services::install<WeatherClient>(client);
    // Taken once the server is listening, and before a test creates the feed that will use it.
    ServiceSettings::WEATHER_URL = server.baseUrl();
  }
  void TearDown() override {
    // The feed goes first, while the client and the fake services it was using are still there.
    SensorManager::reset();
    client.reset();
    SensorFixture::TearDown();
  }

  // Spins the loop until done() holds or 5 s pass.
  static bool waitFor(const std::function<bool()>& done) {
    // The limit runs on real time, not on the fixture's clock, because real sockets are involved.
    // The condition is asked once more at the end, so an answer that arrives in the last turn
    // still counts.
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    limit.start(5000);
    while (!done() && limit.isActive()) loop.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    return done();
  }

  // One fix at the position, then waits for the answer.
  void fixAndWait(double lat, double lon) {
    // Read before the fix goes out, so the answer to this fix is told apart from earlier ones.
    const int before = client->answered;
    // The feed asks for weather once in kWeatherEveryFix fixes. With the counter at 0 the next fix
    // asks at once and the loop is skipped. Otherwise blank fixes bring it to kWeatherEveryFix -
    // 1, so that the real position below is the one sent with the request.
    SensorManager& feeder = feed();
    // Fixes without a request, up to the next one that brings the weather.
    while (feeder.fixCounter() != 0 && feeder.fixCounter() < SensorManager::kWeatherEveryFix - 1)
      geo->last()->sendFix({});
    device::GeolocationFix f;
    f.latitude = lat;
    f.longitude = lon;
    f.speed = 12;
    geo->last()->sendFix(f);
    ASSERT_TRUE(waitFor([&] { return client->answered > before; }));
  }

  WeatherStandin server;
  std::shared_ptr<CountingClient> client;
};

TEST_F(WeatherStandinTest, TheFirstFixBringsTheWeatherOfThePosition) {
  fixAndWait(48.1372, 11.5756);
  // The same derivation serves as the expected value, so the test holds without spelling out a
  // temperature or a weather code.
  const WeatherStandin::Reply expected = WeatherStandin::derived(48.1372, 11.5756);
  SensorManager& f = SensorManager::instance();
  EXPECT_EQ(client->lastStatus, 200);
  EXPECT_EQ(f.city, "Munich");
  EXPECT_EQ(GlobalVars::CURRENT_CITY, "Munich");
  EXPECT_EQ(f.country, "DE");
  EXPECT_EQ(GlobalVars::currentCountrieFromGps, "DE");
  EXPECT_EQ(GlobalVars::WEATHER_CODE, expected.code);
  EXPECT_EQ(f.temp, WeatherReply::roundHalfUp(expected.temperatureMax));
  EXPECT_EQ(f.weatherCondition, Weather::conditionFor(expected.code, {}));
  ASSERT_EQ(geolocs.size(), 1u);
  EXPECT_EQ(geolocs[0].temperature, f.temp);

  ASSERT_EQ(server.log().size(), 1u);
  const WeatherStandin::Logged& req = server.log()[0];
  EXPECT_EQ(req.path, "/data/2.5/weather");
  EXPECT_EQ(req.contentType, "application/xml");
  EXPECT_EQ(req.query.queryItemValue("APPID"), kKey);
  EXPECT_EQ(req.query.queryItemValue("lat"), "48.1372");
  EXPECT_EQ(req.query.queryItemValue("lon"), "11.5756");
}

// Positions a few kilometres out of five capitals come back as the capital and its country.
TEST_F(WeatherStandinTest, APositionAbroadBringsTheNearestCityOfItsCountry) {
  const struct {
    double lat, lon;
    const char* city;
    const char* country;
  } cases[] = {
      {48.1103, 16.5697, "Vienna", "AT"},   {47.4581, 8.5555, "Zurich", "CH"},  {41.8003, 12.2389, "Rome", "IT"},
      {52.3105, 4.7683, "Amsterdam", "NL"}, {40.4983, -3.5676, "Madrid", "ES"},
  };
  // One feed serves all five positions, so from the second one on fixAndWait has to send filler
  // fixes before the next request.
  SensorManager& f = feed();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.city);
    fixAndWait(c.lat, c.lon);
    EXPECT_EQ(client->lastStatus, 200);
    EXPECT_EQ(f.city, c.city);
    EXPECT_EQ(GlobalVars::currentCountrieFromGps, c.country);
  }
}

// Every fix of the hour of each recorded drive that comes with the simulator lies in its country.
TEST(RecordedDrivesTest, EachDriveStaysInItsCountry) {
  const std::pair<const char*, const char*> drives[] = {{"munich", "DE"}, {"vienna", "AT"}, {"zurich", "CH"}};
  for (const auto& [name, country] : drives) {
    SCOPED_TRACE(name);
    const device::geodrive::Route* route = device::geodrive::findRoute(name);
    ASSERT_NE(route, nullptr);
    const QList<QByteArray> lines = device::geodrive::recordedDrive(*route, 12).split('\n');
    int fixes = 0;
    for (const QByteArray& line : lines) {
      const auto fix = device::geodrive::firstFix(line);
      // Lines of the recording that carry no position are passed over. The count after the loop
      // makes sure that this does not hide an empty or shortened drive.
      if (!fix) continue;
      ++fixes;
      ASSERT_EQ(WeatherStandin::derived(fix->latitude, fix->longitude).country, country)
          << fix->latitude << "," << fix->longitude;
    }
    EXPECT_EQ(fixes, 12 * device::geodrive::kCycleSeconds);
  }
}

TEST_F(WeatherStandinTest, ScriptedRepliesInTurn) {
  // The temperature is rounded half up from the last number of a reply: 12.5 gives 13 and -2.5
  // gives -2, not -3. The third reply has a code without a condition, so the Rain of the second
  // one stays.
  server.setReplies({{"Berlin", "DE", 804, 10, 12.5}, {"Paris", "FR", 501, 3, -2.5}, {"Nice", "FR", 905, 20, 21}});
  fixAndWait(52.5, 13.4);
  SensorManager& f = SensorManager::instance();
  EXPECT_EQ(f.weatherCondition, "BrokenClouds");
  EXPECT_EQ(f.temp, 13);
  fixAndWait(48.85, 2.35);
  EXPECT_EQ(f.city, "Paris");
  EXPECT_EQ(f.weatherCondition, "Rain");
  EXPECT_EQ(f.temp, -2);
  fixAndWait(43.7, 7.26);
  EXPECT_EQ(f.city, "Nice");
  EXPECT_EQ(f.weatherCondition, "Rain");  // 905 names nothing
  EXPECT_EQ(server.log().size(), 3u);
}

TEST_F(WeatherStandinTest, FailuresLeaveTheStoredWeather) {
  server.setReplies({{"Munich", "DE", 800, 20, 24}});
  fixAndWait(48.1, 11.5);
  SensorManager& f = SensorManager::instance();
  ASSERT_EQ(f.weatherCondition, "Skyclear");
  // Drops the event of the good reply, so that the list is empty at the end unless a failure
  // raised one.
  geolocs.clear();
  for (WeatherStandin::Failure failure :
       {WeatherStandin::Failure::Unauthorized, WeatherStandin::Failure::ServerError, WeatherStandin::Failure::NotXml,
        WeatherStandin::Failure::ForeignXml, WeatherStandin::Failure::Redirect}) {
    server.script(failure);
    fixAndWait(40, -74);
    EXPECT_EQ(f.city, "Munich") << static_cast<int>(failure);
    EXPECT_EQ(f.temp, 24) << static_cast<int>(failure);
    EXPECT_EQ(f.weatherCondition, "Skyclear") << static_cast<int>(failure);
  }
  EXPECT_TRUE(geolocs.empty());
  // The redirect was not followed.
  for (const auto& req : server.log()) EXPECT_FALSE(req.path.startsWith("/moved"));

  // From here on the server expects another key than the client sends and answers 401, which must
  // leave the weather alone just as the scripted failures did.
  server.setKey(QStringLiteral("ffffffffffffffffffffffffffffffff"));
  fixAndWait(40, -74);
  EXPECT_EQ(client->lastStatus, 401);
  EXPECT_EQ(f.city, "Munich");
}

TEST_F(WeatherStandinTest, ARefusedConnectionChangesNothing) {
  server.setRefusing(true);
  fixAndWait(48.1, 11.5);
  EXPECT_EQ(client->lastStatus, 0);
  EXPECT_TRUE(SensorManager::instance().city.isNull());
  // NaN marks a temperature that was never set. It does not equal itself, so a plain comparison
  // could not check it.
  EXPECT_TRUE(std::isnan(GlobalVars::TEMPERATURE));
  server.setRefusing(false);
  fixAndWait(48.1, 11.5);
  EXPECT_EQ(SensorManager::instance().city, "Munich");
}

TEST_F(WeatherStandinTest, AStalledReplyTimesOutOnTheClock) {
  server.script(WeatherStandin::Failure::Stall);
  // fixAndWait is no use here: it would wait for an answer that cannot come until the clock is
  // moved by hand.
  feed();
  device::GeolocationFix fix;
  fix.latitude = 48.1;
  fix.longitude = 11.5;
  geo->last()->sendFix(fix);
  // Once the server has logged the request, the client is known to be waiting for its reply and
  // the clock may move.
  ASSERT_TRUE(waitFor([&] { return server.log().size() == 1; }));
  // Stops one millisecond short of the timeout and lets the loop run, so a timeout that fires
  // early would show. The last millisecond then has to end the request with status 0.
  clock->advance(QtWeatherClient::kTimeoutMs - 1);
  QCoreApplication::processEvents();
  EXPECT_EQ(client->answered, 0);
  clock->advance(1);
  ASSERT_TRUE(waitFor([&] { return client->answered == 1; }));
  EXPECT_EQ(client->lastStatus, 0);
  EXPECT_TRUE(SensorManager::instance().city.isNull());
}

}  // namespace
