#include "core/EventDispatcher.h"

#include <algorithm>

namespace core {

EventDispatcher::~EventDispatcher() {
  for (auto& [type, list] : listeners_)
    for (auto& e : list) e->removed = true;
}

void EventDispatcher::purge(EntryList& list) {
  list.erase(std::remove_if(list.begin(), list.end(), [](const auto& e) { return !e->alive(); }), list.end());
}

void EventDispatcher::addEventListener(const std::string& type, const Lifetime* owner, const std::string& key,
                                       Handler fn, bool once) {
  auto& list = listeners_[type];
  purge(list);
  if (!key.empty()) {
    for (const auto& e : list)
      if (e->owner == owner && e->key == key) return;
  }
  auto entry = std::make_shared<Entry>();
  entry->type = type;
  entry->owner = owner;
  if (owner) {
    entry->ownerToken = owner->lifeToken();
    entry->hasOwner = true;
  }
  entry->key = key;
  entry->fn = std::move(fn);
  entry->once = once;
  list.push_back(std::move(entry));
}

void EventDispatcher::removeEventListener(const std::string& type, const Lifetime* owner, const std::string& key) {
  auto it = listeners_.find(type);
  if (it == listeners_.end()) return;
  for (auto& e : it->second)
    if (e->owner == owner && e->key == key) e->removed = true;
  purge(it->second);
}

void EventDispatcher::removeEventListenersOf(const Lifetime* owner) {
  for (auto& [type, list] : listeners_) {
    for (auto& e : list)
      if (e->owner == owner) e->removed = true;
    purge(list);
  }
}

void EventDispatcher::removeEventListeners(const std::string& type) {
  for (auto& [t, list] : listeners_) {
    if (!type.empty() && t != type) continue;
    for (auto& e : list) e->removed = true;
    list.clear();
  }
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
  auto it = listeners_.find(type);
  if (it == listeners_.end()) return false;
  return std::any_of(it->second.begin(), it->second.end(), [](const auto& e) { return e->alive(); });
}

void EventDispatcher::invoke(Event& event) {
  auto it = listeners_.find(event.type());
  if (it == listeners_.end()) return;
  const EntryList snapshot = it->second;  // listeners added during the dispatch wait for the next one
  for (const auto& entry : snapshot) {
    if (!entry->alive()) continue;
    std::shared_ptr<void> ownerHold = entry->hasOwner ? entry->ownerToken.lock() : nullptr;
    if (entry->hasOwner && !ownerHold) continue;
    Handler fn = entry->fn;  // the entry may be removed (and its function destroyed) by the call
    if (entry->once) {
      entry->removed = true;
      auto found = listeners_.find(event.type());
      if (found != listeners_.end()) purge(found->second);
    }
    fn(event);
    if (event.isImmediatePropagationStopped()) return;
  }
}

bool EventDispatcher::dispatchEvent(Event& event) {
  if (event.target_ != nullptr) {
    auto copy = event.clone();
    return dispatchEvent(*copy);
  }
  std::vector<std::shared_ptr<EventDispatcher>> keep;
  std::vector<EventDispatcher*> chain;
  for (EventDispatcher* d = this; d != nullptr; d = event.bubbles() ? d->bubbleParent() : nullptr) {
    chain.push_back(d);
    if (auto strong = d->weak_from_this().lock()) keep.push_back(std::move(strong));
  }
  event.target_ = this;
  for (EventDispatcher* d : chain) {
    event.currentTarget_ = d;
    d->invoke(event);
    if (event.isPropagationStopped()) break;
  }
  event.currentTarget_ = nullptr;
  return !event.isDefaultPrevented();
}

bool EventDispatcher::dispatchEventWith(const std::string& type, bool bubbles) {
  Event e(type, bubbles);
  return dispatchEvent(e);
}

}  // namespace core
