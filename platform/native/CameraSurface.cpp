/*
 * Shows a camera's pictures through one inner image. Each FRAME notice runs showPicture(), which
 * puts the current frame into a new texture and stretches it to the surface's size. drawThrough()
 * paints that same texture with QPainter instead of through the display tree.
 */
#include "native/CameraSurface.h"

#include <QPainter>
#include <cmath>

namespace native {

CameraSurface::CameraSurface(int width, int height) : w_(std::max(0, width)), h_(std::max(0, height)) {}

CameraSurface::~CameraSurface() {
  if (camera_) camera_->removeEventListenersOf(this);
}

void CameraSurface::attachCamera(std::shared_ptr<device::Camera> camera) {
  if (camera_) camera_->removeEventListenersOf(this);
  camera_ = std::move(camera);
  if (!camera_) {
    if (picture_) picture_->removeFromParent(true);
    picture_.reset();
    return;
  }
  camera_->addEventListener(device::Camera::FRAME, this, "frame", [this](core::Event&) { showPicture(); });
  // A camera that already has a picture is shown at once, without waiting for its next frame.
  if (camera_->frameNumber() > 0) showPicture();
}

void CameraSurface::setMatrix(const QTransform& m) {
  const double sx = std::hypot(m.m11(), m.m12());
  const double rotation = sx > 0 ? std::atan2(m.m12(), m.m11()) : 0;
  // Dividing the determinant by sx gives the vertical scale with its sign, so a mirror comes out
  // negative. For m11 = 0, m12 = 2, m21 = 3, m22 = 0, sx is 2, the turn is 90 degrees and scaleY
  // is -6 / 2 = -3.
  const double det = m.m11() * m.m22() - m.m12() * m.m21();
  setPivotX(0);
  setPivotY(0);
  setRotation(rotation);
  setScaleX(sx);
  setScaleY(sx > 0 ? det / sx : 0);
  setPosition(m.dx(), m.dy());
}

QImage CameraSurface::drawThrough(const QTransform& m, QSize size) const {
  if (!picture_ || !picture_->texture() || size.isEmpty()) return {};
  QImage out(size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has uninitialised pixels, which would show wherever m leaves the picture
  // uncovered.
  out.fill(0);
  QPainter p(&out);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.setTransform(m);
  p.drawImage(QRectF(0, 0, w_, h_), picture_->texture()->pixels());
  return out;
}

void CameraSurface::showPicture() {
  const QImage image = camera_ ? camera_->currentFrame() : QImage();
  // The previous picture stays when there is no frame to show.
  if (image.isNull()) return;
  auto texture = vesto::Texture::fromImage(image);
  if (!picture_) {
    picture_ = std::make_shared<vesto::Image>(texture);
    picture_->setTouchable(false);
    addChild(picture_);
  } else {
    picture_->setTexture(texture);
  }
  const double tw = texture->width(), th = texture->height();
  if (tw > 0 && th > 0) {
    // A 1280-wide texture on a 640-wide surface gets a scale of 0.5.
    picture_->setScaleX(w_ / tw);
    picture_->setScaleY(h_ / th);
    // A picture at the surface's own size needs no smoothing, turned a quarter or not.
    picture_->setSmoothing(tw != w_ || th != h_);
  }
}

void CameraSurface::dispose() {
  if (camera_) camera_->removeEventListenersOf(this);
  camera_.reset();
  picture_.reset();
  vesto::Sprite::dispose();
}

}  // namespace native
