#pragma once

#include <QImage>
#include <QRect>

#include "vesto/DisplayObject.h"

namespace vesto {

// Off-screen rendering of a subtree into a picture of its own, away from the frame the host
// paints.
// - The source is drawn as it would be drawn in its parent's space, with its own transform,
//   alpha, blend mode and filter (and those of everything below it); its parent's do not count.
// - shift moves the drawing origin: what lies at (shiftX, shiftY) of the parent's space lands at
//   (0, 0) of the picture.
// - The picture has the size of crop and shows the part of the shifted drawing at crop's place
//   (a crop at 0,0 keeps the top-left corner of the shifted drawing).
// - Under the drawing the picture is filled with fillRgb, opaque, or left transparent (alpha 0)
//   when transparent is true: an opaque picture shows the fill wherever nothing was drawn.
// - A transparent picture is premultiplied ARGB32, an opaque one RGB32. A null picture for an
//   empty crop. The tree is not changed.
struct OffscreenOptions {
  double shiftX = 0;
  double shiftY = 0;
  QRect crop;
  bool transparent = true;
  unsigned fillRgb = 0x000000;
};

QImage renderOffscreen(DisplayObject& source, const OffscreenOptions& options);

}  // namespace vesto
