/*
 * Queues tasks and drains them in posting order from a single queued Qt call. Without an
 * application object they wait for an explicit runPending().
 */
#include "core/Loop.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <deque>
#include <memory>

namespace core {

namespace {
struct Task {
  std::function<void()> fn;
  std::weak_ptr<void> owner;
  // An empty weak_ptr also counts as expired, so this flag tells ownerless tasks from orphaned
  // ones.
  bool hasOwner = false;
};
std::deque<Task>& queue() {
  static std::deque<Task> q;
  return q;
}
bool& wakeQueued() {
  static bool queued = false;
  return queued;
}
}  // namespace

void Loop::post(std::function<void()> fn, const Lifetime* owner) {
  Task t;
  t.fn = std::move(fn);
  if (owner) {
    t.owner = owner->lifeToken();
    t.hasOwner = true;
  }
  queue().push_back(std::move(t));
  if (!wakeQueued() && QCoreApplication::instance()) {
    wakeQueued() = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] {
      // Cleared before draining, so a post made from a running task can request another wake.
      wakeQueued() = false;
      runPending();
    }, Qt::QueuedConnection);
  }
}

void Loop::runPending() {
  auto& q = queue();
  while (!q.empty()) {
    Task t = std::move(q.front());
    q.pop_front();
    if (!t.hasOwner || !t.owner.expired()) t.fn();
  }
}

bool Loop::hasPending() { return !queue().empty(); }

}  // namespace core
