/*
 * Paints a subtree into a fresh picture by giving renderObject() a context whose painter,
 * transform and visible area belong to that picture; a shift that is not finite or a failed
 * allocation yields a null picture.
 */
#include "vesto/OffscreenRender.h"

#include <QPainter>
#include <cmath>

#include "vesto/DisplayObjectContainer.h"
#include "vesto/RenderContext.h"

namespace vesto {

QImage renderOffscreen(DisplayObject& source, const OffscreenOptions& o) {
  if (o.crop.isEmpty() || !std::isfinite(o.shiftX) || !std::isfinite(o.shiftY)) return {};
  // An opaque picture has no alpha to keep: encoders then take it as it is.
  QImage picture(o.crop.size(), o.transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  if (picture.isNull()) return {};
  picture.fill(o.transparent ? 0u : (0xFF000000u | (o.fillRgb & 0xFFFFFF)));
  QPainter painter(&picture);
  RenderContext ctx;
  ctx.painter = &painter;
  // With shiftX 5 and a crop at x 10, parent x 15 lands in column 0.
  ctx.transform = QTransform::fromTranslate(-o.shiftX - o.crop.x(), -o.shiftY - o.crop.y());
  ctx.visibleArea = QRectF(QPointF(0, 0), QSizeF(o.crop.size()));
  DisplayObjectContainer::renderObject(source, ctx);
  painter.end();
  return picture;
}

}  // namespace vesto
