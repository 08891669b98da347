#pragma once

#include <QPainter>
#include <QTransform>

#include "vesto/DisplayObject.h"

namespace vesto {

// State handed down the tree while a frame is painted.
struct RenderContext {
  QPainter* painter = nullptr;
  QTransform transform;  // from the current object's space to the target image
  double alpha = 1;
  BlendMode blendMode = BlendMode::Normal;
  int drawCount = 0;
};

}  // namespace vesto
