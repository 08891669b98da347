#pragma once

#include <limits>
#include <optional>
#include <string>

#include "core/Event.h"

// One accelerometer update: accelerations in g along the device axes, and its time stamp in ms.
struct AccelerometerReading {
  double accelerationX = std::numeric_limits<double>::quiet_NaN();
  double accelerationY = std::numeric_limits<double>::quiet_NaN();
  double accelerationZ = std::numeric_limits<double>::quiet_NaN();
  double timestamp = std::numeric_limits<double>::quiet_NaN();
};

// One geolocation fix: position in degrees and speed in metres per second.
struct GeolocationReading {
  double latitude = std::numeric_limits<double>::quiet_NaN();
  double longitude = std::numeric_limits<double>::quiet_NaN();
  double speed = std::numeric_limits<double>::quiet_NaN();
};

// The sensor feed.
class SensorEvents : public core::Event {
 public:
  static inline const std::string SensorEvents_ACCE = "SensorEvents_ACCE";
  static inline const std::string SensorEvents_SPEED = "SensorEvents_SPEED";
  static inline const std::string SensorEvents_GEOLOC = "SensorEvents_GEOLOC";

  explicit SensorEvents(const std::string& type, bool bubbles = true) : core::Event(type, bubbles) {}
  CORE_EVENT_CLONE(SensorEvents)

  // The accelerometer update of SensorEvents_ACCE (empty when unset).
  std::optional<AccelerometerReading> event;
  // The geolocation update of SensorEvents_SPEED (empty when unset).
  std::optional<GeolocationReading> geoEvent;
  // Weather condition code and outside temperature in degrees Celsius, of SensorEvents_GEOLOC.
  double weatherCode = std::numeric_limits<double>::quiet_NaN();
  double temperature = std::numeric_limits<double>::quiet_NaN();
};
