#pragma once

#include "vesto/DisplayObjectContainer.h"

// Moves a container's origin without moving its content on screen.
class SetRegPoint {
 public:
  // Puts the origin of container at (x, y) measured from the top-left corner of its content.
  // The container must have a parent and be neither scaled nor turned.
  static void setPoint(vesto::DisplayObjectContainer* container, double x, double y);
};
