/*
 * Runs callbacks from a queue ordered by due time and then by id, beside a map from id to due time
 * that lets cancel() find a task by id alone; the two must change together. RealClock drives the
 * queue with a single-shot Qt timer set to the earliest due time, ManualClock from advance().
 */
#include "core/Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace core {

namespace {
std::shared_ptr<Clock>& current() {
  static std::shared_ptr<Clock> clock;
  return clock;
}
}  // namespace

Clock& Clock::get() {
  auto& c = current();
  if (!c) c = std::make_shared<RealClock>();
  return *c;
}

void Clock::install(std::shared_ptr<Clock> clock) { current() = std::move(clock); }

Clock::TimerId Clock::schedule(double delayMs, std::function<void()> fn, const Lifetime* owner) {
  // Written as a negation so that NaN becomes 0 too; a NaN due time would break the queue's
  // ordering.
  if (!(delayMs > 0)) delayMs = 0;
  const double due = now() + delayMs;
  const TimerId id = nextId_++;
  Task task;
  task.fn = std::move(fn);
  if (owner) {
    task.owner = owner->lifeToken();
    task.hasOwner = true;
  }
  queue_.emplace(Key{due, id}, std::move(task));
  byId_[id] = due;
  rearm();
  return id;
}

void Clock::cancel(TimerId id) {
  auto it = byId_.find(id);
  if (it == byId_.end()) return;
  queue_.erase(Key{it->second, id});
  byId_.erase(it);
  rearm();
}

bool Clock::isPending(TimerId id) const { return byId_.count(id) != 0; }

double Clock::earliestDue() const { return queue_.empty() ? -1 : queue_.begin()->first.first; }

double Clock::runNextUntil(double limit) {
  if (queue_.empty()) return -1;
  auto it = queue_.begin();
  const double due = it->first.first;
  if (due > limit) return -1;
  Task task = std::move(it->second);
  // The task leaves both maps before it runs, so fn may schedule or cancel freely.
  byId_.erase(it->first.second);
  queue_.erase(it);
  if (!task.hasOwner || !task.owner.expired()) task.fn();
  return due;
}

void Clock::runDue() {
  const double t = now();
  while (runNextUntil(t) >= 0) {
  }
  rearm();
}

struct RealClock::Impl {
  QElapsedTimer elapsed;
  QTimer timer;
};

RealClock::RealClock() : impl_(std::make_unique<Impl>()) {
  impl_->elapsed.start();
  impl_->timer.setSingleShot(true);
  impl_->timer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&impl_->timer, &QTimer::timeout, [this] { runDue(); });
}

RealClock::~RealClock() = default;

double RealClock::now() const { return impl_->elapsed.nsecsElapsed() / 1.0e6; }

void RealClock::rearm() {
  const double due = earliestDue();
  if (due < 0) {
    impl_->timer.stop();
    return;
  }
  const double wait = std::max(0.0, due - now());
  // Rounded up, since with 2.3 ms to wait a 2 ms timer could fire before the task is due.
  impl_->timer.start(static_cast<int>(std::ceil(wait)));
}

void ManualClock::advance(double ms) {
  const double target = now_ + std::max(0.0, ms);
  for (;;) {
    const double due = earliestDue();
    if (due < 0 || due > target) break;
    // A task sees its own due time as now(): in an advance from 0 to 50, a task run at 20 that
    // schedules another 10 ms on gets that one run at 30.
    now_ = std::max(now_, due);
    runNextUntil(now_);
  }
  now_ = target;
}

}  // namespace core
