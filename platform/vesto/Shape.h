#pragma once

#include <QPainterPath>
#include <vector>

#include "vesto/DisplayObject.h"

namespace vesto {

enum class LineCaps { None, Round, Square };
enum class LineJoints { Miter, Round, Bevel };

// Vector drawing: lines with a style, filled rectangles and closed paths.
class Shape : public DisplayObject {
 public:
  Shape() = default;
  void clear();
  void lineStyle(double width = 0, unsigned color = 0, double alpha = 1, LineCaps caps = LineCaps::Round,
                 LineJoints joints = LineJoints::Round);
  void moveTo(double x, double y);
  void lineTo(double x, double y);
  void beginFill(unsigned color, double alpha = 1);
  void endFill();
  void drawRect(double x, double y, double w, double h);
  void drawCircle(double x, double y, double radius);
  void render(RenderContext& ctx) override;
  DisplayObject* hitTest(QPointF localPoint) override;

 protected:
  QRectF localRect() const override;

 private:
  struct Stroke {
    QPainterPath path;
    double width;
    unsigned color;
    double alpha;
    LineCaps caps;
    LineJoints joints;
  };
  struct Fill {
    QPainterPath path;
    unsigned color;
    double alpha;
  };
  void flushStroke();
  std::vector<Stroke> strokes_;
  std::vector<Fill> fills_;
  QPainterPath currentPath_;
  bool hasLine_ = false;
  double lineWidth_ = 0;
  unsigned lineColor_ = 0;
  double lineAlpha_ = 1;
  LineCaps caps_ = LineCaps::Round;
  LineJoints joints_ = LineJoints::Round;
  bool filling_ = false;
  unsigned fillColor_ = 0;
  double fillAlpha_ = 1;
  QPainterPath fillPath_;
};

}  // namespace vesto
