#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>

#include "core/Lifetime.h"

namespace core {

// The one clock of the app. Every timer, tween, frame tick and now() reads it, so a test can
// install a ManualClock and step minutes of app time in milliseconds.
class Clock {
 public:
  using TimerId = std::uint64_t;

  virtual ~Clock() = default;

  // The clock in use (a RealClock unless a test installed another one).
  static Clock& get();
  // Replaces the clock in use; pending tasks of the old clock are dropped.
  static void install(std::shared_ptr<Clock> clock);

  // Milliseconds since the clock started.
  virtual double now() const = 0;

  // Runs fn once, delayMs from now (a negative delay counts as 0). With an owner, the task is
  // dropped when the owner dies.
  TimerId schedule(double delayMs, std::function<void()> fn, const Lifetime* owner = nullptr);
  void cancel(TimerId id);
  bool isPending(TimerId id) const;
  std::size_t pendingCount() const { return byId_.size(); }

 protected:
  // Called whenever the earliest due time may have changed.
  virtual void rearm() {}
  // Earliest due time, or a negative number when nothing is queued.
  double earliestDue() const;
  // Runs every task whose due time is at most now(), in due order.
  void runDue();
  // Runs the earliest task when it is due at or before limit; returns its due time or -1.
  double runNextUntil(double limit);

 private:
  struct Task {
    std::function<void()> fn;
    std::weak_ptr<void> owner;
    bool hasOwner = false;
  };
  using Key = std::pair<double, TimerId>;
  std::map<Key, Task> queue_;
  std::unordered_map<TimerId, double> byId_;
  static inline TimerId nextId_ = 1;  // unique across clocks, so a stale id never cancels a new task
};

// Wall-clock time on Qt's event loop.
class RealClock : public Clock {
 public:
  RealClock();
  ~RealClock() override;
  double now() const override;

 protected:
  void rearm() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Test clock: time moves only when advance() is called.
class ManualClock : public Clock {
 public:
  double now() const override { return now_; }
  // Moves time forward by ms, running every task that falls due on the way at its due time.
  void advance(double ms);

 private:
  double now_ = 0;
};

}  // namespace core
