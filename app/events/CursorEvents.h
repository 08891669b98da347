#pragma once

#include <QString>
#include <limits>
#include <string>

#include "core/Event.h"

// Colour adjustment by a slider cursor.
class CursorEvents : public core::Event {
 public:
  static inline const std::string CursorEvents_ADJUST = "CursorEvents_ADJUST";

  explicit CursorEvents(const std::string& type, bool bubbles = true) : core::Event(type, bubbles) {}
  CORE_EVENT_CLONE(CursorEvents)

  // The cursor's adjustment kind and the slider value.
  QString adjustType;
  double value = std::numeric_limits<double>::quiet_NaN();
};
