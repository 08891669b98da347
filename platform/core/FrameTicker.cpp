#include "core/FrameTicker.h"

#include <algorithm>

namespace core {

FrameTicker::FrameTicker(std::function<void(double)> onFrame) : onFrame_(std::move(onFrame)) {}

FrameTicker::~FrameTicker() { stop(); }

void FrameTicker::setFrameRate(double fps) {
  fps_ = fps > 0 ? fps : 40;
  if (running_) {
    Clock::get().cancel(pending_);
    nextDue_ = Clock::get().now();
    arm();
  }
}

void FrameTicker::start() {
  if (running_) return;
  running_ = true;
  last_ = Clock::get().now();
  nextDue_ = last_;
  arm();
}

void FrameTicker::stop() {
  if (pending_) Clock::get().cancel(pending_);
  pending_ = 0;
  running_ = false;
}

void FrameTicker::tickSoon() {
  if (!running_) return;
  Clock& clock = Clock::get();
  if (pending_) clock.cancel(pending_);
  // The following ticks keep the interval from this one.
  nextDue_ = clock.now();
  schedule();
}

void FrameTicker::arm() {
  Clock& clock = Clock::get();
  const double interval = 1000.0 / fps_;
  nextDue_ += interval;
  // A slow frame does not make frames pile up: the next one is at least a moment away.
  if (nextDue_ < clock.now()) nextDue_ = clock.now() + 1;
  schedule();
}

void FrameTicker::schedule() {
  Clock& clock = Clock::get();
  pending_ = clock.schedule(nextDue_ - clock.now(), [this] {
    pending_ = 0;
    const double t = Clock::get().now();
    const double passed = std::max(0.0, (t - last_) / 1000.0);
    last_ = t;
    arm();
    onFrame_(passed);
  }, this);
}

}  // namespace core
