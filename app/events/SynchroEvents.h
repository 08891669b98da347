#pragma once

#include <limits>
#include <memory>
#include <string>

#include "core/Event.h"
#include "core/XmlTree.h"

// Content synchronisation progress and outcome.
class SynchroEvents : public core::Event {
 public:
  static inline const std::string SynchroEvent_PROGRESS = "SynchroEvent_PROGRESS";
  static inline const std::string SynchroEvents_COMPLETE = "SynchroEvents_COMPLETE";
  static inline const std::string SynchroEvents_ERROR = "SynchroEvents_ERROR";

  explicit SynchroEvents(const std::string& type, bool bubbles = true) : core::Event(type, bubbles) {}
  CORE_EVENT_CLONE(SynchroEvents)

  // Progress of the current file, 0 to 1.
  double ratio = std::numeric_limits<double>::quiet_NaN();
  // Number of files to download, and the 1-based number of the one being downloaded.
  double numOfMedia = std::numeric_limits<double>::quiet_NaN();
  double currentMedia = std::numeric_limits<double>::quiet_NaN();
  // The rules and media lists to use; null when the list is absent.
  std::shared_ptr<const core::xml::Tree> rules;
  std::shared_ptr<const core::xml::Tree> medias;
};
