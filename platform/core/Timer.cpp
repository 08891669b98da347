/*
 * Counts ticks on top of single-shot Clock timers: each tick() arms the next until repeatCount_ is
 * reached.
 */
#include "core/Timer.h"

#include <algorithm>

namespace core {

Timer::Timer(double delayMs, int repeatCount) : delay_(std::max(1.0, delayMs)), repeatCount_(repeatCount) {}

Timer::~Timer() { stop(); }

void Timer::arm() {
  pending_ = Clock::get().schedule(delay_, [this] { tick(); }, this);
}

void Timer::start() {
  if (running_) return;
  // A finished timer stays finished until reset() clears the count or the repeat count is raised.
  if (repeatCount_ > 0 && count_ >= repeatCount_) return;
  running_ = true;
  arm();
}

void Timer::stop() {
  if (pending_) Clock::get().cancel(pending_);
  pending_ = 0;
  running_ = false;
}

void Timer::reset() {
  stop();
  count_ = 0;
}

void Timer::setDelay(double ms) {
  delay_ = std::max(1.0, ms);
  if (running_) {
    // The new delay counts in full from now; time already waited is lost.
    Clock::get().cancel(pending_);
    arm();
  }
}

void Timer::tick() {
  pending_ = 0;
  ++count_;
  const bool last = repeatCount_ > 0 && count_ >= repeatCount_;
  if (last)
    running_ = false;
  else
    arm();
  // A listener may release the last shared reference; this one keeps the timer alive until both
  // events are out.
  auto hold = weak_from_this().lock();
  dispatchEventWith(TIMER);
  if (last) dispatchEventWith(TIMER_COMPLETE);
}

Clock::TimerId callLater(double delayMs, const Lifetime* owner, std::function<void()> fn) {
  return Clock::get().schedule(delayMs, std::move(fn), owner);
}

void cancelLater(Clock::TimerId id) { Clock::get().cancel(id); }

}  // namespace core
