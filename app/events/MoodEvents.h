#pragma once

#include <QString>
#include <string>

#include "core/Event.h"

// Mood taps and closes; the country choosers report their pick with MoodEvents_CLOSE too.
class MoodEvents : public core::Event {
 public:
  static inline const std::string MoodEvents_TAP = "MoodEvents_TAP";
  static inline const std::string MoodEvents_CLOSE = "MoodEvents_CLOSE";

  explicit MoodEvents(const std::string& type, bool bubbles = true) : core::Event(type, bubbles) {}
  CORE_EVENT_CLONE(MoodEvents)

  // The mood key, or the chosen country name.
  QString mood;
};
