/*
 * Paints a whole stage into an image and can lay a small statistics box over the result. render
 * settles the target's size and format, then the background, and hands a context down the tree
 * through stage.render; the draw count comes back in that same context.
 */
#include "vesto/Renderer.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

#include "vesto/Fonts.h"
#include "vesto/RenderContext.h"

namespace vesto {

void Renderer::render(Stage& stage, QImage& target, QSize size, bool clear, int* drawCount) {
  if (drawCount) *drawCount = 0;
  if (size.isEmpty()) {
    target = QImage();
    return;
  }
  if (target.size() != size || target.format() != QImage::Format_ARGB32_Premultiplied) {
    target = QImage(size, QImage::Format_ARGB32_Premultiplied);
    if (target.isNull()) return;
    // A new image has undefined pixels, so they are made transparent when no background will cover
    // them.
    if (!clear) target.fill(0);
  }
  if (clear) target.fill(0xFF000000u | (stage.color() & 0xFFFFFF));
  if (!stage.visible() || stage.alpha() <= 0) return;

  QPainter painter(&target);
  RenderContext ctx;
  ctx.painter = &painter;
  ctx.visibleArea = QRectF(QPointF(0, 0), QSizeF(size));
  QTransform view;
  const double w = stage.stageWidth(), h = stage.stageHeight();
  // A 400 x 300 stage on 800 x 600 pixels is scaled by 2. The axes scale separately, and a zero or
  // non-finite logical size leaves the scale at 1.
  if (w > 0 && h > 0 && std::isfinite(w) && std::isfinite(h) && (w != size.width() || h != size.height()))
    view = QTransform::fromScale(size.width() / w, size.height() / h);
  ctx.transform = stage.transformationMatrix() * view;
  ctx.alpha = stage.alpha();
  ctx.blendMode = stage.blendMode();
  stage.render(ctx);
  painter.end();
  if (drawCount) *drawCount = ctx.drawCount;
}

void Renderer::renderStats(QImage& target, double fps, int drawCount) {
  if (target.isNull()) return;
  const QString text = QStringLiteral("FPS: %1\nDRW: %2").arg(std::isfinite(fps) ? fps : 0.0, 0, 'f', 1).arg(drawCount);
  QPainter p(&target);
  const QFont font = Fonts::font(QString(), 11);
  p.setFont(font);
  const QRect box = QFontMetrics(font).boundingRect(QRect(0, 0, 400, 100), Qt::AlignLeft | Qt::AlignTop, text);
  const QRect frame = box.adjusted(0, 0, 8, 6);
  p.fillRect(frame, QColor(0, 0, 0, 160));
  p.setPen(Qt::white);
  p.drawText(frame.adjusted(4, 3, 0, 0), Qt::AlignLeft | Qt::AlignTop, text);
}

}  // namespace vesto
