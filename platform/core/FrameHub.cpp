/*
 * Keeps one process-wide list of frame callbacks and calls them on each tick(), after pruning
 * those whose owner's token has expired.
 */
#include "core/FrameHub.h"

#include <algorithm>

namespace core {

FrameHub& FrameHub::get() {
  static FrameHub hub;
  return hub;
}

void FrameHub::subscribe(const Lifetime* owner, std::function<void(double)> fn) {
  auto sub = std::make_shared<Sub>();
  sub->owner = owner;
  sub->token = owner->lifeToken();
  sub->fn = std::move(fn);
  subs_.push_back(std::move(sub));
}

void FrameHub::unsubscribe(const Lifetime* owner) {
  subs_.erase(std::remove_if(subs_.begin(), subs_.end(), [owner](const auto& s) { return s->owner == owner; }),
              subs_.end());
}

void FrameHub::tick(double passedSeconds) {
  subs_.erase(std::remove_if(subs_.begin(), subs_.end(), [](const auto& s) { return s->token.expired(); }),
              subs_.end());
  // Callbacks may subscribe or unsubscribe, which would invalidate iteration over subs_. A
  // subscriber added during a tick first runs on the next one.
  const auto snapshot = subs_;
  for (const auto& s : snapshot) {
    auto hold = s->token.lock();
    if (!hold) continue;
    if (std::find(subs_.begin(), subs_.end(), s) == subs_.end()) continue;  // unsubscribed meanwhile
    s->fn(passedSeconds);
  }
}

}  // namespace core
