/*
 * Draws pictures and rectangles through a QPainter with as few state changes as possible. Both
 * draw methods first drop input that is empty, not finite or outside visibleArea, then choose a
 * path by the kind of transform, bring the painter to the state that path needs, and draw. The
 * apply methods compare against a remembered copy of the painter's state, which syncPainterState
 * reads once and the setters keep in step. After the painter is changed elsewhere,
 * forgetPainterState must run before the next draw, or a needed change may be skipped.
 */
#include "vesto/RenderContext.h"

#include <cmath>

namespace vesto {

namespace {
QPainter::CompositionMode compositionOf(BlendMode m) {
  switch (m) {
    case BlendMode::Screen:
      return QPainter::CompositionMode_Screen;
    case BlendMode::None:
      return QPainter::CompositionMode_Source;
    case BlendMode::Normal:
      break;
  }
  return QPainter::CompositionMode_SourceOver;
}

bool finite(const QTransform& t) {
  return std::isfinite(t.m11()) && std::isfinite(t.m12()) && std::isfinite(t.m21()) && std::isfinite(t.m22()) &&
         std::isfinite(t.dx()) && std::isfinite(t.dy());
}

// Rounds halves upward, also below zero: 2.5 gives 3 and -2.5 gives -2. The value must be finite
// and fit an int.
int whole(double v) { return static_cast<int>(std::floor(v + 0.5)); }
}  // namespace

bool RenderContext::isVisible(const QRectF& localRect) const {
  // A null area (width and height both 0) turns culling off.
  if (visibleArea.isNull()) return true;
  return transform.mapRect(localRect).intersects(visibleArea);
}

void RenderContext::syncPainterState() {
  if (stateKnown_) return;
  painterTransform_ = painter->worldTransform();
  painterIdentity_ = painterTransform_.isIdentity();
  painterOpacity_ = painter->opacity();
  painterMode_ = painter->compositionMode();
  painterSmooth_ = painter->testRenderHint(QPainter::SmoothPixmapTransform);
  painterAntialiased_ = painter->testRenderHint(QPainter::Antialiasing);
  stateKnown_ = true;
}

void RenderContext::applyTransform(const QTransform& t) {
  syncPainterState();
  if (painterTransform_ == t) return;
  painter->setWorldTransform(t);
  painterTransform_ = t;
  painterIdentity_ = t.isIdentity();
}

void RenderContext::applyIdentity() {
  syncPainterState();
  if (painterIdentity_) return;
  painter->setWorldTransform(QTransform());
  painterTransform_ = QTransform();
  painterIdentity_ = true;
}

void RenderContext::applyAlphaAndBlend() {
  syncPainterState();
  if (painterOpacity_ != alpha) {
    painter->setOpacity(alpha);
    painterOpacity_ = alpha;
  }
  const QPainter::CompositionMode mode = compositionOf(blendMode);
  if (painterMode_ != mode) {
    painter->setCompositionMode(mode);
    painterMode_ = mode;
  }
}

void RenderContext::applySmoothing(bool smooth) {
  syncPainterState();
  if (painterSmooth_ == smooth) return;
  painter->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
  painterSmooth_ = smooth;
}

void RenderContext::applyAntialiasing(bool on) {
  syncPainterState();
  if (painterAntialiased_ == on) return;
  painter->setRenderHint(QPainter::Antialiasing, on);
  painterAntialiased_ = on;
}

void RenderContext::drawImage(const QImage& image, QPointF offset, bool smoothing) {
  if (image.isNull()) return;
  // Qt orders transform types by complexity, so this branch takes the identity and pure moves.
  if (transform.type() <= QTransform::TxTranslate) {
    // The raster engine's plain blit: no smoothing hint (it leaves the fast path even for a
    // pure move) and whole pixels. Runs for most objects of every frame, so kept lean.
    const double dx = transform.dx() + offset.x(), dy = transform.dy() + offset.y();
    if (!std::isfinite(dx) || !std::isfinite(dy)) return;
    const int x = whole(dx), y = whole(dy);
    // With the area's left edge at 0, a picture 10 wide at x = -10 is skipped, while at -9 its
    // last column still shows.
    if (!visibleArea.isNull() &&
        (x >= visibleArea.right() || y >= visibleArea.bottom() || x + image.width() <= visibleArea.left() ||
         y + image.height() <= visibleArea.top()))
      return;
    applyIdentity();
    applySmoothing(false);
    applyAlphaAndBlend();
    painter->drawImage(QPoint(x, y), image);
  } else {
    // The left factor applies first, so the offset is scaled and turned along with the picture: at
    // scale 2 an offset of 5 moves it 10 pixels.
    const QTransform t = offset.isNull() ? transform : QTransform::fromTranslate(offset.x(), offset.y()) * transform;
    if (!finite(t)) return;
    const QRectF local(0, 0, image.width(), image.height());
    if (!visibleArea.isNull() && !t.mapRect(local).intersects(visibleArea)) return;
    applyTransform(t);
    applySmoothing(smoothing);
    // Edges stay hard, as on a GPU without multisampling; antialiased edges cost twice the draw.
    applyAntialiasing(false);
    applyAlphaAndBlend();
    painter->drawImage(QPointF(0, 0), image);
  }
  ++drawCount;
}

void RenderContext::fillRect(const QRectF& rect, unsigned rgb) {
  if (rect.isEmpty() || !finite(transform)) return;
  const QColor color(QRgb(0xFF000000u | rgb));
  // Up to a scale the rectangle stays axis-aligned, so it is mapped here and filled under the
  // identity with hard edges. A turned one goes through the painter's transform, antialiased to
  // smooth its slanted edges.
  if (transform.type() <= QTransform::TxScale) {
    const QRectF device = transform.mapRect(rect);
    if (!visibleArea.isNull() && !device.intersects(visibleArea)) return;
    applyIdentity();
    applyAntialiasing(false);
    applyAlphaAndBlend();
    painter->fillRect(device, color);
  } else {
    if (!visibleArea.isNull() && !transform.mapRect(rect).intersects(visibleArea)) return;
    applyTransform(transform);
    applyAntialiasing(true);
    applyAlphaAndBlend();
    painter->fillRect(rect, color);
  }
  ++drawCount;
}

}  // namespace vesto
