#pragma once

#include <functional>

#include "core/Clock.h"
#include "core/Lifetime.h"

namespace core {

// Frame ticks at a settable rate on the one clock. Each tick reports the seconds passed since
// the previous one.
class FrameTicker : public Lifetime {
 public:
  explicit FrameTicker(std::function<void(double passedSeconds)> onFrame);
  ~FrameTicker() override;

  void setFrameRate(double fps);
  double frameRate() const { return fps_; }
  void start();
  void stop();
  bool running() const { return running_; }
  // Brings the next tick forward to the next turn of the loop (when running), for a change
  // that should show without waiting out the interval; the ticks after it keep the rate.
  void tickSoon();

 private:
  void arm();
  void schedule();  // the pending tick, at nextDue_
  std::function<void(double)> onFrame_;
  double fps_ = 40;
  bool running_ = false;
  double last_ = 0;
  double nextDue_ = 0;
  Clock::TimerId pending_ = 0;
};

}  // namespace core
