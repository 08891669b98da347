#pragma once

#include <QRectF>
#include <memory>

#include "vesto/DisplayObjectContainer.h"
#include "vesto/Image.h"

class NavEvents;

// The four edge arrows of the menu, each shown only while there is a page in its direction.
class ArrowControl : public vesto::Sprite {
 public:
  static constexpr double margin = 10;

  enum class Arrow { Left, Right, Up, Down };

  explicit ArrowControl(int maxX);

  // Where an arrow stands on the current stage, in stage coordinates: 12 % of the stage's
  // shorter side wide with its picture's aspect, margin in from its edge; in landscape the side
  // arrows stand one arrow height below the middle.
  static QRectF placeOf(Arrow arrow);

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
