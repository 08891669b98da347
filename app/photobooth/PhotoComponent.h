#pragma once

#include <QImage>
#include <QTransform>
#include <memory>

#include "NativeOverlays.h"
#include "device/Camera.h"
#include "native/CameraSurface.h"
#include "vesto/DisplayObjectContainer.h"
#include "vesto/Image.h"

// The photo booth's live camera picture on the native layer, over the top 88 % of the screen,
// with the face guide, and the capture of the photo.
// - The front camera is used when there is one, otherwise the phone's default; with no camera
//   at all nothing shows and takePhoto() yields no photo.
// - The preview is turned for the system: a quarter clockwise on iOS, a quarter and mirrored on
//   Android, not at all elsewhere.
// - takePhoto() gives the picture at one fifth of the camera surface: on iOS the preview as
//   shown, elsewhere the unturned camera frame. It works once per component (it changes m), and
//   yields nothing before the camera has delivered its first picture.
// - Whenever the app comes back to the front the camera is set up again.
class PhotoComponent : public vesto::Sprite, public ICameraPreview {
 public:
  PhotoComponent();
  ~PhotoComponent() override;

  // Makes the native layer host create a PhotoComponent for every camera preview it shows.
  static void registerWithHost();

  void stopCamera() override;
  QImage takePhoto() override;

  // The preview's turn for the system; the capture starts from it.
  QTransform m;
  std::shared_ptr<vesto::Image> maskImage;
  std::shared_ptr<native::CameraSurface> video() const { return video_; }
  std::shared_ptr<device::Camera> camera() const { return camera_; }

  void dispose() override;

 private:
  void launch();
  void onActivate();
  void layoutGuide();

  int W_;
  double Hc_;
  std::shared_ptr<native::CameraSurface> video_;
  std::shared_ptr<device::Camera> camera_;
  bool photoTaken_ = false;
};
