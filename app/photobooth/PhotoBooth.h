#pragma once

#include <memory>

#include "IScreen.h"
#include "NativeOverlays.h"
#include "vesto/DisplayObjectContainer.h"
#include "vesto/Texture.h"

class PictureButton;
class ForegroundSelectionComponent;
class AdjustImageComponent;
namespace vesto {
class TextField;
}

// The photo booth screen and the controller of its three stages: the camera stage (the native
// layer's preview above, a hint and the shutter and back buttons below it), the foreground pager
// and the adjustment view. It drives the native layer's camera preview only through bubbling
// PhotoBoothEvents (READY, REMOVE, PHOTO); the host hands the photo back through update().
class PhotoBooth : public vesto::Sprite, public IScreen, public IPhotoReceiver {
 public:
  // The share of the stage height at the bottom that the preview leaves to the camera stage.
  static constexpr double bottomSidePercentHeight = 0.12;

  PhotoBooth();

  // Subscribes to everything the screen handles (once however often it runs) and lays out.
  void initReboot() override;
  // Drops the listeners, has the host remove the preview, and drops the pager's listeners.
  void removeEvents() override;
  // A photo from the preview: to the foreground stage.
  void update(const QImage& bitmap) override;

  std::shared_ptr<vesto::Sprite> firstScreen;
  std::shared_ptr<vesto::TextField> hint;
  std::shared_ptr<PictureButton> cameraButton;
  std::shared_ptr<PictureButton> backButton;
  std::shared_ptr<ForegroundSelectionComponent> pager;
  std::shared_ptr<AdjustImageComponent> adjust;
  vesto::TexturePtr photoTexture;

 private:
  void onAddedToStage();
  void build();
  void resizeEvents();
  void onCameraTap();
  void onBackTap();
  void onChooseForeground(core::Event& e);
  void onChangePhoto();
  void dispatchBooth(const std::string& type);
};
