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

int whole(double v) { return static_cast<int>(std::floor(v + 0.5)); }
}  // namespace

bool RenderContext::isVisible(const QRectF& localRect) const {
  if (visibleArea.isNull()) return true;
  return transform.mapRect(localRect).intersects(visibleArea);
}

void RenderContext::applyTransform(const QTransform& t) {
  if (painter->worldTransform() != t) painter->setWorldTransform(t);
}

void RenderContext::applyAlphaAndBlend() {
  if (painter->opacity() != alpha) painter->setOpacity(alpha);
  const QPainter::CompositionMode mode = compositionOf(blendMode);
  if (painter->compositionMode() != mode) painter->setCompositionMode(mode);
}

void RenderContext::applySmoothing(bool smooth) {
  if (painter->testRenderHint(QPainter::SmoothPixmapTransform) != smooth)
    painter->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

void RenderContext::applyAntialiasing(bool on) {
  if (painter->testRenderHint(QPainter::Antialiasing) != on) painter->setRenderHint(QPainter::Antialiasing, on);
}

void RenderContext::drawImage(const QImage& image, QPointF offset, bool smoothing) {
  if (image.isNull()) return;
  const QTransform t = offset.isNull() ? transform : QTransform::fromTranslate(offset.x(), offset.y()) * transform;
  if (!finite(t)) return;
  const QRectF local(0, 0, image.width(), image.height());
  if (t.type() <= QTransform::TxTranslate) {
    // The raster engine's plain blit: no smoothing hint (it leaves the fast path even for a
    // pure move) and whole pixels.
    const QPoint at(whole(t.dx()), whole(t.dy()));
    if (!visibleArea.isNull() && !visibleArea.intersects(QRectF(at, local.size()))) return;
    applyTransform(QTransform());
    applySmoothing(false);
    applyAlphaAndBlend();
    painter->drawImage(at, image);
  } else {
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
  if (transform.type() <= QTransform::TxScale) {
    const QRectF device = transform.mapRect(rect);
    if (!visibleArea.isNull() && !device.intersects(visibleArea)) return;
    applyTransform(QTransform());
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
