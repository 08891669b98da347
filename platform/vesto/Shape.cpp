/*
 * Records drawing calls as a list of pieces, each a path with a pen or a fill colour, and replays
 * the list to measure, hit-test and paint. Lines gather in line_ until flushLine stores them with
 * their pen, and an open fill gathers in fill_ until endFill. As a fill must lie below its own
 * lines, beginFill notes a position in the list and endFill inserts there. forEachPiece gives the
 * readers one common view, unfinished paths included.
 */
#include "vesto/Shape.h"

#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>

#include "vesto/RenderContext.h"

namespace vesto {

namespace {
QColor colorOf(unsigned rgb, double alpha) {
  QColor c(QRgb(0xFF000000u | rgb));
  // A non-finite alpha counts as opaque; others are clamped to the 0 to 1 that setAlphaF accepts.
  c.setAlphaF(static_cast<float>(std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 1.0));
  return c;
}
bool finite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }
}  // namespace

void Shape::changed() { touchRevision(); }

void Shape::clear() {
  pieces_.clear();
  line_ = QPainterPath();
  fill_ = QPainterPath();
  pen_ = QPointF();
  lineMove_ = fillMove_ = true;
  hasLine_ = false;
  lineWidth_ = 0;
  filling_ = false;
  changed();
}

void Shape::flushLine() {
  if (!line_.isEmpty() && hasLine_) pieces_.push_back(Piece{line_, false, linePen_, {}});
  line_ = QPainterPath();
  lineMove_ = true;
}

void Shape::lineStyle(double width, unsigned color, double alpha, LineCaps caps, LineJoints joints) {
  // Must come before linePen_ changes, or lines already drawn would take the new style.
  flushLine();
  hasLine_ = std::isfinite(width) && width > 0;
  lineWidth_ = hasLine_ ? width : 0;
  if (!hasLine_) return;
  linePen_ = QPen(colorOf(color, alpha), width);
  linePen_.setCapStyle(caps == LineCaps::None ? Qt::FlatCap : caps == LineCaps::Square ? Qt::SquareCap : Qt::RoundCap);
  linePen_.setJoinStyle(joints == LineJoints::Miter   ? Qt::MiterJoin
                        : joints == LineJoints::Bevel ? Qt::BevelJoin
                                                      : Qt::RoundJoin);
}

void Shape::moveTo(double x, double y) {
  if (!finite(x, y)) return;
  pen_ = QPointF(x, y);
  // Only marks the move. The next lineTo opens the sub-path at pen_, so repeated moves add nothing
  // to the paths.
  lineMove_ = fillMove_ = true;
}

void Shape::lineTo(double x, double y) {
  if (!finite(x, y)) return;
  if (hasLine_) {
    if (lineMove_) line_.moveTo(pen_);
    line_.lineTo(x, y);
    lineMove_ = false;
  }
  if (filling_) {
    if (fillMove_) fill_.moveTo(pen_);
    fill_.lineTo(x, y);
    fillMove_ = false;
  }
  pen_ = QPointF(x, y);
  changed();
}

void Shape::beginFill(unsigned color, double alpha) {
  if (filling_) endFill();
  // Stores earlier lines first, so that fillAt_ counts them and the fill lands above them.
  flushLine();
  filling_ = true;
  fillColor_ = colorOf(color, alpha);
  fill_ = QPainterPath();
  fillMove_ = true;
  // With 3 pieces stored this is 3. Two line pieces added during the fill take places 3 and 4, and
  // endFill's insert at 3 shifts them to 4 and 5, above the fill.
  fillAt_ = pieces_.size();
}

void Shape::endFill() {
  if (!filling_) return;
  flushLine();
  filling_ = false;
  fill_.closeSubpath();
  if (!fill_.isEmpty())
    pieces_.insert(pieces_.begin() + static_cast<std::ptrdiff_t>(std::min(fillAt_, pieces_.size())),
                   Piece{fill_, true, {}, fillColor_});
  fill_ = QPainterPath();
  changed();
}

void Shape::drawRect(double x, double y, double w, double h) {
  if (!finite(x, y) || !finite(w, h)) return;
  // A negative side extends the other way: x = 10 with w = -4 covers 6 to 10, while pen_ stays at
  // the given corner.
  const QRectF r = QRectF(x, y, w, h).normalized();
  if (filling_) fill_.addRect(r);
  if (hasLine_) line_.addRect(r);
  pen_ = QPointF(x, y);
  lineMove_ = fillMove_ = true;
  changed();
}

void Shape::drawRoundRect(double x, double y, double w, double h, double ellipseWidth, double ellipseHeight) {
  if (!finite(x, y) || !finite(w, h) || !finite(ellipseWidth, ellipseHeight)) return;
  const QRectF r = QRectF(x, y, w, h).normalized();
  // The radius is half the given extent, at most half the side: 30 on a rectangle 20 wide gives
  // 10, not 15.
  const double rx = std::clamp(ellipseWidth / 2, 0.0, r.width() / 2);
  const double ry = std::clamp(ellipseHeight / 2, 0.0, r.height() / 2);
  if (filling_) fill_.addRoundedRect(r, rx, ry);
  if (hasLine_) line_.addRoundedRect(r, rx, ry);
  pen_ = QPointF(x, y);
  lineMove_ = fillMove_ = true;
  changed();
}

void Shape::drawCircle(double x, double y, double radius) {
  if (!finite(x, y) || !std::isfinite(radius) || radius <= 0) return;
  if (filling_) fill_.addEllipse(QPointF(x, y), radius, radius);
  if (hasLine_) line_.addEllipse(QPointF(x, y), radius, radius);
  lineMove_ = fillMove_ = true;
  changed();
}

template <class F>
void Shape::forEachPiece(F f) const {
  // The open fill and the open line count as drawn already.
  const std::size_t at = std::min(fillAt_, pieces_.size());
  // Runs one step past the last piece, so that an open fill begun after all stored pieces is
  // visited too.
  for (std::size_t i = 0; i <= pieces_.size(); ++i) {
    if (filling_ && i == at && !fill_.isEmpty()) f(Piece{fill_, true, {}, fillColor_});
    if (i < pieces_.size()) f(pieces_[i]);
  }
  if (hasLine_ && !line_.isEmpty()) f(Piece{line_, false, linePen_, {}});
}

QRectF Shape::localRect() const {
  QRectF r;
  forEachPiece([&r](const Piece& p) {
    QRectF b = p.path.boundingRect();
    if (!p.fill) {
      // A stroke is centred on its path, so a pen 6 wide reaches 3 beyond it.
      const double half = p.pen.widthF() / 2;
      b.adjust(-half, -half, half, half);
    }
    r = r.isNull() ? b : r.united(b);
  });
  return r;
}

DisplayObject* Shape::hitTest(QPointF localPoint) {
  if (!visible() || !touchable()) return nullptr;
  bool hit = false;
  forEachPiece([&](const Piece& p) {
    if (hit) return;
    if (p.fill) {
      hit = p.path.contains(localPoint);
    } else {
      // The path's own contains() would test the area it encloses; the stroker's outline covers
      // just the line at its drawn thickness.
      QPainterPathStroker stroker(p.pen);
      hit = stroker.createStroke(p.path).contains(localPoint);
    }
  });
  return hit ? this : nullptr;
}

void Shape::render(RenderContext& ctx) {
  if (!ctx.isVisible(localRect())) return;
  ctx.applyTransform(ctx.transform);
  ctx.applyAntialiasing(true);
  ctx.applyAlphaAndBlend();
  QPainter* p = ctx.painter;
  forEachPiece([&](const Piece& piece) {
    if (piece.fill) {
      // Pen and brush are not part of the state the context remembers, so both are set for each
      // piece.
      p->setPen(Qt::NoPen);
      p->setBrush(piece.color);
    } else {
      p->setPen(piece.pen);
      p->setBrush(Qt::NoBrush);
    }
    p->drawPath(piece.path);
    ++ctx.drawCount;
  });
}

}  // namespace vesto
