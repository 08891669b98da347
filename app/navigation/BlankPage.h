#pragma once

#include <memory>

#include "vesto/DisplayObjectContainer.h"

namespace vesto {
class Quad;
}

// The stand-in of a menu cell that shows no page (outside the grid, or a page class that the
// registry does not know): an invisible container holding one page-sized rectangle.
class BlankPage : public vesto::Sprite {
 public:
  BlankPage(double width, double height);
  // Gives the rectangle a new page size.
  void resize(double width, double height);

 private:
  std::shared_ptr<vesto::Quad> rect_;
};
