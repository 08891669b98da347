#include <gtest/gtest.h>

#include "core/EventDispatcher.h"

namespace {

struct Payload : core::Event {
  explicit Payload(int v) : core::Event("payload", true), value(v) {}
  CORE_EVENT_CLONE(Payload)
  int value;
};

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
    n.removeEventListener("x", &c, &Listener::onEvent);
  });
  n.addEventListener("x", &c, &Listener::onEvent);
  n.addEventListener("x", &b, &Listener::onEvent);
  n.dispatchEventWith("x");
  EXPECT_EQ(log, (std::vector<std::string>{"a", "r", "b"}));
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
    target = e.target();
  });
  Payload p(7);
  child.dispatchEvent(p);
  EXPECT_EQ(seenAtRoot, 7);
  EXPECT_EQ(target, &child);

  // Re-dispatching an event that was dispatched already sends a copy with the same payload.
  seenAtRoot = -1;
  root.dispatchEvent(p);
  EXPECT_EQ(seenAtRoot, 7);
  EXPECT_EQ(target, &root);

  child.addEventListener("payload", nullptr, "stop", [](core::Event& e) { e.stopPropagation(); });
  seenAtRoot = -1;
  Payload q(8);
  child.dispatchEvent(q);
  EXPECT_EQ(seenAtRoot, -1);
}

}  // namespace
