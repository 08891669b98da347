#pragma once

#include "vesto/DisplayObject.h"

namespace vesto {

// A filled rectangle. Hit-tests even at alpha 0.
class Quad : public DisplayObject {
 public:
  // A negative or non-finite side counts as 0.
  Quad(double width, double height, unsigned color = 0xFFFFFF);
  unsigned color() const { return color_; }
  void setColor(unsigned c);
  // Resizes the rectangle itself (not the scale).
  void setSize(double w, double h);
  void render(RenderContext& ctx) override;

 protected:
  QRectF localRect() const override { return {0, 0, w_, h_}; }

 private:
  double w_, h_;
  unsigned color_;
};

}  // namespace vesto
