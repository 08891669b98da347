#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "vesto/DisplayObjectContainer.h"

namespace vesto {
class Vesto;
class GpuLayer;
}  // namespace vesto
namespace native {
class NativeStage;
}
namespace gestures {
class GestureManager;
}
class MainVesto;
class NavEvents;
class VideoEvents;

// The app's document class: the native display object the platform creates at launch. It sets
// up the native stage, learns the device, fixes the data folders, reads the settings and the
// country table, shows the launch picture and builds the 2D scene behind a start gate that
// waits for the settings and the GPU context. It then hosts the native layer: activation, the
// back key, the orientation lock, the resize rule, full-screen video and the camera overlay.
class KorvelWendrix : public vesto::Sprite {
 public:
  KorvelWendrix();
  ~KorvelWendrix() override;

  // The document of this run, or nullptr.
  static KorvelWendrix* current();
  // The native stage the document lives on, or nullptr before it is on one.
  native::NativeStage* nativeStage() const;
  vesto::Vesto* vesto() const { return vesto_.get(); }
  std::shared_ptr<MainVesto> root() const { return root_; }

  // True once the social-sharing kit has been set up.
  static bool socialKitReady();

  // Full-screen player for VideoEvents_PLAY_STAGE: given the resolved file, the drive-mode
  // flag, subtitle, code, placement and skip control, it returns the native player object, or
  // nullptr when this build has no player. The player sends "END_STAGE_VIDEO" on the native
  // stage when the video ends.
  using StageVideoFactory = std::function<vesto::DisplayObjectPtr(const QString& file, bool isFromDriveMode,
                                                                  const QString& subtitle, const QString& code,
                                                                  const QString& vidLocation, bool skipButton)>;
  static void setStageVideoFactory(StageVideoFactory f);

  int appCanStartValue = 0;
  bool displayUserMessageBool = false;
  vesto::DisplayObjectPtr stageVideoPlayer;
  vesto::DisplayObjectPtr classicVideoPlayer;
  vesto::DisplayObjectPtr _photoComponent;

  // Native layer handlers, public for tests.
  void resizeEvents();
  void UnauthorizeAutoOrient();
  void AuthorizeAutoOrient();
  void onBackKey(core::Event& e);

  static inline const std::string END_STAGE_VIDEO = "END_STAGE_VIDEO";

 private:
  void onAddedToStage();
  void initVesto();
  void gateStep();
  void launchMainVesto();
  void onContextCreated();
  void onLoad();
  void onOrientationChanging(core::Event& e);
  void changeScreenMode(NavEvents& e);
  void onForceResize();
  void onNativeResize();
  void stageVideoPlayHander(VideoEvents& e);
  void classicVideoPlayHander(VideoEvents& e);
  void startPhotoUi();
  void removePhotoUi();
  void takeAphoto();
  void onStageVideoComplete();
  void onActivate();
  void onDeactivate();

  std::shared_ptr<vesto::Vesto> vesto_;
  std::shared_ptr<MainVesto> root_;
  std::unique_ptr<gestures::GestureManager> gestures_;
  // Gestures on the native layer (the video player's skip tap).
  std::unique_ptr<gestures::GestureManager> nativeGestures_;
  bool arrived_ = false;
};
