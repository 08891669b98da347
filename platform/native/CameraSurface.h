#pragma once

#include <QImage>
#include <QSize>
#include <QTransform>
#include <memory>

#include "device/Camera.h"
#include "vesto/DisplayObjectContainer.h"
#include "vesto/Image.h"

namespace native {

// The camera's display on the native layer: shows the pictures of the attached camera
// stretched to its own size (width x height in its own space).
// - Each new picture goes in through the inner image's texture, so a redraw sees the change.
// - setMatrix() places it by an affine matrix (turn, scale, mirror and move; no shear), as the
//   object's own transform.
// - drawThrough() draws its content (the current picture stretched to its size), ignoring where
//   the surface itself stands, through a given matrix into a new picture; a null picture while
//   no camera picture has arrived.
class CameraSurface : public vesto::Sprite {
 public:
  CameraSurface(int width, int height);
  ~CameraSurface() override;

  // Shows camera's pictures; nullptr detaches (the last picture goes too).
  void attachCamera(std::shared_ptr<device::Camera> camera);
  const std::shared_ptr<device::Camera>& camera() const { return camera_; }

  int surfaceWidth() const { return w_; }
  int surfaceHeight() const { return h_; }

  // The object's transform from m.
  void setMatrix(const QTransform& m);

  // The content through m into a transparent picture of size, smoothed.
  QImage drawThrough(const QTransform& m, QSize size) const;
  // True once a camera picture is shown.
  bool hasPicture() const { return picture_ != nullptr; }

  // Its bounds are its size, picture or not.
  QRectF boundsWith(const QTransform& m) const override { return m.mapRect(QRectF(0, 0, w_, h_)); }
  void dispose() override;

 private:
  void showPicture();

  int w_, h_;
  std::shared_ptr<device::Camera> camera_;
  std::shared_ptr<vesto::Image> picture_;
};

}  // namespace native
