#pragma once

#include <QRectF>

#include "vesto/DisplayObject.h"
#include "vesto/Image.h"

class BasicView;

// The part of the stage that a safety page's own elements may use: below the page's header and
// clear of what the menu draws above every page, its edge arrows (12 % of the stage's shorter
// side wide, 10 px in from the edges; in landscape the side arrows stand one arrow height below
// the middle) and its two rows of dots. Measured in stage coordinates, which are the page's own.
struct SafetyRoom {
  // The space kept between two elements, and between an element and what it avoids.
  static constexpr double gap = 10;

  double top = 0;     // below the header
  double bottom = 0;  // above the down arrow
  // Inside the side arrows, for an element that reaches into their band.
  double left = 0, right = 0;
  double bandTop = 0, bandBottom = 0;
  // Either side of the down arrow and the row of category dots below it, for an element that
  // reaches below `bottom`.
  double middleLeft = 0, middleRight = 0;

  // The room of a page that has placed its logo and header for the current stage.
  static SafetyRoom of(const BasicView& page);
  // Scales obj uniformly by scale and moves its bounds into box: ax and ay say where in the
  // room it leaves (0 at the left or top edge, 0.5 centred, 1 at the right or bottom edge).
  static void place(vesto::DisplayObject& obj, double scale, const QRectF& box, double ax, double ay);
  // Puts first and second side by side, gap apart, centred in box, both at the one scale that
  // fits them there.
  static void sideBySide(vesto::Image& first, vesto::Image& second, const QRectF& box);
  // The largest uniform scale at which img's picture fits into width by height; 0 without one.
  static double fitScale(const vesto::Image& img, double width, double height);
};
