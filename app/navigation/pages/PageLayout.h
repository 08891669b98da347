#pragma once

#include "ui/vesto_ui/SizeUI_Vesto.h"
#include "vesto/Image.h"
#include "vesto/Texture.h"

// The 2D layout service the pages place themselves with.
inline SizeUI_Vesto& sizer() { return SizeUI_Vesto::getInstance(); }

// Puts an image's pivot at (fx, fy) of its texture's size.
inline void pivot(vesto::Image* img, double fx, double fy) {
  if (!img || !img->texture()) return;
  img->setPivotX(img->texture()->width() * fx);
  img->setPivotY(img->texture()->height() * fy);
}
