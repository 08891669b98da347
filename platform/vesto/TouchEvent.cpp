/*
 * Converts a touch's stage positions into an object's space and picks a touch from an event by
 * target and phase.
 */
#include "vesto/TouchEvent.h"

#include "vesto/DisplayObject.h"
#include "vesto/DisplayObjectContainer.h"

namespace vesto {

QPointF Touch::getLocation(const DisplayObject* space) const { return space ? space->globalToLocal(global) : global; }

QPointF Touch::getPreviousLocation(const DisplayObject* space) const {
  return space ? space->globalToLocal(previousGlobal) : previousGlobal;
}

// Subtracts the two converted points, so the offset of the space cancels out.
QPointF Touch::getMovement(const DisplayObject* space) const {
  return getLocation(space) - getPreviousLocation(space);
}

const Touch* TouchEvent::getTouch(const DisplayObject* target, std::optional<TouchPhase> phase) const {
  for (const auto& t : touches_) {
    if (phase && t.phase != *phase) continue;
    if (target == nullptr) return &t;
    // Climbs the parents, so a touch on a child also matches its containers.
    for (const DisplayObject* o = t.target; o != nullptr; o = o->parent())
      if (o == target) return &t;
  }
  return nullptr;
}

}  // namespace vesto
