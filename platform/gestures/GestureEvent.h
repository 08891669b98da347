#pragma once

#include <QPointF>
#include <string>

#include "core/Event.h"

namespace gestures {

class Gesture;

// Dispatched on a gesture (not bubbling) when it recognises its movement.
class GestureEvent : public core::Event {
 public:
  // A discrete gesture (a tap) was recognised; location is where the touch ended.
  static inline const std::string GESTURE_RECOGNIZED = "gestureRecognized";

  GestureEvent(const std::string& type, Gesture* gesture, QPointF location)
      : core::Event(type, false), gesture(gesture), location(location) {}
  CORE_EVENT_CLONE(GestureEvent)

  // The gesture that fired (alive for the duration of the dispatch).
  Gesture* gesture;
  // In stage coordinates.
  QPointF location;
};

}  // namespace gestures
