/*
 * Carries requests and reports about menu, screens, popups and orientation as one event class,
 * told apart by type string. The payload fields are shared by all types: a sender fills those its
 * type needs and the others keep their defaults, so a receiver has to check the type before it
 * trusts a field. Each constant's value equals its own name, and listeners should use the
 * constant, because a misspelt constant fails to compile while a misspelt literal would not.
 */
#pragma once

#include <QString>
#include <string>

#include "core/Event.h"

// Menu, screen and orientation control.
class NavEvents : public core::Event {
 public:
  // Menu and scene control.
  static inline const std::string NavEvent_LOAD = "NavEvent_LOAD";
  static inline const std::string NavEvent_READY = "NavEvent_READY";
  static inline const std::string NavEvent_MOVE_ON_X = "NavEvent_MOVE_ON_X";
  static inline const std::string NavEvent_MOVE_ON_Y = "NavEvent_MOVE_ON_Y";
  static inline const std::string NavEvent_PAUSE = "NavEvent_PAUSE";
  static inline const std::string NavEvent_RESUME = "NavEvent_RESUME";
  static inline const std::string NavEvent_PAUSE_TOUCH = "NavEvent_PAUSE_TOUCH";
  static inline const std::string NavEvent_RESUME_TOUCH = "NavEvent_RESUME_TOUCH";
  // Goes together with screenMode, which is an empty string unless the sender sets it.
  static inline const std::string NavEvent_SET_ASPECT = "NavEvent_SET_ASPECT";
  static inline const std::string NavEvent_AUTH_AUTO_ORIENT = "NavEvent_AUTH_AUTO_ORIENT";
  static inline const std::string NavEvent_UNAUTH_AUTO_ORIENT = "NavEvent_UNAUTH_AUTO_ORIENT";
  static inline const std::string NavEvent_FORCE_CONTEXT3D_CREATE = "NavEvent_FORCE_CONTEXT3D_CREATE";
  // Type strings are case-sensitive: the PhotoBooth spelling here and the PHOTOBOOTH spelling of
  // the screen events below are different names.
  static inline const std::string NavEvent_PhotoBooth_READY = "NavEvent_PhotoBooth_READY";
  // The photo booth has a name for moves on x only; there is no counterpart to NavEvent_MOVE_ON_Y.
  static inline const std::string NavEvent_PhotoBooth_MOVE_ON_X = "NavEvent_PhotoBooth_MOVE_ON_X";
  static inline const std::string NavEvent_POPUP_START = "NavEvent_POPUP_START";
  // This pair ends in CLOSED, not STOP, so a popup's closing name cannot be formed like that of a
  // screen.
  static inline const std::string NavEvent_POPUP_CLOSED = "NavEvent_POPUP_CLOSED";

  // Screen opening and closing.
  static inline const std::string NavEvent_STROKE_POKKO_START = "NavEvent_STROKE_POKKO_START";
  // The names in this group come in START and STOP pairs; a screen added here needs both.
  static inline const std::string NavEvent_STROKE_POKKO_STOP = "NavEvent_STROKE_POKKO_STOP";
  static inline const std::string NavEvent_PHOTOBOOTH_START = "NavEvent_PHOTOBOOTH_START";
  static inline const std::string NavEvent_PHOTOBOOTH_STOP = "NavEvent_PHOTOBOOTH_STOP";
  static inline const std::string NavEvent_DRIVEMODE_START = "NavEvent_DRIVEMODE_START";
  // Drive mode sends this on the stage from its back button, and passes it directly to the screen
  // manager when the app is activated again.
  static inline const std::string NavEvent_DRIVEMODE_STOP = "NavEvent_DRIVEMODE_STOP";
  static inline const std::string NavEvent_CONFIG_START = "NavEvent_CONFIG_START";
  static inline const std::string NavEvent_CONFIG_STOP = "NavEvent_CONFIG_STOP";
  static inline const std::string NavEvent_DASHBOARD_START = "NavEvent_DASHBOARD_START";
  static inline const std::string NavEvent_DASHBOARD_STOP = "NavEvent_DASHBOARD_STOP";
  static inline const std::string NavEvent_ABOUTCARE_START = "NavEvent_ABOUTCARE_START";
  static inline const std::string NavEvent_ABOUTCARE_STOP = "NavEvent_ABOUTCARE_STOP";
  static inline const std::string NavEvent_ABOUTACCIDENT_START = "NavEvent_ABOUTACCIDENT_START";
  static inline const std::string NavEvent_ABOUTACCIDENT_STOP = "NavEvent_ABOUTACCIDENT_STOP";
  static inline const std::string NavEvent_DISCLAIMER_START = "NavEvent_DISCLAIMER_START";
  static inline const std::string NavEvent_DISCLAIMER_STOP = "NavEvent_DISCLAIMER_STOP";
  static inline const std::string NavEvent_PRODUCTLIST_START = "NavEvent_PRODUCTLIST_START";
  static inline const std::string NavEvent_PRODUCTLIST_STOP = "NavEvent_PRODUCTLIST_STOP";
  static inline const std::string NavEvent_COPYRIGHT_START = "NavEvent_COPYRIGHT_START";
  static inline const std::string NavEvent_COPYRIGHT_STOP = "NavEvent_COPYRIGHT_STOP";
  static inline const std::string NavEvent_CHOOSE_START = "NavEvent_CHOOSE_START";
  static inline const std::string NavEvent_CHOOSE_STOP = "NavEvent_CHOOSE_STOP";

  // Bubbling is the default, so an event sent from a nested object also reaches listeners on its
  // ancestors; pass false to keep it at its target.
  explicit NavEvents(const std::string& type, bool bubbles = true) : core::Event(type, bubbles) {}
  CORE_EVENT_CLONE(NavEvents)

  // Category colour (0xRRGGBB) of the page that the menu or the foreground pager shows.
  unsigned colorPage = 0;
  // The platform's aspect name asked for by NavEvent_SET_ASPECT.
  QString screenMode;
  // Category (x) and branch (y) of the page shown, and the branch count of the category.
  int currentPageX = 0;
  int currentPageY = 0;
  // Remains 0 on events that do not set it, so check it before dividing by it or taking a last
  // branch from it.
  int currentMaxY = 0;
  // The message of NavEvent_POPUP_START.
  QString popupText;
};
