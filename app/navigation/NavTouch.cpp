/*
 * Turns stage touches into moves of the grid's two containers. A touch start resets the static
 * state and stops a running slide, move reports lock one axis and drag that container, and the
 * release hands a flick or the container's position to the grid, which picks the page and slides
 * there. The state stays until the next reset, so touchMayTap can still judge a finished touch.
 */
#include "navigation/NavTouch.h"

#include <cmath>

#include "globalvars/GlobalVars.h"
#include "navigation/NavigationManager.h"
#include "tween/Tween.h"
#include "vesto/TouchEvent.h"

void NavTouch::init(const std::shared_ptr<NavigationManager>& grid) { grid_ = grid; }

void NavTouch::initValues() {
  touchBegan = true;
  lastSwipeValue = 0;
  finishTween.clear();
  swipeAction.clear();
  turnedPage = false;
}

bool NavTouch::touchMayTap() { return !turnedPage && finishTween.isEmpty(); }

void NavTouch::onTouchStage(const vesto::Touch* touch, QPointF movement) {
  auto grid = grid_.lock();
  if (!touch || !grid || !grid->containerX) return;
  switch (touch->phase) {
    case vesto::TouchPhase::Began:
      began(*grid);
      break;
    case vesto::TouchPhase::Moved:
      moved(*grid, movement);
      break;
    case vesto::TouchPhase::Ended:
      ended(*grid);
      break;
  }
}

void NavTouch::began(NavigationManager& grid) {
  initValues();
  if (tween::isTweening(grid.containerX.get())) {
    tween::killTweensOf(grid.containerX.get());
    finishTween = QStringLiteral("x");
  }
  if (tween::isTweening(grid.containerY.get())) {
    tween::killTweensOf(grid.containerY.get());
    finishTween = QStringLiteral("y");
  }
}

void NavTouch::moved(NavigationManager& grid, QPointF movement) {
  const double dx = movement.x(), dy = movement.y();
  if (touchBegan && (std::abs(dx) > 1 || std::abs(dy) > 1)) {
    touchBegan = false;
    // A drag that begins on a stopped slide keeps that slide's axis whatever its own direction, so
    // the release brings the half-moved container to a page.
    if (!finishTween.isEmpty())
      swipeAction = finishTween;
    else
      swipeAction = std::abs(dx) > std::abs(dy) ? QStringLiteral("x") : QStringLiteral("y");
  }
  if (std::abs(dx) > 1 && swipeAction == QLatin1String("x")) {
    // The current page may still sit in containerY after a vertical move, so it joins this
    // container before the container moves.
    grid.addChildMiddlePicture(grid.containerX.get());
    grid.containerX->setX(grid.containerX->x() + dx);
    lastSwipeValue = static_cast<int>(dx);
  } else if (std::abs(dy) > 1 && swipeAction == QLatin1String("y")) {
    grid.addChildMiddlePicture(grid.containerY.get());
    grid.containerY->setY(grid.containerY->y() + dy);
    lastSwipeValue = static_cast<int>(dy);
  }
}

void NavTouch::ended(NavigationManager& grid) {
  const double frames = GlobalVars::DEFAULT_TWEEN_SPEED;
  const int column = grid.currentIndexNavX, row = grid.currentIndexNavY;
  // The step is already truncated: 10.9 px counts as 10 and flicks, 9.9 px counts as 9 and only
  // snaps.
  const bool flick = !swipeAction.isEmpty() && std::abs(lastSwipeValue) >= swipeValue;
  if (swipeAction == QLatin1String("x")) {
    if (flick)
      grid.forceScrollX(lastSwipeValue > 0 ? 1 : -1);
    else
      grid.setMoveOnX(grid.containerX->x(), frames);
  } else if (swipeAction == QLatin1String("y")) {
    if (flick)
      grid.forceScrollY(lastSwipeValue > 0 ? 1 : -1);
    else
      grid.setMoveOnY(grid.containerY->y(), frames);
  } else if (finishTween == QLatin1String("x")) {
    // The index changed when the slide began, so a slide from page 0 to 1 stopped at 40 % snaps
    // back to 0 and counts as a turned page.
    grid.setMoveOnX(grid.containerX->x(), 0);
  } else if (finishTween == QLatin1String("y")) {
    grid.setMoveOnY(grid.containerY->y(), 0);
  }
  // A flick is a swipe even at an edge, where the row only slides back.
  turnedPage = flick || grid.currentIndexNavX != column || grid.currentIndexNavY != row;
}
