/*
 * Turns accelerometer readings into UPDATE events in g, either from Qt's sensor or from a tilt the
 * host sets. A Qt sensor is driven by its backend's signal, a scripted one by a timer that it arms
 * again on each tick. Both run from construction to destruction, and a listener may drop the
 * sensor while it is being told.
 */
#include "device/Accelerometer.h"

#include <QAccelerometer>
#include <QObject>
#include <QPointer>
#include <QSensor>
#include <algorithm>

#include "core/Timer.h"

namespace device {

namespace {

constexpr double kStandardGravity = 9.80665;

// One Qt accelerometer behind the interface.
class QtAccelerometer : public Accelerometer {
 public:
  QtAccelerometer() : sensor_(new QAccelerometer()) {
    // Qt takes a rate in Hz, not an interval: the default 100 ms becomes 10, and 300 ms is cut to
    // 3.
    sensor_->setDataRate(static_cast<int>(1000.0 / interval_));
    QObject::connect(sensor_, &QSensor::readingChanged, sensor_, [this] {
      const QAccelerometerReading* r = sensor_->reading();
      if (!r) return;
      // Qt reports m/s² and a time stamp in microseconds.
      AccelerometerEvent e(UPDATE, r->x() / kStandardGravity, r->y() / kStandardGravity, r->z() / kStandardGravity,
                           static_cast<double>(r->timestamp()) / 1000.0);
      dispatchEvent(e);  // may drop this sensor: nothing below touches it
    });
    sensor_->start();
  }
  ~QtAccelerometer() override {
    if (!sensor_) return;
    // The lambda holds a raw this, so it has to go before the object does.
    QObject::disconnect(sensor_, nullptr, nullptr, nullptr);
    sensor_->stop();
    // Deleted later because this destructor may run inside the sensor's own readingChanged, when a
    // listener drops the last reference.
    sensor_->deleteLater();
  }
  void setRequestedUpdateInterval(double ms) override {
    interval_ = std::max(1.0, ms);
    if (sensor_) sensor_->setDataRate(static_cast<int>(1000.0 / interval_));
  }
  double requestedUpdateInterval() const override { return interval_; }

 private:
  QPointer<QAccelerometer> sensor_;
  double interval_ = AccelerometerKit::kDefaultIntervalMs;
};

}  // namespace

// Reads the kit's tilt at its interval on the one clock.
class ScriptedAccelerometer : public Accelerometer {
 public:
  explicit ScriptedAccelerometer(std::weak_ptr<ScriptedAccelerometerKit*> kit) : kit_(std::move(kit)) { arm(); }
  ~ScriptedAccelerometer() override { core::Clock::get().cancel(pending_); }

  void setRequestedUpdateInterval(double ms) override {
    interval_ = std::max(1.0, ms);
    arm();
  }
  double requestedUpdateInterval() const override { return interval_; }

 private:
  void arm() {
    // Dropping the pending tick keeps a single timer per sensor, so a new interval counts from
    // now.
    core::Clock::get().cancel(pending_);
    pending_ = core::Clock::get().schedule(
        interval_, [this] { tick(); }, this);
  }
  void tick() {
    auto kit = kit_.lock();
    // Without its kit the sensor does not arm again and falls silent.
    if (!kit) return;
    // Armed before the dispatch: a listener that changes the interval then replaces this timer,
    // and nothing has to touch the sensor afterwards.
    arm();
    const ScriptedAccelerometerKit& k = **kit;
    AccelerometerEvent e(UPDATE, k.x_, k.y_, k.z_, core::Clock::get().now());
    dispatchEvent(e);
  }

  std::weak_ptr<ScriptedAccelerometerKit*> kit_;
  double interval_ = AccelerometerKit::kDefaultIntervalMs;
  core::Clock::TimerId pending_ = 0;
};

bool QtAccelerometerKit::isSupported() const { return !QSensor::sensorsForType(QAccelerometer::sensorType).isEmpty(); }

std::shared_ptr<Accelerometer> QtAccelerometerKit::create() {
  if (!isSupported()) return nullptr;
  return std::make_shared<QtAccelerometer>();
}

std::shared_ptr<Accelerometer> ScriptedAccelerometerKit::create() {
  if (!supported) return nullptr;
  // Sensors hold this only weakly, so it expires with the kit, even if they outlive it.
  if (!self_) self_ = std::make_shared<ScriptedAccelerometerKit*>(this);
  return std::make_shared<ScriptedAccelerometer>(self_);
}

void ScriptedAccelerometerKit::setTilt(double x, double y, double z) {
  x_ = x;
  y_ = y;
  z_ = z;
}

void ScriptedAccelerometerKit::nudge(double dx, double dy, double dz) {
  // Clamps the sum, not the step: from y = 1 a nudge of +0.1 stays at 1, and a following -0.1
  // gives 0.9.
  x_ = std::clamp(x_ + dx, -1.0, 1.0);
  y_ = std::clamp(y_ + dy, -1.0, 1.0);
  z_ = std::clamp(z_ + dz, -1.0, 1.0);
}

}  // namespace device
