#pragma once

#include <QImage>

#include "vesto/Stage.h"

namespace vesto {

// Paints display trees through QPainter into one ARGB32 premultiplied image.
class Renderer {
 public:
  // Paints stage (background colour, then its tree) into target, which it (re)allocates to
  // size when needed. With clear false the stage is drawn over what target holds (the native
  // layer over the 2D layer) and no background is painted. The stage's logical size is
  // stretched over size. An empty size leaves a null target. drawCount receives the number of
  // pictures, rectangles and paths painted.
  static void render(Stage& stage, QImage& target, QSize size, bool clear = true, int* drawCount = nullptr);
  // Paints the statistics display (fps, draw count) at the top left.
  static void renderStats(QImage& target, double fps, int drawCount);
};

}  // namespace vesto
