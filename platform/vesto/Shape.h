#pragma once

#include <QPainterPath>
#include <QPen>
#include <vector>

#include "vesto/DisplayObject.h"

namespace vesto {

enum class LineCaps { None, Round, Square };
enum class LineJoints { Miter, Round, Bevel };

// Vector drawing: lines with a style, filled rectangles, circles and closed paths, painted in
// the order they were drawn (a fill below the lines drawn while it was open).
class Shape : public DisplayObject {
 public:
  Shape() = default;
  // Removes every drawing and resets the line style and the fill.
  void clear();
  // The style of the lines drawn from now on; a width of 0 or less (the default) draws no lines.
  void lineStyle(double width = 0, unsigned color = 0, double alpha = 1, LineCaps caps = LineCaps::Round,
                 LineJoints joints = LineJoints::Round);
  void moveTo(double x, double y);
  void lineTo(double x, double y);
  // Starts a fill: the rectangles, circles and lines drawn until endFill() are filled (each
  // path closed), even-odd.
  void beginFill(unsigned color, double alpha = 1);
  void endFill();
  void drawRect(double x, double y, double w, double h);
  void drawCircle(double x, double y, double radius);
  // A rectangle whose corners are quarters of an ellipse ellipseWidth x ellipseHeight across
  // (clamped to the rectangle); 0 gives square corners.
  void drawRoundRect(double x, double y, double w, double h, double ellipseWidth, double ellipseHeight);
  void render(RenderContext& ctx) override;
  // Hits inside a fill or on a line.
  DisplayObject* hitTest(QPointF localPoint) override;

 protected:
  // The drawings' bounds, lines with half their width.
  QRectF localRect() const override;

 private:
  struct Piece {
    QPainterPath path;
    bool fill;
    QPen pen;      // lines
    QColor color;  // fills
  };
  void flushLine();
  template <class F>
  void forEachPiece(F f) const;
  void changed();

  std::vector<Piece> pieces_;
  QPainterPath line_;                       // the open line of the present style
  QPointF pen_;                             // the present drawing position
  bool lineMove_ = true, fillMove_ = true;  // the next lineTo starts a new sub-path at pen_
  bool hasLine_ = false;
  QPen linePen_;
  double lineWidth_ = 0;
  bool filling_ = false;
  QColor fillColor_;
  QPainterPath fill_;
  std::size_t fillAt_ = 0;  // where the open fill goes among the pieces
};

}  // namespace vesto
