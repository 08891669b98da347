#pragma once

#include <QImage>
#include <QString>
#include <functional>

#include "vesto/DisplayObject.h"

// The camera preview that the native layer shows over the photo booth.
class ICameraPreview {
 public:
  virtual ~ICameraPreview() = default;
  // Stops the camera before the preview is removed.
  virtual void stopCamera() = 0;
  // A picture from the camera, or a null image when there is no camera.
  virtual QImage takePhoto() = 0;
};

// A screen that receives the photo taken from the preview.
class IPhotoReceiver {
 public:
  virtual ~IPhotoReceiver() = default;
  virtual void update(const QImage& photo) = 0;
};

// Makers of the native layer's overlays, set by the screens that bring them. Without one, the
// request that needs it does nothing.
struct NativeOverlays {
  // The camera preview: a display object that is also an ICameraPreview.
  static inline std::function<vesto::DisplayObjectPtr()> cameraPreview;
  // The looping player for an installed video file; it starts in init().
  static inline std::function<vesto::DisplayObjectPtr(const QString& file)> loopingVideo;
};
