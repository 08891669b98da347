#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/Lifetime.h"
#include "tween/Easing.h"

namespace vesto {
class DisplayObject;
}

// Tweens of numeric properties, advanced once per frame from core::FrameHub.
//
// - A tween's length is in seconds (summed from each frame's passed time) or in frames.
// - A new tween of a property of an object replaces the one running for that property; the
//   other properties of the older tween keep running. A tween that loses all of its
//   properties this way ends without calling its onComplete.
// - Start values are read when the tween starts (after its delay); the last step sets the
//   end values exactly.
// - A zero length (and no delay) sets the end values and calls onComplete at once, inside
//   the call that asked for it.
// - Targets are held weakly: a target that is destroyed or disposed drops its tweens
//   silently (no further value is set, no onComplete).
namespace tween {

// The length of a tween: seconds of frame time, or a number of frames.
struct Duration {
  enum class Unit { Seconds, Frames };
  double amount = 0;
  Unit unit = Unit::Seconds;
};

// A length in seconds of frame time.
inline Duration seconds(double s) { return {s, Duration::Unit::Seconds}; }
// A length in frames, whatever time each frame takes.
inline Duration frames(double n) { return {n, Duration::Unit::Frames}; }

// The optional parts of a tween, set in a chain: Options().ease(Ease::SineOut).onComplete(fn).
class Options {
 public:
  // The curve; ease-out quadratic unless set.
  Ease ease() const { return ease_; }
  Options& ease(Ease e) {
    ease_ = e;
    return *this;
  }
  // Wait before starting, in the unit of the tween's length.
  double delay() const { return delay_; }
  Options& delay(double d) {
    delay_ = d;
    return *this;
  }
  // Runs once, after the end values are set.
  const std::function<void()>& onComplete() const { return onComplete_; }
  Options& onComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return *this;
  }

 private:
  Ease ease_ = Ease::QuadOut;
  double delay_ = 0;
  std::function<void()> onComplete_;
};

// End values of display-object properties by name: "x", "y", "scaleX", "scaleY", "rotation",
// "alpha", "width", "height", "pivotX", "pivotY".
using Properties = std::vector<std::pair<std::string, double>>;

// Tweens properties of a display object to their end values. Returns false, and starts
// nothing, when target is null or a property name is unknown.
bool to(vesto::DisplayObject* target, Duration length, const Properties& properties, Options options = {});

// One value of an app object, read and written through functions.
struct Value {
  // Identifies the value among the target's tweened values (for replacement).
  std::string name;
  std::function<double()> get;
  std::function<void(double)> set;
  double end = 0;
};

// Tweens values of any object; target identifies it (for replacement, kill and isTweening)
// and is held weakly through its lifetime token, so the functions never run after it dies.
// Returns false, and starts nothing, when target is null or a value lacks a getter or setter.
bool toValues(const core::Lifetime* target, Duration length, std::vector<Value> values, Options options = {});

// Stops every tween of target where it stands; their onComplete functions are not called.
void killTweensOf(const core::Lifetime* target);

// True while target has a tween running or waiting for its delay.
bool isTweening(const core::Lifetime* target);

}  // namespace tween
