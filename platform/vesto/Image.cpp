/*
 * Draws one texture at its own size, which setTexture() copies into w_ and h_ for localRect() to
 * report.
 */
#include "vesto/Image.h"

#include "vesto/RenderContext.h"

namespace vesto {

Image::Image(TexturePtr texture) { setTexture(std::move(texture)); }

void Image::setTexture(TexturePtr t) {
  texture_ = std::move(t);
  w_ = texture_ ? texture_->width() : 0;
  h_ = texture_ ? texture_->height() : 0;
  touchRevision();
}

void Image::setSmoothing(bool s) {
  if (s == smoothing_) return;
  smoothing_ = s;
  touchRevision();
}

void Image::render(RenderContext& ctx) {
  if (!texture_) return;
  ctx.drawImage(texture_->pixels(), QPointF(0, 0), smoothing_);
}

void Image::dispose() {
  texture_.reset();
  // The stored size outlives the texture unless cleared, and localRect() would still report the
  // old box.
  w_ = h_ = 0;
  DisplayObject::dispose();
}

QRectF Image::localRect() const { return {0, 0, w_, h_}; }

}  // namespace vesto
