/*
 * Holds a rectangle's size and 24-bit colour, touches the revision only on a real change, and
 * paints itself through the context's fillRect.
 */
#include "vesto/Quad.h"

#include <cmath>

#include "vesto/RenderContext.h"

namespace vesto {

namespace {
double side(double v) { return std::isfinite(v) && v > 0 ? v : 0; }
}  // namespace

Quad::Quad(double width, double height, unsigned color) : w_(side(width)), h_(side(height)), color_(color & 0xFFFFFF) {}

void Quad::setColor(unsigned c) {
  c &= 0xFFFFFF;
  if (c == color_) return;
  color_ = c;
  touchRevision();
}

void Quad::setSize(double w, double h) {
  // Sides are normalised before the compare, so -5 on a side already 0 changes nothing.
  w = side(w);
  h = side(h);
  if (w == w_ && h == h_) return;
  w_ = w;
  h_ = h;
  touchRevision();
}

void Quad::render(RenderContext& ctx) { ctx.fillRect(localRect(), color_); }

}  // namespace vesto
