#pragma once

#include <QString>
#include <QUrl>
#include <limits>
#include <memory>

#include "core/EventDispatcher.h"

namespace device {
class Geolocation;
class Accelerometer;
class GeolocationEvent;
class AccelerometerEvent;
}  // namespace device

// The sensor feed: GPS fixes as SensorEvents_SPEED, accelerometer readings as SensorEvents_ACCE
// and, at the first fix after each start of the sensors and every 39th fix after it, the weather
// at the position as SensorEvents_GEOLOC (also stored in GlobalVars). Events are dispatched on
// the feed itself.
class SensorManager : public core::EventDispatcher {
 public:
  // Fix interval asked for until the first fix, and after it.
  static constexpr double kFirstFixIntervalMs = 1000;
  static constexpr double kFixIntervalMs = 3000;
  // A weather request goes out when the fix counter reaches this (and at the first fix).
  static constexpr int kWeatherEveryFix = 40;

  // The single feed, created (and its sensors started) on first use.
  static SensorManager& instance();
  // True once the feed exists.
  static bool hasInstance();
  // Drops the single feed (tests).
  static void reset();

  // Only instance() creates the feed: any other construction throws std::logic_error
  // ("Singleton error").
  SensorManager();
  ~SensorManager() override;

  // Drops the geolocation and accelerometer sources: no SPEED or ACCE until resume().
  void pause();
  // Starts the sensors again, as at creation; sources still held are kept.
  void resume();

  // The condition name of the last weather code ("" before any).
  QString weatherCondition = QStringLiteral("");
  // City and country code of the last weather reply (null before the first one).
  QString city;
  QString country;
  // The day's maximum temperature of the last reply, rounded (NaN before the first one).
  double temp = std::numeric_limits<double>::quiet_NaN();

  // The fix counter since the last start of the sensors (1 again after each weather request).
  int fixCounter() const { return fixCount_; }
  // True while a geolocation or accelerometer source is held.
  bool hasGeolocation() const { return geo_ != nullptr; }
  bool hasAccelerometer() const { return acc_ != nullptr; }
  // The weather request for a position: the request base with "&lat=" and "&lon=".
  QUrl weatherUrl(double latitude, double longitude) const;

 private:
  void initSensors();
  void onFix(device::GeolocationEvent& e);
  void onReading(device::AccelerometerEvent& e);
  void requestWeather(double latitude, double longitude);
  void onWeatherReply(int status, const QByteArray& body);
  void popup(const char* key);

  std::shared_ptr<device::Geolocation> geo_;
  std::shared_ptr<device::Accelerometer> acc_;
  double lastLatitude_ = std::numeric_limits<double>::quiet_NaN();
  double lastLongitude_ = std::numeric_limits<double>::quiet_NaN();
  double weatherCode_ = std::numeric_limits<double>::quiet_NaN();
  int fixCount_ = 0;
  QString requestBase_;
  bool safeTransport_ = false;

  static inline std::shared_ptr<SensorManager> instance_;
  static inline bool creating_ = false;
};
