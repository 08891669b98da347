#pragma once

#include <QFile>

#include "SME_Manager.h"
#include "SensorManager.h"
#include "app/navigation/MenuFixture.h"
#include "app/sensors/SensorFixture.h"
#include "device/AccelerometerFake.h"
#include "device/GeolocationFake.h"
#include "globalvars/ServiceSettings.h"

// The app booted to its menu on fake sensors and a fake weather service; screens of the drive
// zone are opened with their START events and their installed pictures.
class DriveTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    ServiceSettings::WEATHER_URL = QStringLiteral("https://weather.test");
    ServiceSettings::WEATHER_KEY = QStringLiteral("0123456789abcdef0123456789abcdef");
    device::Services::install<device::GeolocationKit>(geo);
    device::Services::install<device::AccelerometerKit>(acc);
    device::Services::install<WeatherClient>(weather);
  }
  void TearDown() override {
    MenuTest::TearDown();
    SME_Manager::dropInstance();
    SensorManager::reset();
    ServiceSettings::WEATHER_URL.clear();
    ServiceSettings::WEATHER_KEY.clear();
  }

  // Opens a screen by its START event and waits until its pictures are in.
  template <class T>
  std::shared_ptr<T> open(const std::string& startType, const QString& name) {
    NavEvents start(startType);
    stage2D().dispatchEvent(start);
    frames(2);
    return std::dynamic_pointer_cast<T>(manager().getObjClass(name));
  }

  // One accelerometer reading of the running sensor.
  void tilt(double x, double y, double z) {
    auto sensor = acc->last();
    ASSERT_TRUE(sensor);
    sensor->send(x, y, z);
  }
  // The same reading until the filter has settled.
  void hold(double x, double y, double z) {
    for (int i = 0; i < 80; ++i) tilt(x, y, z);
  }
  // A weather reply to the feed's request (a fix asks for one first when none went out yet).
  void weatherReply(const QByteArray& body) {
    if (weather->pending.empty()) {
      auto source = geo->last();
      ASSERT_TRUE(source);
      source->sendSpeed(10);
    }
    ASSERT_FALSE(weather->pending.empty());
    weather->replyLast(200, body);
  }
  static QByteArray reply(const QString& city, const QString& max, const QString& code) {
    return QStringLiteral(R"(<current><city id="1" name="%1"><country>DE</country></city>)"
                          R"(<temperature value="1" min="0" max="%2" unit="metric"/><weather number="%3"/></current>)")
        .arg(city, max, code)
        .toUtf8();
  }
  // Sends the app to the background and brings it back.
  void backgroundAndBack() {
    app->notifyDeactivate();
    app->notifyActivate();
    frames(1);
  }

  std::shared_ptr<device::fake::FakeGeolocationKit> geo = std::make_shared<device::fake::FakeGeolocationKit>();
  std::shared_ptr<device::fake::FakeAccelerometerKit> acc = std::make_shared<device::fake::FakeAccelerometerKit>();
  std::shared_ptr<FakeWeatherClient> weather = std::make_shared<FakeWeatherClient>();
};
