#pragma once

#include <QPointF>
#include <optional>
#include <vector>

#include "core/Event.h"

namespace vesto {

class DisplayObject;

enum class TouchPhase { Began, Moved, Ended };

// One touch as the scene sees it: positions in stage space.
struct Touch {
  int id = 0;
  TouchPhase phase = TouchPhase::Began;
  QPointF global;
  QPointF previousGlobal;
  double timestamp = 0;  // ms on the one clock
  DisplayObject* target = nullptr;

  QPointF getLocation(const DisplayObject* space) const;
  QPointF getPreviousLocation(const DisplayObject* space) const;
  // Movement since the previous report, expressed in space's coordinates.
  QPointF getMovement(const DisplayObject* space) const;
};

// Dispatched (bubbling) on the object that a touch began on, for each phase.
class TouchEvent : public core::Event {
 public:
  static inline const std::string TOUCH = "touch";
  explicit TouchEvent(std::vector<Touch> touches) : core::Event(TOUCH, true), touches_(std::move(touches)) {}
  CORE_EVENT_CLONE(TouchEvent)

  const std::vector<Touch>& touches() const { return touches_; }
  // The touch whose target is target or lies below it (nullptr: any touch), optionally in a phase.
  const Touch* getTouch(const DisplayObject* target, std::optional<TouchPhase> phase = std::nullopt) const;

 private:
  std::vector<Touch> touches_;
};

// A raw touch point as the host reports it; gesture recognisers read these.
struct RawTouch {
  int id = 0;
  TouchPhase phase = TouchPhase::Began;
  QPointF global;
  double timestamp = 0;
};

}  // namespace vesto
