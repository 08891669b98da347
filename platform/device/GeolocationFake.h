#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/Clock.h"
#include "device/Geolocation.h"

namespace device::fake {

// A position source a test drives: sendFix() delivers a fix at once; with a script, the source
// also delivers a fix every requested interval on the one clock (an interval change re-arms
// from now, as a real source does). Records every interval asked for.
class FakeGeolocation : public Geolocation {
 public:
  // Fix number n (1-based) of this source.
  using Script = std::function<GeolocationFix(int n)>;

  explicit FakeGeolocation(bool denied = false, Script script = {});
  ~FakeGeolocation() override;

  bool accessDenied() const override { return denied; }
  void setRequestedUpdateInterval(double ms) override;
  double requestedUpdateInterval() const override { return interval_; }

  // Delivers one fix now.
  void sendFix(const GeolocationFix& fix);
  // Delivers one fix with that speed in m/s, at an arbitrary position.
  void sendSpeed(double speed);
  // Switches the access state and tells listeners.
  void setDenied(bool value);

  bool denied = false;
  // Every interval asked for, in order.
  std::vector<double> intervals;
  // Fixes delivered so far.
  int fixCount = 0;

 private:
  void arm();
  Script script_;
  double interval_ = 1000;
  core::Clock::TimerId pending_ = 0;
};

// Positioning a test scripts: supported or not, access denied or not; keeps every source it made.
class FakeGeolocationKit : public GeolocationKit {
 public:
  bool isSupported() const override { return supported; }
  std::shared_ptr<Geolocation> create() override;

  // The source made last (it may since have been dropped by its user: then nullptr).
  std::shared_ptr<FakeGeolocation> last() const;
  // How many sources made are still held by someone.
  int liveCount() const;

  bool supported = true;
  // New sources start with this access state.
  bool denied = false;
  // New sources deliver fixes on the clock when set.
  FakeGeolocation::Script script;
  int createCount = 0;

 private:
  std::vector<std::weak_ptr<FakeGeolocation>> made_;
};

}  // namespace device::fake
