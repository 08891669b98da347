#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "core/Event.h"
#include "core/Lifetime.h"

namespace core {

// Event source for display objects and plain managers alike.
// - Listeners run in registration order.
// - The same handler of the same owner registered twice for one type is one registration.
// - A listener removed during a dispatch is not called.
// - A listener never outlives its owner (see Lifetime).
// - Dispatch on an object bubbles to its parents when the event bubbles; the bubble chain is
//   kept alive for the dispatch, so a handler may remove or dispose what is being dispatched on.
class EventDispatcher : public Lifetime, public std::enable_shared_from_this<EventDispatcher> {
 public:
  using Handler = std::function<void(Event&)>;

  EventDispatcher() = default;
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;
  ~EventDispatcher() override;

  // Registers fn for type on behalf of owner (nullptr: lives as long as this dispatcher).
  // key names the handler; a registration with the same type, owner and key is ignored.
  // An empty key makes every registration distinct.
  void addEventListener(const std::string& type, const Lifetime* owner, std::string key, Handler fn, bool once = false);

  // Member-function handler; the handler's identity is the owner and the member pointer.
  // A handler taking a subclass of Event runs only for events of that subclass.
  template <class T, class E>
  void addEventListener(const std::string& type, T* owner, void (T::*method)(E&), bool once = false) {
    addEventListener(
        type, owner, methodKey(method),
        [owner, method](Event& e) {
          if (auto* typed = dynamic_cast<E*>(&e)) (owner->*method)(*typed);
        },
        once);
  }
  template <class T>
  void addEventListener(const std::string& type, T* owner, void (T::*method)(), bool once = false) {
    addEventListener(
        type, owner, methodKey(method), [owner, method](Event&) { (owner->*method)(); }, once);
  }

  void removeEventListener(const std::string& type, const Lifetime* owner, const std::string& key);
  template <class T, class E>
  void removeEventListener(const std::string& type, T* owner, void (T::*method)(E&)) {
    removeEventListener(type, owner, methodKey(method));
  }
  template <class T>
  void removeEventListener(const std::string& type, T* owner, void (T::*method)()) {
    removeEventListener(type, owner, methodKey(method));
  }
  // Removes every listener that owner registered here (all types).
  void removeEventListenersOf(const Lifetime* owner);
  // Removes every listener of type (all types when type is empty).
  void removeEventListeners(const std::string& type = {});

  // True when a live listener for type is registered here.
  bool hasEventListener(const std::string& type) const;

  // Dispatches the event on this object (bubbling through bubbleParent() when it bubbles).
  // An event that was dispatched before is cloned first. Returns false when a listener called
  // preventDefault().
  bool dispatchEvent(Event& event);
  // Convenience: creates and dispatches a plain event.
  bool dispatchEventWith(const std::string& type, bool bubbles = false);

  template <class M>
  static std::string methodKey(M method) {
    std::string key(typeid(M).name());
    key.push_back('#');
    key.append(reinterpret_cast<const char*>(&method), sizeof(method));
    return key;
  }

 protected:
  // The next object of the bubble chain (the display parent), or nullptr.
  virtual EventDispatcher* bubbleParent() const { return nullptr; }

 private:
  struct Entry {
    const Lifetime* owner = nullptr;
    std::weak_ptr<void> ownerToken;
    bool hasOwner = false;
    std::string key;
    Handler fn;
    bool once = false;
    bool removed = false;
    bool alive() const { return !removed && (!hasOwner || !ownerToken.expired()); }
  };
  using EntryList = std::vector<std::shared_ptr<Entry>>;
  // A keyed registration's identity; the key is a view of the entry's own key.
  struct Id {
    const Lifetime* owner;
    std::string_view key;
    bool operator==(const Id& o) const { return owner == o.owner && key == o.key; }
  };
  struct IdHash {
    std::size_t operator()(const Id& id) const {
      return std::hash<std::string_view>()(id.key) ^ (std::hash<const void*>()(id.owner) * 0x9E3779B97F4A7C15ull);
    }
  };
  // The listeners of one type, in registration order. Entries that were removed or whose owner
  // died stay in the list until the next purge; a long list is purged once it has doubled since
  // the last purge (or half of it was removed), and finds a duplicate through its index rather
  // than a scan, so registering or removing n listeners costs O(n), not O(n^2).
  struct Listeners {
    EntryList list;
    // The live keyed registrations by identity; kept once the list is long.
    std::unordered_map<Id, Entry*, IdHash> index;
    bool indexed = false;
    std::size_t purgeAt = 0;
    std::size_t removedSincePurge = 0;
  };

  void invoke(Event& event);
  static void purge(Listeners& l);
  static Entry* findLive(Listeners& l, const Lifetime* owner, std::string_view key);
  // Marks e removed and forgets its identity; purges when removals make up half of the list.
  static void retire(Listeners& l, Entry& e);

  std::unordered_map<std::string, Listeners> listeners_;
};

}  // namespace core
