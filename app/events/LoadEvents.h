#pragma once

#include <limits>
#include <string>

#include "core/Event.h"

// Asset loading of the screen manager.
class LoadEvents : public core::Event {
 public:
  static inline const std::string LoadEvent_BEGIN = "LoadEvent_BEGIN";
  static inline const std::string LoadEvent_UPDATE = "LoadEvent_UPDATE";
  static inline const std::string LoadEvent_FINISHED = "LoadEvent_FINISHED";

  explicit LoadEvents(const std::string& type, bool bubbles = true) : core::Event(type, bubbles) {}
  CORE_EVENT_CLONE(LoadEvents)

  // Progress of the load, 0 to 1.
  double loadRatio = std::numeric_limits<double>::quiet_NaN();
};
