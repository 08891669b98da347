/*
 * Delivers fixes by hand or from a script on the shared clock. Both ways go through sendFix(),
 * which counts the fix, re-arms the timer and then dispatches. The kit keeps weak pointers, so it
 * can count live sources without keeping them alive.
 */
#include "device/GeolocationFake.h"

namespace device::fake {

FakeGeolocation::FakeGeolocation(bool denied, Script script) : denied(denied), script_(std::move(script)) { arm(); }

// The scheduled callback holds this, so it must not outlive the object.
FakeGeolocation::~FakeGeolocation() { core::Clock::get().cancel(pending_); }

void FakeGeolocation::setRequestedUpdateInterval(double ms) {
  intervals.push_back(ms);
  interval_ = ms;
  arm();
}

void FakeGeolocation::arm() {
  if (!script_) return;
  core::Clock::get().cancel(pending_);
  // The count rises only inside sendFix(), hence the + 1: the first fix is number 1. Fixes sent by
  // hand use up numbers too.
  pending_ = core::Clock::get().schedule(
      interval_, [this] { sendFix(script_(fixCount + 1)); }, this);
}

void FakeGeolocation::sendFix(const GeolocationFix& fix) {
  ++fixCount;
  // Re-armed before the listeners run: one of them may change the interval or drop us.
  arm();
  GeolocationEvent e(UPDATE, fix);
  dispatchEvent(e);
}

void FakeGeolocation::sendSpeed(double speed) {
  GeolocationFix f;
  f.latitude = 48.1372;
  f.longitude = 11.5756;
  f.speed = speed;
  sendFix(f);
}

void FakeGeolocation::setDenied(bool value) {
  if (denied == value) return;
  denied = value;
  dispatchEventWith(STATUS);
}

std::shared_ptr<Geolocation> FakeGeolocationKit::create() {
  ++createCount;
  if (!supported) return nullptr;
  auto g = std::make_shared<FakeGeolocation>(denied, script);
  made_.push_back(g);
  return g;
}

std::shared_ptr<FakeGeolocation> FakeGeolocationKit::last() const {
  return made_.empty() ? nullptr : made_.back().lock();
}

int FakeGeolocationKit::liveCount() const {
  int n = 0;
  for (const auto& w : made_) n += w.expired() ? 0 : 1;
  return n;
}

}  // namespace device::fake
