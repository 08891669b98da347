/*
 * Sets up the sensor feed on fakes, so that a test decides when a fix, a reading or a weather
 * reply arrives and when time passes. SetUp installs the clock, settings and services first,
 * because the feed starts its sensors as soon as it is created; feed() then creates it and copies
 * what it dispatches into the vectors below. TearDown takes the feed down before the services it
 * was built on.
 */
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QStringList>
#include <QUrl>
#include <memory>
#include <vector>

#include "InterfaceManager.h"
#include "LoopDrain.h"
#include "SensorManager.h"
#include "WeatherClient.h"
#include "core/Clock.h"
#include "device/AccelerometerFake.h"
#include "device/GeolocationFake.h"
#include "device/Services.h"
#include "events/NavEvents.h"
#include "events/SensorEvents.h"
#include "globalvars/GlobalVars.h"
#include "globalvars/ServiceSettings.h"

// Keeps every weather request; a test answers them when it likes.
class FakeWeatherClient : public WeatherClient {
 public:
  void get(const QUrl& url, Done done) override {
    // Both lists grow together, so index i means the same request in each, as long as a test does
    // not clear one alone.
    urls.push_back(url);
    pending.push_back(std::move(done));
  }
  // Answers request i.
  void reply(std::size_t i, int status, const QByteArray& body) {
    // Leaves reply() on a bad index. This also covers replyLast with nothing pending, where size()
    // - 1 wraps round to the largest value.
    ASSERT_LT(i, pending.size());
    // The callback stays in the list, so a test may answer the same request again with another
    // body.
    pending[i](status, body);
  }
  // Answers the latest request.
  void replyLast(int status, const QByteArray& body) { reply(pending.size() - 1, status, body); }

  std::vector<QUrl> urls;
  std::vector<Done> pending;
};

// A feed on fake sensors, a fake weather client and the manual clock; records what the feed
// dispatches and the popups it asks for.
class SensorFixture : public ::testing::Test {
 protected:
  static inline const QString kKey = QStringLiteral("0123456789abcdef0123456789abcdef");

  void SetUp() override {
    core::Clock::install(clock);
    GlobalVars::reset();
    GlobalVars::OS = QStringLiteral("ANDROID");
    ServiceSettings::WEATHER_URL = QStringLiteral("https://weather.test");
    ServiceSettings::WEATHER_KEY = kKey;
    device::Services::install<device::GeolocationKit>(geo);
    device::Services::install<device::AccelerometerKit>(acc);
    device::Services::install<WeatherClient>(weather);
    // Popups are asked for on the manager, not on the feed. Listening starts before the feed
    // exists, so a popup raised while it is being created is recorded as well.
    InterfaceManager::getInstance().addEventListener(
        NavEvents::NavEvent_POPUP_START, nullptr, "popups",
        [this](core::Event& e) { popups << static_cast<NavEvents&>(e).popupText; });
  }

  void TearDown() override {
    SensorManager::reset();
    InterfaceManager::resetInstance();
    device::Services::reset();
    ServiceSettings::WEATHER_URL.clear();
    ServiceSettings::WEATHER_KEY.clear();
    GlobalVars::reset();
    core::Clock::install(nullptr);
    drainLoop();
  }

  // Creates the feed and listens to its three events.
  SensorManager& feed() {
    SensorManager& f = SensorManager::instance();
    // The listeners are added by the first call of a test only; a feed created later, after
    // SensorManager::reset(), gets none of them.
    if (!listening_) {
      listening_ = true;
      // Copies the reading, so the record does not depend on the event after its dispatch.
      f.addEventListener(SensorEvents::SensorEvents_SPEED, nullptr, "t",
                         [this](core::Event& e) { speeds.push_back(*static_cast<SensorEvents&>(e).geoEvent); });
      f.addEventListener(SensorEvents::SensorEvents_ACCE, nullptr, "t",
                         [this](core::Event& e) { readings.push_back(*static_cast<SensorEvents&>(e).event); });
      f.addEventListener(SensorEvents::SensorEvents_GEOLOC, nullptr, "t", [this](core::Event& e) {
        auto& s = static_cast<SensorEvents&>(e);
        geolocs.push_back({s.weatherCode, s.temperature});
      });
    }
    return f;
  }

  // Plain doubles, so that NaN can stand for a value the event did not carry.
  struct Geoloc {
    double weatherCode, temperature;
  };

  // The fixture keeps its own references to the clock and the fakes, through which a test drives
  // them after they are installed.
  std::shared_ptr<core::ManualClock> clock = std::make_shared<core::ManualClock>();
  std::shared_ptr<device::fake::FakeGeolocationKit> geo = std::make_shared<device::fake::FakeGeolocationKit>();
  std::shared_ptr<device::fake::FakeAccelerometerKit> acc = std::make_shared<device::fake::FakeAccelerometerKit>();
  std::shared_ptr<FakeWeatherClient> weather = std::make_shared<FakeWeatherClient>();
  std::vector<GeolocationReading> speeds;
  std::vector<AccelerometerReading> readings;
  std::vector<Geoloc> geolocs;
  QStringList popups;

 private:
  bool listening_ = false;
};
