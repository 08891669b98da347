#pragma once

#include <QPointF>
#include <map>
#include <memory>
#include <string>

#include "core/Event.h"
#include "gestures/Gesture.h"

namespace gestures {

class TransformGesture;

// A step of a transform gesture, dispatched on the gesture (not bubbling). Every value is the
// change since the gesture's previous step: offsets in stage pixels, rotation in radians
// (clockwise positive, as the display tree turns), scale as a factor (1: unchanged).
class TransformGestureEvent : public core::Event {
 public:
  static inline const std::string GESTURE_CHANGED = "gestureChanged";

  TransformGestureEvent(TransformGesture* gesture, double offsetX, double offsetY, double rotation, double scale)
      : core::Event(GESTURE_CHANGED, false),
        gesture(gesture),
        offsetX(offsetX),
        offsetY(offsetY),
        rotation(rotation),
        scale(scale) {}
  CORE_EVENT_CLONE(TransformGestureEvent)

  TransformGesture* gesture;
  double offsetX, offsetY, rotation, scale;
};

// Pan, pinch and rotate on a target, fed by the raw touches that begin on it.
// - One finger pans: each move gives its offset, rotation 0 and scale 1.
// - Two fingers pan, pinch and turn: the offset is the move of the point between them, the scale
//   the ratio of their distance now to their distance at the previous step, the rotation the turn
//   of the line through them since then. Fingers beyond the second are ignored.
// - A finger that lifts leaves the other one panning; a finger that comes down takes part from
//   its next move. Nothing is reported for a step that changes nothing.
// - The first move claims the touches (see Gesture::claim): a tap of the same touches fails.
// - setTarget() re-binds it to another object from the next touch on.
class TransformGesture : public Gesture {
 public:
  static std::shared_ptr<TransformGesture> create(vesto::DisplayObject* target, const core::Lifetime* owner = nullptr);

 protected:
  TransformGesture(vesto::DisplayObject* target, const core::Lifetime* owner) : Gesture(target, owner) {}
  void touchBegan(const vesto::RawTouch& touch) override;
  void touchMoved(const vesto::RawTouch& touch) override;
  void touchEnded(const vesto::RawTouch& touch) override;
  void resetTouches() override { points_.clear(); }

 private:
  // Where each followed finger was at the previous step, by touch id (two at most).
  std::map<int, QPointF> points_;
};

}  // namespace gestures
