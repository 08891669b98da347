#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "core/EventDispatcher.h"

class QGeoPositionInfoSource;

namespace device {

// One position fix. Values the source does not report are NaN.
struct GeolocationFix {
  static constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
  // Degrees.
  double latitude = NaN;
  double longitude = NaN;
  // Metres above sea level.
  double altitude = NaN;
  // Metres.
  double horizontalAccuracy = NaN;
  double verticalAccuracy = NaN;
  // Metres per second.
  double speed = NaN;
  // Degrees from true north.
  double heading = NaN;
  // Milliseconds since the epoch.
  double timestamp = NaN;
};

// Carries one fix of Geolocation::UPDATE.
class GeolocationEvent : public core::Event {
 public:
  explicit GeolocationEvent(const std::string& type, GeolocationFix fix = {}) : core::Event(type), fix(fix) {}
  CORE_EVENT_CLONE(GeolocationEvent)

  GeolocationFix fix;
};

// A running position source: fixes arrive as UPDATE (a GeolocationEvent) from creation until the
// source is dropped. STATUS fires when accessDenied() changes.
class Geolocation : public core::EventDispatcher {
 public:
  static inline const std::string UPDATE = "update";
  static inline const std::string STATUS = "status";

  // True when location access is switched off or denied for the app.
  virtual bool accessDenied() const = 0;
  // The interval between fixes the app asks for, in ms; the source may deliver more or less often.
  virtual void setRequestedUpdateInterval(double ms) = 0;
  virtual double requestedUpdateInterval() const = 0;
};

// The phone's positioning: tells whether it exists and makes sources.
class GeolocationKit {
 public:
  virtual ~GeolocationKit() = default;

  // True when the device can report its position.
  virtual bool isSupported() const = 0;
  // A new source, already running; nullptr when unsupported.
  virtual std::shared_ptr<Geolocation> create() = 0;
};

// Positioning on Qt Positioning: each create() asks the factory for a new position source.
class QtGeolocationKit : public GeolocationKit {
 public:
  // Makes a new Qt source, or nullptr when none can be had.
  using SourceFactory = std::function<QGeoPositionInfoSource*()>;

  explicit QtGeolocationKit(SourceFactory factory, bool supported = true);

  // The host's default positioning source (supported when Qt offers one).
  static std::shared_ptr<QtGeolocationKit> system();
  // Replays recorded NMEA sentences at the pace of their time stamps; every source starts the
  // recording from its beginning.
  static std::shared_ptr<QtGeolocationKit> nmeaReplay(QByteArray nmea);
  // The same with a recording made by makeNmea when the first source is created.
  static std::shared_ptr<QtGeolocationKit> nmeaReplay(std::function<QByteArray()> makeNmea);
  // The simulator's default: the file named by SIM_NMEA_FILE when it is set and readable,
  // otherwise the built-in drive (GeolocationDrive.h).
  static std::shared_ptr<QtGeolocationKit> simulatorDefault();
  // The simulator at a device profile's position: empty for simulatorDefault(); the name of a
  // recorded drive (geodrive::routes()); "LAT,LON" for a phone standing there; otherwise an NMEA
  // file, which the default drive stands in for when it cannot be read.
  static std::shared_ptr<QtGeolocationKit> simulatorAt(const QString& position);

  bool isSupported() const override { return supported_; }
  std::shared_ptr<Geolocation> create() override;

 private:
  SourceFactory factory_;
  bool supported_;
};

}  // namespace device
