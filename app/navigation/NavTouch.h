#pragma once

#include <QPointF>
#include <QString>
#include <memory>

namespace vesto {
struct Touch;
}
class NavigationManager;

// The menu's touch handler: locks each drag to one axis on its first movement over 1 px, lets
// the row or column follow the finger, and on release flicks one page (last step of 10 px or
// more) or snaps to the nearest page. A touch during a slide stops it where it is.
class NavTouch {
 public:
  NavTouch() = delete;

  // The flick threshold, in pixels of the last drag step.
  static constexpr int swipeValue = 10;

  // The grid the touches move.
  static void init(const std::shared_ptr<NavigationManager>& grid);
  // Resets the touch state; at each touch start and when the menu gets its touches back.
  static void initValues();
  // Handles one touch report with its movement since the previous one (stage pixels).
  static void onTouchStage(const vesto::Touch* touch, QPointF movement);
  // True when the touch under way (or the last one) neither turned the page (a flick, or a
  // release that moved the menu to another page) nor stopped a running slide: only such a touch
  // may count as a tap on a page. A touch that wandered a little and snapped back may.
  static bool touchMayTap();

  // Axis locked for the current touch: "x", "y" or "".
  static inline QString swipeAction;
  // Axis of a slide the current touch stopped: "x", "y" or "".
  static inline QString finishTween;
  // True from a touch's start until its axis is locked.
  static inline bool touchBegan = true;
  // The last step that moved a container, truncated toward zero.
  static inline int lastSwipeValue = 0;
  // True once the current touch's release turned the page.
  static inline bool turnedPage = false;

 private:
  static void began(NavigationManager& grid);
  static void moved(NavigationManager& grid, QPointF movement);
  static void ended(NavigationManager& grid);
  static inline std::weak_ptr<NavigationManager> grid_;
};
