/*
 * Checks in which order listeners run, when a registration counts as a duplicate, how
 * registrations end and how events bubble. Small helper types stand around the dispatcher: a node
 * with a settable parent, an event with a payload, and a listener that writes its name to a shared
 * log. Most checks compare that log with the full expected sequence, so a wrong order fails just
 * as a missing or repeated call does.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/EventDispatcher.h"

namespace {

// Bubbling is switched on by the true passed to the base, and the clone macro lets a copy keep its
// type and value.
struct Payload : core::Event {
  explicit Payload(int v) : core::Event("payload", true), value(v) {}
  CORE_EVENT_CLONE(Payload)
  int value;
};

// The link to the parent is a plain pointer without ownership, so the parent must outlive any
// dispatch from the child.
struct Node : core::EventDispatcher {
  Node* up = nullptr;
  core::EventDispatcher* bubbleParent() const override { return up; }
};

struct Listener : core::Lifetime {
  std::vector<std::string>* log = nullptr;
  std::string name;
  void onEvent(core::Event&) { log->push_back(name); }
};

TEST(EventDispatcher, RegistrationOrderDuplicatesAndRemovalDuringDispatch) {
  std::vector<std::string> log;
  Node n;
  Listener a, b, c;
  a.log = b.log = c.log = &log;
  a.name = "a";
  b.name = "b";
  c.name = "c";
  n.addEventListener("x", &a, &Listener::onEvent);
  n.addEventListener("x", &a, &Listener::onEvent);  // same handler of the same owner: one registration
  n.addEventListener("x", nullptr, "remover", [&](core::Event&) {
    log.push_back("r");
    // c stands behind the remover and has not run yet, so removing it here must also keep it out
    // of the dispatch under way, while b still runs.
    n.removeEventListener("x", &c, &Listener::onEvent);
  });
  n.addEventListener("x", &c, &Listener::onEvent);
  n.addEventListener("x", &b, &Listener::onEvent);
  n.dispatchEventWith("x");
  EXPECT_EQ(log, (std::vector<std::string>{"a", "r", "b"}));
}

// The same rules for a handful of listeners and for a list long enough to be indexed: a
// listener whose registration died (owner's lifetime ended, removed, run once) can register
// again and then runs last.
TEST(EventDispatcher, LongListsKeepOrderDuplicatesAndRemoval) {
  for (const int n : {4, 40}) {
    SCOPED_TRACE(n);
    std::vector<std::string> log;
    Node d;
    std::vector<std::unique_ptr<Listener>> ls;
    for (int i = 0; i < n; ++i) {
      ls.push_back(std::make_unique<Listener>());
      ls.back()->log = &log;
      ls.back()->name = std::to_string(i);
    }
    d.addEventListener("x", nullptr, "removeOdd", [&](core::Event&) {
      // The remover was registered first, so the odd listeners are gone before their turn comes.
      for (int i = 1; i < n; i += 2) d.removeEventListener("x", ls[i].get(), &Listener::onEvent);
    });
    // The second round registers the same pairs again and must add nothing.
    for (int round = 0; round < 2; ++round)
      for (const auto& l : ls) d.addEventListener("x", l.get(), &Listener::onEvent);
    d.dispatchEventWith("x");
    std::vector<std::string> evens;
    // 0 and 2 are kept apart because they are registered anew below and then move to the end; for
    // n = 4 this list stays empty.
    for (int i = 4; i < n; i += 2) evens.push_back(std::to_string(i));
    std::vector<std::string> want{"0", "2"};
    want.insert(want.end(), evens.begin(), evens.end());
    EXPECT_EQ(log, want);

    log.clear();
    // Ending the lifetime drops the registrations of 0 though the object lives on, so the next
    // line appends it as new. 2 gets there by removal, and its second add is a duplicate.
    ls[0]->endLifetime();
    d.addEventListener("x", ls[0].get(), &Listener::onEvent);
    d.removeEventListener("x", ls[2].get(), &Listener::onEvent);
    d.addEventListener("x", ls[2].get(), &Listener::onEvent);
    d.addEventListener("x", ls[2].get(), &Listener::onEvent);
    // The final true makes the listener run once, after which its key is free for the next
    // registration.
    d.addEventListener(
        "x", nullptr, "once", [&](core::Event&) { log.push_back("once"); }, true);
    d.dispatchEventWith("x");
    d.addEventListener(
        "x", nullptr, "once", [&](core::Event&) { log.push_back("again"); }, true);
    d.dispatchEventWith("x");
    want = evens;
    want.insert(want.end(), {"0", "2", "once"});
    want.insert(want.end(), evens.begin(), evens.end());
    want.insert(want.end(), {"0", "2", "again"});
    EXPECT_EQ(log, want);
  }
}

TEST(EventDispatcher, ListenerDiesWithItsOwner) {
  std::vector<std::string> log;
  Node n;
  {
    Listener gone;
    gone.log = &log;
    gone.name = "gone";
    n.addEventListener("x", &gone, &Listener::onEvent);
    EXPECT_TRUE(n.hasEventListener("x"));
  }
  // The registration went with its owner at the end of the block, before any dispatch could notice
  // it.
  EXPECT_FALSE(n.hasEventListener("x"));
  n.dispatchEventWith("x");
  EXPECT_TRUE(log.empty());
}

TEST(EventDispatcher, BubblesStopsAndClonesOnRedispatch) {
  Node root, child;
  child.up = &root;
  int seenAtRoot = -1;
  core::EventDispatcher* target = nullptr;
  root.addEventListener("payload", nullptr, "k", [&](core::Event& e) {
    seenAtRoot = static_cast<Payload&>(e).value;
    // While the event bubbles, its target remains the node that sent it, not the one now handling
    // it.
    target = e.target();
  });
  Payload p(7);
  child.dispatchEvent(p);
  EXPECT_EQ(seenAtRoot, 7);
  EXPECT_EQ(target, &child);

  // Re-dispatching an event that was dispatched already sends a copy with the same payload.
  seenAtRoot = -1;
  // The copy takes root as its new target, while the value 7 survives the cloning.
  root.dispatchEvent(p);
  EXPECT_EQ(seenAtRoot, 7);
  EXPECT_EQ(target, &root);

  // The child's listeners run before the event climbs, so stopping it here keeps it from root and
  // seenAtRoot stays -1.
  child.addEventListener("payload", nullptr, "stop", [](core::Event& e) { e.stopPropagation(); });
  seenAtRoot = -1;
  Payload q(8);
  child.dispatchEvent(q);
  EXPECT_EQ(seenAtRoot, -1);
}

}  // namespace
