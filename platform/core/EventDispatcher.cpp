/*
 * Keeps a list of listeners per event type and runs them on the dispatching object and, for a
 * bubbling event, on its parents. Removal marks an entry at once, while purge() may drop it from
 * the list later; a dispatch under way walks a snapshot sharing the same entries, so it sees the
 * mark. A list that reaches 16 entries also gets an index by owner and key.
 */
#include "core/EventDispatcher.h"

#include <algorithm>

namespace core {

// A handler may destroy its dispatcher; the mark stops the running snapshot from calling the
// remaining entries.
EventDispatcher::~EventDispatcher() {
  for (auto& [type, l] : listeners_)
    for (auto& e : l.list) e->removed = true;
}

namespace {
// From this many listeners of one type on, a type's list is indexed and purged in batches.
constexpr std::size_t kLongList = 16;
}  // namespace

// Index records go first because their keys are views of the entries' own strings. The pointer
// comparison spares a record that belongs to another entry of the same identity.
void EventDispatcher::purge(Listeners& l) {
  if (l.indexed) {
    for (const auto& e : l.list) {
      if (e->alive() || e->key.empty()) continue;
      const auto it = l.index.find(Id{e->owner, e->key});
      if (it != l.index.end() && it->second == e.get()) l.index.erase(it);
    }
  }
  std::erase_if(l.list, [](const auto& e) { return !e->alive(); });
  l.removedSincePurge = 0;
  // With 5 entries left the threshold is 32, with 40 it is 80.
  l.purgeAt = 2 * std::max(l.list.size(), kLongList);
}

// A new owner can have the address of a dead one, so a match on owner and key counts only while
// the entry is alive.
EventDispatcher::Entry* EventDispatcher::findLive(Listeners& l, const Lifetime* owner, std::string_view key) {
  if (l.indexed) {
    const auto it = l.index.find(Id{owner, key});
    return it != l.index.end() && it->second->alive() ? it->second : nullptr;
  }
  for (const auto& e : l.list)
    if (e->owner == owner && e->key == key && e->alive()) return e.get();
  return nullptr;
}

void EventDispatcher::retire(Listeners& l, Entry& e) {
  e.removed = true;
  if (l.indexed && !e.key.empty()) {
    const auto it = l.index.find(Id{e.owner, e.key});
    if (it != l.index.end() && it->second == &e) l.index.erase(it);
  }
  ++l.removedSincePurge;
  // A list of 20 is purged at the tenth removal, one below 16 at each. The purge may free e, so a
  // caller that still needs it must hold its own reference.
  if (l.list.size() < kLongList || 2 * l.removedSincePurge >= l.list.size()) purge(l);
}

void EventDispatcher::addEventListener(const std::string& type, const Lifetime* owner, std::string key, Handler fn,
                                       bool once) {
  auto& l = listeners_[type];
  if (l.list.size() < kLongList || l.list.size() >= l.purgeAt) purge(l);
  if (!key.empty() && findLive(l, owner, key)) return;
  auto entry = std::make_shared<Entry>();
  entry->owner = owner;
  if (owner) {
    entry->ownerToken = owner->lifeToken();
    entry->hasOwner = true;
  }
  entry->key = std::move(key);
  entry->fn = std::move(fn);
  entry->once = once;
  Entry* added = entry.get();
  l.list.push_back(std::move(entry));
  if (l.indexed) {
    if (!added->key.empty()) {
      // A dead registration of the same identity may still be indexed; the view must be the new key's.
      l.index.erase(Id{owner, added->key});
      l.index.emplace(Id{owner, added->key}, added);
    }
  } else if (l.list.size() >= kLongList) {
    for (const auto& e : l.list)
      if (!e->key.empty() && e->alive()) l.index.emplace(Id{e->owner, e->key}, e.get());
    l.indexed = true;
  }
}

void EventDispatcher::removeEventListener(const std::string& type, const Lifetime* owner, const std::string& key) {
  auto it = listeners_.find(type);
  if (it == listeners_.end()) return;
  Listeners& l = it->second;
  if (!key.empty()) {
    // A keyed registration is unique among the live ones.
    if (Entry* e = findLive(l, owner, key)) retire(l, *e);
    return;
  }
  for (auto& e : l.list)
    if (e->owner == owner && e->key.empty()) e->removed = true;
  purge(l);
}

void EventDispatcher::removeEventListenersOf(const Lifetime* owner) {
  for (auto& [type, l] : listeners_) {
    for (auto& e : l.list)
      if (e->owner == owner) e->removed = true;
    purge(l);
  }
}

void EventDispatcher::removeEventListeners(const std::string& type) {
  for (auto& [t, l] : listeners_) {
    if (!type.empty() && t != type) continue;
    for (auto& e : l.list) e->removed = true;
    // The indexed flag stays set, so later additions fill the emptied index directly, however
    // short the list is.
    l.list.clear();
    l.index.clear();
    l.removedSincePurge = 0;
    l.purgeAt = 0;
  }
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
  auto it = listeners_.find(type);
  if (it == listeners_.end()) return false;
  const EntryList& list = it->second.list;
  return std::any_of(list.begin(), list.end(), [](const auto& e) { return e->alive(); });
}

void EventDispatcher::invoke(Event& event) {
  auto it = listeners_.find(event.type());
  if (it == listeners_.end()) return;
  const EntryList snapshot = it->second.list;  // listeners added during the dispatch wait for the next one
  for (const auto& entry : snapshot) {
    if (!entry->alive()) continue;
    std::shared_ptr<void> ownerHold = entry->hasOwner ? entry->ownerToken.lock() : nullptr;
    if (entry->hasOwner && !ownerHold) continue;
    if (entry->once) {
      // Retired before the call, so that a nested dispatch of the same type cannot run it again.
      // The type is looked up anew because an earlier handler may have added types, and a rehash
      // invalidates the iterator.
      auto found = listeners_.find(event.type());
      if (found != listeners_.end())
        retire(found->second, *entry);
      else
        entry->removed = true;
    }
    // The snapshot holds the entry, and so its function, through the call, even when the call
    // removes it.
    entry->fn(event);
    if (event.isImmediatePropagationStopped()) return;
  }
}

bool EventDispatcher::dispatchEvent(Event& event) {
  // A set target marks an event already dispatched. The clone starts with no target and clear stop
  // flags, and the result returned is the clone's.
  if (event.target_ != nullptr) {
    auto copy = event.clone();
    return dispatchEvent(*copy);
  }
  if (!event.bubbles()) {
    // The chain is this object alone.
    const auto keep = weak_from_this().lock();
    event.target_ = event.currentTarget_ = this;
    invoke(event);
    event.currentTarget_ = nullptr;
    return !event.isDefaultPrevented();
  }
  std::vector<std::shared_ptr<EventDispatcher>> keep;
  std::vector<EventDispatcher*> chain;
  // The chain is fixed before any listener runs, so a handler that moves an object in the tree
  // does not change who gets the event. Objects not owned by a shared_ptr yield no strong
  // reference and are not kept alive here.
  for (EventDispatcher* d = this; d != nullptr; d = d->bubbleParent()) {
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
