#pragma once

#include <QString>
#include <string>

#include "core/Event.h"

// Video requests.
class VideoEvents : public core::Event {
 public:
  static inline const std::string VideoEvents_PLAY_STAGE = "VideoEvents_PLAY_STAGE";
  static inline const std::string VideoEvents_PLAY_CLASSIC = "VideoEvents_PLAY_CLASSIC";
  static inline const std::string VideoEvents_END_CLASSIC = "VideoEvents_END_CLASSIC";
  static inline const std::string VideoEvents_END_STAGE = "VideoEvents_END_STAGE";

  explicit VideoEvents(const std::string& type, bool bubbles = true) : core::Event(type, bubbles) {}
  CORE_EVENT_CLONE(VideoEvents)

  // The video file: relative to the installation folder, or to the private data folder when
  // isFromDriveMode is set.
  QString url;
  // Placement: "center", or "bottom".
  QString vidLocation = QStringLiteral("center");
  // Whether the player offers its skip control.
  bool skipButton = false;
  // The request comes from the rule engine.
  bool isFromDriveMode = false;
  // Overlay text and the weather code (as text) of a rule video.
  QString subtitle;
  QString code;
};
