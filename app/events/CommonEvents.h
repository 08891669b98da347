#pragma once

#include <string>

#include "core/Event.h"

// Taps on the settings screen's country field and the confirmation of a new language.
class CommonEvents : public core::Event {
 public:
  static inline const std::string CommonEvents_TAP = "CommonEvents_TAP";
  static inline const std::string CommonEvents_UPDATE_LANG = "CommonEvents_UPDATE_LANG";

  explicit CommonEvents(const std::string& type, bool bubbles = true) : core::Event(type, bubbles) {}
  CORE_EVENT_CLONE(CommonEvents)
};
