/*
 * Turns the stage's raw touches into ordered deliveries to gestures. When a touch begins, a hit
 * test gives the chain of objects under it, and the gestures targeting that chain are sorted and
 * listed under the touch id. Later moves and the end go to that same list, wherever the finger is
 * by then. requestRecognition() reads the lists to settle rivalry between gestures that share a
 * touch. The lists hold weak references, so a gesture that dies midway is skipped.
 */
#include "gestures/GestureManager.h"

#include <algorithm>

#include "gestures/Gesture.h"
#include "vesto/Stage.h"

namespace gestures {

namespace detail {

ManagerCore::ManagerCore(const std::shared_ptr<vesto::Stage>& stage) : stage_(stage) {}

vesto::Stage* ManagerCore::stage() const { return stage_.lock().get(); }

void ManagerCore::process(const vesto::RawTouch& touch) {
  switch (touch.phase) {
    case vesto::TouchPhase::Began:
      begin(touch);
      break;
    case vesto::TouchPhase::Moved: {
      auto it = touches_.find(touch.id);
      if (it == touches_.end()) return;
      // Copied, because a handler run by deliver() may change touches_ and destroy the list being
      // walked.
      const auto list = it->second;
      for (const auto& weak : list)
        if (auto g = weak.lock()) g->deliver(touch);
      break;
    }
    case vesto::TouchPhase::Ended:
      end(touch.id, &touch);
      break;
  }
}

void ManagerCore::begin(const vesto::RawTouch& touch) {
  // A second report of a touch that is down ends the first one without a gesture.
  if (touches_.count(touch.id)) end(touch.id, nullptr);
  auto stage = stage_.lock();
  if (!stage) return;
  vesto::DisplayObject* hit = stage->hitTest(touch.global);
  if (!hit) return;
  // Runs from the touched object outwards, so an index in it is the depth used below: 0 for the
  // object hit, 1 for its parent.
  std::vector<vesto::DisplayObject*> chain;
  for (vesto::DisplayObject* o = hit; o != nullptr; o = o->parent()) chain.push_back(o);

  struct Candidate {
    std::shared_ptr<Gesture> gesture;
    std::size_t depth;
  };
  std::vector<Candidate> found;
  for (auto& g : Gesture::live()) {
    if (!g->enabled()) continue;
    auto at = std::find(chain.begin(), chain.end(), g->target());
    if (at != chain.end()) found.push_back({g, static_cast<std::size_t>(at - chain.begin())});
  }
  if (found.empty()) return;
  // Priorities 0, 0 and 5 at depths 0, 2 and 3 give the order third, first, second. Serials are
  // unique, so no two candidates tie.
  std::sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
    if (a.gesture->priority() != b.gesture->priority()) return a.gesture->priority() > b.gesture->priority();
    if (a.depth != b.depth) return a.depth < b.depth;
    return a.gesture->serial_ < b.gesture->serial_;
  });
  // The whole list is stored before the first delivery, so that a gesture asking to recognise at
  // once already meets all its rivals. feeder_ is set before deliver() for the same reason:
  // without it the request would be granted unasked.
  auto& list = touches_[touch.id];
  for (const auto& c : found) list.push_back(c.gesture);
  const auto self = weak_from_this();
  for (const auto& c : found) {
    c.gesture->feeder_ = self;
    c.gesture->deliver(touch);
  }
}

void ManagerCore::end(int id, const vesto::RawTouch* touch) {
  auto it = touches_.find(id);
  if (it == touches_.end()) return;
  // Strong holds, since a handler may dispose any of these gestures while the loops still use
  // them.
  std::vector<std::shared_ptr<Gesture>> held;
  for (const auto& weak : it->second)
    if (auto g = weak.lock()) held.push_back(std::move(g));
  // The touch stays listed while its gestures judge it, so that recognition can see the others.
  for (const auto& g : held) {
    if (touch) {
      g->deliver(*touch);
    } else if (g->touches_.count(id)) {
      g->fail();
    }
  }
  touches_.erase(id);
  for (const auto& g : held) {
    g->touches_.erase(id);
    // A gesture following touches 1 and 2 keeps its state when 1 lifts and goes back to rest when
    // 2 does.
    if (g->touches_.empty()) g->reset();
  }
}

// Weaker gestures are collected first and failed only after every shared touch is checked, so a
// refusal changes nobody. In a list A, B, C where B asks, a recognised A or C refuses it;
// otherwise C fails if still possible, and a possible A is left alone.
bool ManagerCore::requestRecognition(Gesture& g) {
  std::vector<std::shared_ptr<Gesture>> weaker;
  for (int id : g.touches_) {
    auto it = touches_.find(id);
    if (it == touches_.end()) continue;
    bool after = false;
    for (const auto& weak : it->second) {
      auto other = weak.lock();
      if (!other) continue;
      if (other.get() == &g) {
        after = true;
        continue;
      }
      if (other->state() == GestureState::Recognized || other->state() == GestureState::Changing) return false;
      if (after && other->state() == GestureState::Possible) weaker.push_back(other);
    }
  }
  for (auto& w : weaker) w->fail();
  return true;
}

}  // namespace detail

GestureManager::GestureManager(const std::shared_ptr<vesto::Stage>& stage)
    : core_(std::make_shared<detail::ManagerCore>(stage)) {
  if (!stage) return;
  std::weak_ptr<detail::ManagerCore> weak = core_;
  stage->addRawTouchObserver(this, [weak](const vesto::RawTouch& touch) {
    // Held for the call: a handler may destroy the manager.
    if (auto core = weak.lock()) core->process(touch);
  });
}

GestureManager::~GestureManager() {
  // The manager's address is the key its observer was added under; a stage already gone leaves
  // nothing to remove.
  if (auto* s = core_->stage()) s->removeRawTouchObserver(this);
}

}  // namespace gestures
