#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <initializer_list>
#include <limits>
#include <memory>
#include <vector>

#include "InterfaceManager.h"
#include "LoopDrain.h"
#include "SME_Manager.h"
#include "SensorManager.h"
#include "app/sensors/SensorFixture.h"
#include "core/Clock.h"
#include "device/AccelerometerFake.h"
#include "device/GeolocationFake.h"
#include "device/Services.h"
#include "events/SensorEvents.h"
#include "events/VideoEvents.h"
#include "globalvars/GlobalVars.h"
#include "synchro/rules/MediaVo.h"
#include "synchro/rules/RuleVo.h"

// Rules and records built in code, the sensor feed on fakes (no fix unless a test sends one),
// the manual clock; the engine is created by engine().
class RulesFixture : public ::testing::Test {
 public:
  static constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

  struct C {
    const char* sensor;  // nullptr: a clause without a sensor
    const char* operation;
    const char* value;
  };

  void SetUp() override {
    core::Clock::install(clock);
    GlobalVars::reset();
    GlobalVars::OS = QStringLiteral("ANDROID");
    GlobalVars::languageValue = QStringLiteral("de_DE");
    GlobalVars::countryValue = QStringLiteral("DE");
    GlobalVars::RULES = std::make_shared<RuleList>();
    device::Services::install<device::GeolocationKit>(geo);
    device::Services::install<device::AccelerometerKit>(acc);
    device::Services::install<WeatherClient>(weather);
  }

  void TearDown() override {
    SME_Manager::dropInstance();
    SensorManager::reset();
    InterfaceManager::resetInstance();
    device::Services::reset();
    GlobalVars::reset();
    core::Clock::install(nullptr);
    drainLoop();
  }

  static ClauseList clauses(std::initializer_list<C> list) {
    ClauseList out;
    for (const C& c : list) {
      auto clause = std::make_shared<ClauseVo>(c.operation, 0, c.value);
      if (c.sensor) clause->sensor = std::make_shared<SensorVo>(0, 0, 0, c.sensor);
      out.push_back(clause);
    }
    return out;
  }

  // A video rule whose subtitle is its label, with a video media of its own.
  std::shared_ptr<RuleVo> videoRule(const QString& label, int priority, std::initializer_list<C> cs = {}) {
    const int media = 100 + nextId_;
    GlobalVars::MEDIAS_DICT[media] =
        std::make_shared<MediaVo>("mp4", "vid" + QString::number(media), "", 1, media, "Video");
    auto rule = std::make_shared<RuleVo>();
    rule->type = QStringLiteral("SME_RULE");
    rule->smeRule = std::make_shared<SmeRuleVo>(media, nextId_, label);
    rule->label = label;
    rule->priority = priority;
    rule->id = nextId_++;
    rule->clauses = std::make_shared<ClauseList>(clauses(cs));
    GlobalVars::RULES->push_back(rule);
    return rule;
  }

  // A product rule whose record (id) is in the dictionary when withRecord is set.
  std::shared_ptr<RuleVo> productRule(int id, int priority, bool withRecord = true) {
    auto rec = std::make_shared<ProductRecVo>(id, -1, -1);
    rec->title = "product " + QString::number(id);
    if (withRecord) GlobalVars::PRODUCT_VO_DICT[id] = rec;
    auto rule = std::make_shared<RuleVo>();
    rule->type = QStringLiteral("PRODUCT_REC");
    rule->productRec = rec;
    rule->priority = priority;
    rule->id = nextId_++;
    GlobalVars::RULES->push_back(rule);
    return rule;
  }

  // Creates the engine and records the videos it asks for: (clock ms, subtitle).
  SME_Manager& engine() {
    SME_Manager& e = SME_Manager::instance();
    e.addEventListener(VideoEvents::VideoEvents_PLAY_STAGE, nullptr, "t", [this](core::Event& ev) {
      auto& v = static_cast<VideoEvents&>(ev);
      plays.push_back({clock->now(), v.subtitle});
      videos.push_back({v.url, v.vidLocation, v.skipButton, v.isFromDriveMode, v.subtitle, v.code, v.bubbles()});
    });
    return e;
  }

  // The feed's events, as the platform would deliver them.
  void sendSpeed(double metresPerSecond) {
    SensorEvents e(SensorEvents::SensorEvents_SPEED);
    e.geoEvent = GeolocationReading{48, 11, metresPerSecond};
    SensorManager::instance().dispatchEvent(e);
  }
  void sendWeather(double code, double temperature) {
    SensorEvents e(SensorEvents::SensorEvents_GEOLOC);
    e.weatherCode = code;
    e.temperature = temperature;
    SensorManager::instance().dispatchEvent(e);
  }

  // Ticks of the engine are 5 s apart from its creation (or resume).
  void ticks(int n) { clock->advance(SME_Manager::SPEED_TIME * n); }

  // The labels played so far.
  std::vector<QString> played() const {
    std::vector<QString> out;
    for (const auto& p : plays) out.push_back(p.second);
    return out;
  }

  std::shared_ptr<core::ManualClock> clock = std::make_shared<core::ManualClock>();
  std::shared_ptr<device::fake::FakeGeolocationKit> geo = std::make_shared<device::fake::FakeGeolocationKit>();
  std::shared_ptr<device::fake::FakeAccelerometerKit> acc = std::make_shared<device::fake::FakeAccelerometerKit>();
  std::shared_ptr<FakeWeatherClient> weather = std::make_shared<FakeWeatherClient>();
  std::vector<std::pair<double, QString>> plays;
  struct Video {
    QString url, vidLocation;
    bool skipButton, isFromDriveMode;
    QString subtitle, code;
    bool bubbles;
  };
  std::vector<Video> videos;

 private:
  int nextId_ = 1;
};
