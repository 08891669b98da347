#pragma once

#include <functional>
#include <string>

#include "core/Clock.h"
#include "core/EventDispatcher.h"

namespace core {

// A one-shot or repeating timer on the one clock. Dispatches TIMER at every tick and
// TIMER_COMPLETE after the last one of a finite repeat count.
class Timer : public EventDispatcher {
 public:
  static inline const std::string TIMER = "timer";
  static inline const std::string TIMER_COMPLETE = "timerComplete";

  // repeatCount 0 repeats forever.
  explicit Timer(double delayMs, int repeatCount = 0);
  ~Timer() override;

  void start();
  void stop();
  // Stops and sets the tick count back to 0.
  void reset();
  bool running() const { return running_; }
  int currentCount() const { return count_; }
  double delay() const { return delay_; }
  void setDelay(double ms);
  int repeatCount() const { return repeatCount_; }
  void setRepeatCount(int n) { repeatCount_ = n; }

 private:
  void arm();
  void tick();

  double delay_;
  int repeatCount_;
  int count_ = 0;
  bool running_ = false;
  Clock::TimerId pending_ = 0;
};

// Runs fn once after delayMs on the one clock; dropped when owner dies. Returns a handle for
// cancelLater().
Clock::TimerId callLater(double delayMs, const Lifetime* owner, std::function<void()> fn);
void cancelLater(Clock::TimerId id);

}  // namespace core
