#pragma once

#include <memory>

#include "vesto/DisplayObjectContainer.h"
#include "vesto/Image.h"

class NavEvents;

// The four edge arrows of the menu, each shown only while there is a page in its direction.
class ArrowControl : public vesto::Sprite {
 public:
  static constexpr double margin = 10;

  explicit ArrowControl(int maxX);

  // Drops the stage and layout listeners.
  void removeEvents();

  int maxX;
  int maxY = 0;
  int currentX = 0;
  int currentY = 0;
  std::shared_ptr<vesto::Image> arrowL, arrowR, arrowU, arrowD;

 private:
  void onAddedToStage();
  void layout();
  void onNavChanged();
  void onReady(NavEvents& e);
  void onMoveX(NavEvents& e);
  void onMoveY(NavEvents& e);
  bool built_ = false;
};
