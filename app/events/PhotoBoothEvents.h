/*
 * Carries the photo booth's notices as one event class: the type string says what happened, and
 * pictureName travels with it, staying a null string unless the sender fills it in.
 */
#pragma once

#include <QString>
#include <string>

#include "core/Event.h"

// The photo booth and its camera overlay.
class PhotoBoothEvents : public core::Event {
 public:
  static inline const std::string PhotoBoothEvents_READY = "PhotoBoothEvents_READY";
  static inline const std::string PhotoBoothEvents_REMOVE = "PhotoBoothEvents_REMOVE";
  static inline const std::string PhotoBoothEvents_PHOTO = "PhotoBoothEvents_PHOTO";
  static inline const std::string PhotoBoothEvents_MOVELEFT = "PhotoBoothEvents_MOVELEFT";
  static inline const std::string PhotoBoothEvents_MOVERIGHT = "PhotoBoothEvents_MOVERIGHT";
  static inline const std::string PhotoBoothEvents_CHOOSEFOREGROUND = "PhotoBoothEvents_CHOOSEFOREGROUND";
  static inline const std::string PhotoBoothEvents_CHANGE_PHOTO = "PhotoBoothEvents_CHANGE_PHOTO";

  // Bubbles unless told otherwise, so a container above the sender can listen; pass false to keep
  // it at the sender.
  explicit PhotoBoothEvents(const std::string& type, bool bubbles = true) : core::Event(type, bubbles) {}
  CORE_EVENT_CLONE(PhotoBoothEvents)

  // Name of the chosen foreground picture.
  QString pictureName;
};
