#pragma once

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/EventDispatcher.h"

namespace device {

// Carries one reading of Accelerometer::UPDATE: accelerations in g along the device axes and
// the reading's time stamp in ms.
class AccelerometerEvent : public core::Event {
 public:
  explicit AccelerometerEvent(const std::string& type, double x = 0, double y = 0, double z = 0, double timestamp = 0)
      : core::Event(type), accelerationX(x), accelerationY(y), accelerationZ(z), timestamp(timestamp) {}
  CORE_EVENT_CLONE(AccelerometerEvent)

  double accelerationX;
  double accelerationY;
  double accelerationZ;
  double timestamp;
};

// A running accelerometer: readings arrive as UPDATE from creation until it is dropped.
class Accelerometer : public core::EventDispatcher {
 public:
  static inline const std::string UPDATE = "update";

  // The interval between readings the app asks for, in ms.
  virtual void setRequestedUpdateInterval(double ms) = 0;
  virtual double requestedUpdateInterval() const = 0;
};

// The phone's accelerometer: tells whether it exists and makes running sensors.
class AccelerometerKit {
 public:
  // The interval a new sensor starts with.
  static constexpr double kDefaultIntervalMs = 100;

  virtual ~AccelerometerKit() = default;

  virtual bool isSupported() const = 0;
  // A new running sensor at the default interval; nullptr when unsupported.
  virtual std::shared_ptr<Accelerometer> create() = 0;
};

// The host's accelerometer on Qt Sensors (supported when a backend offers one).
class QtAccelerometerKit : public AccelerometerKit {
 public:
  bool isSupported() const override;
  std::shared_ptr<Accelerometer> create() override;
};

// A tilt the host sets (keys, a scripted feed): every sensor it made reads the current tilt at
// its interval on the one clock.
class ScriptedAccelerometerKit : public AccelerometerKit {
 public:
  bool isSupported() const override { return supported; }
  std::shared_ptr<Accelerometer> create() override;

  // Sets the accelerations (g) that every sensor reports from its next reading on.
  void setTilt(double x, double y, double z);
  // Adds to the current tilt (a key press tilts a little), each axis kept within -1..1.
  void nudge(double dx, double dy, double dz);
  double tiltX() const { return x_; }
  double tiltY() const { return y_; }
  double tiltZ() const { return z_; }

  bool supported = true;

 private:
  friend class ScriptedAccelerometer;
  // Lets the sensors notice that the kit is gone.
  std::shared_ptr<ScriptedAccelerometerKit*> self_;
  // Upright in portrait, as in a car mount: gravity along +y, as the Qt kit reports it.
  double x_ = 0, y_ = 1, z_ = 0;
};

}  // namespace device
