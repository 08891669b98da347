#pragma once

#include <memory>
#include <vector>

#include "device/Accelerometer.h"

namespace device::fake {

// An accelerometer a test drives with send().
class FakeAccelerometer : public Accelerometer {
 public:
  void setRequestedUpdateInterval(double ms) override { interval_ = ms; }
  double requestedUpdateInterval() const override { return interval_; }

  // Delivers one reading now.
  void send(double x, double y, double z, double timestamp = 0);

 private:
  double interval_ = AccelerometerKit::kDefaultIntervalMs;
};

// An accelerometer kit a test scripts; keeps every sensor it made.
class FakeAccelerometerKit : public AccelerometerKit {
 public:
  bool isSupported() const override { return supported; }
  std::shared_ptr<Accelerometer> create() override;

  // The sensor made last, or nullptr when it has been dropped.
  std::shared_ptr<FakeAccelerometer> last() const;
  // How many sensors made are still held by someone.
  int liveCount() const;

  bool supported = true;
  int createCount = 0;

 private:
  std::vector<std::weak_ptr<FakeAccelerometer>> made_;
};

}  // namespace device::fake
