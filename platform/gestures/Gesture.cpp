/*
 * Keeps a process-wide list of gestures and runs the state changes they share. A gesture enters
 * the list through track() and leaves it through dispose(), or when live() finds that its target
 * or owner has gone. Touches come in through deliver(), which passes them to the touch hooks;
 * recognize() and claim() then move the state on from Possible, once the feeder, if one still
 * exists, agrees. reset() brings a gesture back to Possible for the next round.
 */
#include "gestures/Gesture.h"

#include <algorithm>

#include "gestures/GestureEvent.h"
#include "gestures/GestureManager.h"
#include "vesto/DisplayObject.h"

namespace gestures {

namespace {

struct Registry {
  std::vector<std::shared_ptr<Gesture>> gestures;
  // The first gesture tracked gets 1, the next 2; a number is not given out again after its
  // gesture goes.
  std::uint64_t nextSerial = 1;
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

Gesture::Gesture(vesto::DisplayObject* target, const core::Lifetime* owner) {
  if (owner) {
    ownerToken_ = owner->lifeToken();
    hasOwner_ = true;
  }
  target_ = target;
  if (target) targetToken_ = target->lifeToken();
}

Gesture::~Gesture() = default;

void Gesture::track(const std::shared_ptr<Gesture>& gesture) {
  auto& r = registry();
  gesture->serial_ = r.nextSerial++;
  // An object's dead gestures are dropped here as well as on every touch.
  live();
  r.gestures.push_back(gesture);
}

std::vector<std::shared_ptr<Gesture>> Gesture::live() {
  auto& gestures = registry().gestures;
  std::vector<std::shared_ptr<Gesture>> dying;
  for (auto& g : gestures)
    if (g->dead()) dying.push_back(g);
  if (!dying.empty()) {
    // The dead leave the list before any is disposed, since dispose() edits the same list; dying
    // keeps them alive meanwhile.
    std::erase_if(gestures, [](const auto& g) { return g->dead(); });
    for (auto& g : dying) g->dispose();
  }
  // Returned as a copy, so a caller can loop over it while gestures are added or disposed.
  return gestures;
}

// Two enabled gestures on A and one on B give A and B, each once, in order of tracking.
std::vector<vesto::DisplayObject*> Gesture::enabledTargets() {
  std::vector<vesto::DisplayObject*> out;
  for (const auto& g : live())
    if (g->enabled() && g->target() && std::find(out.begin(), out.end(), g->target()) == out.end())
      out.push_back(g->target());
  return out;
}

bool Gesture::dead() const {
  // hasOwner_ keeps a gesture made without an owner from being judged by a token that was never
  // set.
  return disposed_ || !target_ || targetToken_.expired() || (hasOwner_ && ownerToken_.expired());
}

vesto::DisplayObject* Gesture::target() const { return dead() ? nullptr : target_; }

void Gesture::setTarget(vesto::DisplayObject* target) {
  if (!target || disposed_) return;
  reset();
  target_ = target;
  targetToken_ = target->lifeToken();
}

void Gesture::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!enabled) reset();
}

void Gesture::dispose() {
  if (disposed_) return;
  reset();
  disposed_ = true;
  removeEventListeners();
  endLifetime();
  auto& gestures = registry().gestures;
  // Dropping the registry's hold may destroy this gesture; a caller inside one of its handlers
  // is covered by the hold the dispatch and the manager keep.
  auto it = std::find_if(gestures.begin(), gestures.end(), [this](const auto& g) { return g.get() == this; });
  if (it != gestures.end()) gestures.erase(it);
}

void Gesture::reset() {
  // Read before the fields are cleared, so resetTouches() runs only when there was something to
  // undo.
  const bool had = !touches_.empty() || state_ != GestureState::Possible;
  touches_.clear();
  state_ = GestureState::Possible;
  feeder_.reset();
  if (had) resetTouches();
}

void Gesture::deliver(const vesto::RawTouch& touch) {
  if (!enabled_ || dead()) return;
  if (touch.phase == vesto::TouchPhase::Began) {
    touches_.insert(touch.id);
    if (following()) touchBegan(touch);
    return;
  }
  // A touch whose Began was not taken in, say while the gesture was disabled, is ignored to its
  // end.
  if (!touches_.count(touch.id)) return;
  if (touch.phase == vesto::TouchPhase::Moved) {
    if (following()) touchMoved(touch);
  } else {
    if (following()) touchEnded(touch);
  }
}

bool Gesture::recognize(QPointF location) {
  if (state_ != GestureState::Possible || dead()) return false;
  auto feeder = feeder_.lock();
  if (feeder && !feeder->requestRecognition(*this)) {
    fail();
    return false;
  }
  // Set before the dispatch, so a handler that calls recognize() again gets false and no second
  // event.
  state_ = GestureState::Recognized;
  GestureEvent e(GestureEvent::GESTURE_RECOGNIZED, this, location);
  dispatchEvent(e);
  return true;
}

bool Gesture::claim() {
  // Claiming again while Changing succeeds without asking the feeder again.
  if (state_ == GestureState::Changing) return true;
  if (state_ != GestureState::Possible || dead()) return false;
  auto feeder = feeder_.lock();
  if (feeder && !feeder->requestRecognition(*this)) {
    fail();
    return false;
  }
  state_ = GestureState::Changing;
  return true;
}

void Gesture::fail() {
  // A gesture already Recognized or Changing keeps its state.
  if (state_ == GestureState::Possible) state_ = GestureState::Failed;
}

}  // namespace gestures
