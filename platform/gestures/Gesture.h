#pragma once

#include <QPointF>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "core/EventDispatcher.h"
#include "vesto/TouchEvent.h"

namespace vesto {
class DisplayObject;
class Stage;
}  // namespace vesto

namespace gestures {

namespace detail {
class ManagerCore;
}

// Where a gesture stands in the current touch sequence.
enum class GestureState {
  Possible,    // at rest, or watching touches that may still make it
  Recognized,  // a discrete gesture fired; stays so until its touches end
  Failed,      // the touches cannot make it any more; stays so until they end
  Changing,    // a continuous gesture follows its touches (a pan, a pinch) until they end
};

// A recogniser of one kind of movement on a target display object, fed by a GestureManager
// with the raw touch points that begin on the target or inside it.
//
// Gestures are made through their class's create(); a process-wide registry keeps each one
// alive until it is disposed, its target is destroyed or disposed, or its owner (when given)
// dies. A handle kept after that points at a disposed, inert gesture.
//
// Precedence among the gestures that one touch began on: the higher priority first, then the
// innermost target (nearest the touched object), then the older gesture. When a gesture
// recognises, the gestures after it that are still possible fail, so an inner tap wins over
// the tap of a page around it; a gesture may not recognise once another gesture of its
// touches has.
class Gesture : public core::EventDispatcher {
 public:
  ~Gesture() override;

  // The display object watched, or nullptr once the gesture is dead.
  vesto::DisplayObject* target() const;
  // Watches another display object from the next touch on (the current touches are dropped).
  // A null target is ignored.
  void setTarget(vesto::DisplayObject* target);

  // A disabled gesture ignores touches; disabling drops the touches it is following.
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);

  // Higher priorities are asked first (see above); 0 by default.
  int priority() const { return priority_; }
  void setPriority(int priority) { priority_ = priority; }

  GestureState state() const { return state_; }

  // Stops the gesture for good and drops every listener registered on it.
  void dispose();
  // True once disposed, or once its target or owner is gone.
  bool isDisposed() const { return dead(); }

  // The display objects watched by the enabled, live gestures (each once): what a touch can
  // act on, for a layout check.
  static std::vector<vesto::DisplayObject*> enabledTargets();

 protected:
  Gesture(vesto::DisplayObject* target, const core::Lifetime* owner);
  // Puts a newly made gesture into the registry; create() functions call it.
  static void track(const std::shared_ptr<Gesture>& gesture);

  // Touch input, in stage coordinates, for touches that began on the target. Called only
  // while the gesture is enabled and Possible.
  virtual void touchBegan(const vesto::RawTouch& touch) = 0;
  virtual void touchMoved(const vesto::RawTouch& touch) = 0;
  virtual void touchEnded(const vesto::RawTouch& touch) = 0;
  // Back to rest: the touches ended, the gesture was disabled, re-bound or disposed.
  virtual void resetTouches() {}

  // Asks to recognise now. When no other gesture of the same touches has recognised, the
  // state becomes Recognized, the weaker possible gestures fail, GESTURE_RECOGNIZED is
  // dispatched at location, and true is returned; otherwise the gesture fails.
  bool recognize(QPointF location);
  // A continuous gesture asks to follow its touches from now on. Granted as recognize() is
  // (no other gesture of the same touches has recognised; the weaker possible ones fail): the
  // state becomes Changing and the gesture keeps getting its touches' moves and ends; nothing
  // is dispatched. Otherwise the gesture fails.
  bool claim();
  // The touches cannot make this gesture any more.
  void fail();
  // The touches being followed (those that began on the target).
  std::size_t touchCount() const { return touches_.size(); }

 private:
  friend class detail::ManagerCore;

  bool dead() const;
  bool following() const { return state_ == GestureState::Possible || state_ == GestureState::Changing; }
  void reset();
  void deliver(const vesto::RawTouch& touch);
  static std::vector<std::shared_ptr<Gesture>> live();

  vesto::DisplayObject* target_ = nullptr;
  std::weak_ptr<void> targetToken_;
  std::weak_ptr<void> ownerToken_;
  bool hasOwner_ = false;
  bool enabled_ = true;
  bool disposed_ = false;
  int priority_ = 0;
  std::uint64_t serial_ = 0;
  GestureState state_ = GestureState::Possible;
  std::set<int> touches_;
  std::weak_ptr<detail::ManagerCore> feeder_;
};

}  // namespace gestures
