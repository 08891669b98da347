#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "vesto/DisplayObjectContainer.h"
#include "vesto/Quad.h"

// The page dots of the foreground pager: dotQuantity squares along an axis ("x" a row, "y" a
// column), dotInterSpaces apart from start to start. The dot of the page that the stage's
// NavEvent_PhotoBooth_READY or NavEvent_PhotoBooth_MOVE_ON_X (rows only) names takes the event's
// colour (0x4D4D4D shows as white); the others are near-white. With fewer than 2 dots the row is
// hidden.
class PageControlForegroundSelec : public vesto::Sprite {
 public:
  PageControlForegroundSelec(const QString& axis, int dotQuantity, double dotInterSpaces = 15, int dotSize = 10);

  void removeEvents();

  int dotSize;
  const std::vector<std::shared_ptr<vesto::Quad>>& dots() const { return dots_; }

 private:
  void onAddedToStage();
  void onPage(core::Event& e);

  QString axis_;
  int dotQuantity_;
  double dotInterSpaces_;
  std::vector<std::shared_ptr<vesto::Quad>> dots_;
};
