/*
 * Lets a test make accelerometers, push readings through them by hand and see which ones are still
 * held.
 */
#include "device/AccelerometerFake.h"

namespace device::fake {

void FakeAccelerometer::send(double x, double y, double z, double timestamp) {
  AccelerometerEvent e(UPDATE, x, y, z, timestamp);
  dispatchEvent(e);
}

std::shared_ptr<Accelerometer> FakeAccelerometerKit::create() {
  // Counted before the support check, so refused calls show up as well.
  ++createCount;
  if (!supported) return nullptr;
  auto a = std::make_shared<FakeAccelerometer>();
  // Kept weakly, so the kit does not prolong a sensor's life.
  made_.push_back(a);
  return a;
}

std::shared_ptr<FakeAccelerometer> FakeAccelerometerKit::last() const {
  return made_.empty() ? nullptr : made_.back().lock();
}

int FakeAccelerometerKit::liveCount() const {
  int n = 0;
  for (const auto& w : made_) n += w.expired() ? 0 : 1;
  return n;
}

}  // namespace device::fake
