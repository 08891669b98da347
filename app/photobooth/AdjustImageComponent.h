#pragma once

#include <QImage>
#include <QString>
#include <array>
#include <memory>

#include "vesto/DisplayObjectContainer.h"
#include "vesto/Image.h"
#include "vesto/Quad.h"
#include "vesto/Texture.h"

class PictureButton;
class Cursor;
namespace controls {
class LayoutGroup;
}
namespace gestures {
class TransformGesture;
}
namespace vesto {
class ColorMatrixFilter;
}

// The photo booth's third stage: the photo under the chosen foreground, moved, turned and
// scaled with one or two fingers, its hue, saturation and contrast tuned with three sliders,
// and the share of the composite (share.jpg and the share sheet), a new photo, or the way out.
// Black bands hide whatever lies outside the foreground's rectangle. Only the photo is filtered.
class AdjustImageComponent : public vesto::Sprite {
 public:
  AdjustImageComponent();

  // Shows a new photo, unfiltered and untransformed (turned a quarter back on Android).
  void updatePhoto(vesto::TexturePtr texture);
  // Shows the chosen foreground over the photo and resets the adjustments, the bar and sliders.
  void updateForeground(const QString& name);
  // The layout pass.
  void resizeEvents();

  // Renders source (as it stands in its parent, filters included) into a picture of the 2D
  // stage's size moved by (-shiftX, -shiftY) over fillColour (or transparent), and returns its
  // top-left part of boundsObject's on-screen size. normalObject is drawn with the normal blend.
  static QImage copyAsBitmapData3(vesto::DisplayObject& source, bool transparent = false,
                                  unsigned fillColour = 0xCCCCCC, double shiftX = 0, double shiftY = 0,
                                  vesto::DisplayObject* boundsObject = nullptr,
                                  vesto::DisplayObject* normalObject = nullptr);
  // The share message for a city (null: unknown) and a temperature (NaN: unknown).
  static QString shareMessage(const QString& city, double temperature);
  // The composite the share button sends: the foreground's on-screen rectangle as shown.
  QImage composite();

  // The share step: the composite to share.jpg and to JPEG bytes, then shareEvents_SHARE.
  void share();

  std::shared_ptr<vesto::Sprite> pictureContainer;
  std::shared_ptr<vesto::Image> photo;
  std::shared_ptr<vesto::Image> foreGround;
  std::array<std::shared_ptr<vesto::Quad>, 4> bands;  // top, bottom, left, right
  std::shared_ptr<vesto::Quad> touchCatcher;
  std::shared_ptr<PictureButton> backButton, cameraButton, settingsButton, shareButton;
  std::shared_ptr<controls::LayoutGroup> buttonRow;
  std::shared_ptr<controls::LayoutGroup> bar;
  std::shared_ptr<PictureButton> hueButton, saturationButton, contrastButton;
  std::shared_ptr<Cursor> hueCursor, saturationCursor, contrastCursor;
  std::shared_ptr<vesto::ColorMatrixFilter> filter;
  std::shared_ptr<gestures::TransformGesture> gesture;

  double hueValue = 0, saturationValue = 0, contrastValue = 0;
  bool hueBool = false, saturationBool = false, contrastBool = false;
  QString currentForeGroundName;
  double offsetX = 0, offsetY = 0;

 private:
  void onAddedToStage();
  void build();
  void onTransform(core::Event& e);
  void onAdjust(core::Event& e);
  void onBack();
  void onCamera();
  void onSettings();
  void onBarButton(const QString& kind);
  void resetBar();
  void showBarSkins();
};
