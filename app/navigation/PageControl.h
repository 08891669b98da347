#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "vesto/DisplayObjectContainer.h"

class NavEvents;

// A row ("x", one dot per category) or column ("y", one dot per page of the current category) of
// page dots; the current one lit in the category colour (white for the dark settings colour).
// The column is rebuilt on every category change; fewer than 2 dots are hidden.
class PageControl : public vesto::Sprite {
 public:
  static constexpr unsigned dotColorDefault = 0xFAFAFA;
  static constexpr double dotAlphaDefault = 0.25;

  PageControl(const QString& axis, int dotQuantity, double dotInterSpaces = 15, int dotSize = 10);

  // Drops the listeners registered on the 2D stage.
  void removeEvents();

  QString axis;
  int dotQuantity;
  double dotInterSpaces;
  int dotSize;
  // The dots, in order.
  std::vector<vesto::DisplayObjectPtr> dots;
  // Holds the dots; hidden under 2 dots.
  std::shared_ptr<vesto::Sprite> holder;

 private:
  void onAddedToStage();
  void buildDots();
  void light(int index, unsigned colour);
  void onNavChanged(NavEvents& e);
  void rebootYaxis(NavEvents& e);
  bool built_ = false;
};
