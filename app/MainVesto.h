#pragma once

#include <memory>
#include <vector>

#include "IScreen.h"
#include "vesto/DisplayObjectContainer.h"

namespace vesto {
class TouchEvent;
}
class NavEvents;
class ShareEvents;
class LoadingComponent;

// The root of the 2D scene: owns its layers, routes the screens' START and STOP events to the
// screen manager, runs the start sequence (first synchronisation, navigation assets, menu,
// first-run screens), takes the menu away while a screen is open, pauses with the app, shows
// popups and hands shared pictures to the share sheet.
class MainVesto : public vesto::Sprite {
 public:
  MainVesto();
  ~MainVesto() override;

  // Runs when the start gate opens.
  void start();
  // Loads the menu's assets, then builds the menu.
  void loadBasicAssets();
  // The app went to the background: scene, sensors and loading overlay stop.
  void pause();
  // The app is back: the scene restarts (and the sensors in drive mode or the dashboard).
  void resume();
  // Ends the loading overlay's display.
  void killLoader();

  // True only during the forced resize pass of the native layer.
  bool forceResize4Android = false;
  // After the disclaimer is accepted, play the intro video and open the settings screen.
  bool launchConfigAndVideoAfter = false;

  std::shared_ptr<vesto::Sprite> navContainer;
  std::shared_ptr<LoadingComponent> LoadingComponentObj;

  // Popups currently holding the menu's touches.
  int popupTouchHolds() const { return popupTouchHolds_; }
  bool touchRelayRunning() const { return touchRelay_; }

 private:
  void onAddedToStage();
  void onLayoutResize();
  void onStartEvent(NavEvents& e);
  void onStopEvent(NavEvents& e);
  void pauseNav();
  void resumeNav();
  void pauseNavTouch();
  void resumeNavTouch();
  void onPopupStart(NavEvents& e);
  void shareHandler(ShareEvents& e);
  void onDisclaimerAccepted();
  void startNav();
  void firstRunDecision();
  void launchDisclaimer();
  void startTouchRelay();
  void stopTouchRelay();
  void onStageTouch(vesto::TouchEvent& e);
  void onUpdateLang(core::Event& e);

  bool setUp_ = false;
  bool touchRelay_ = false;
  int popupTouchHolds_ = 0;
  std::shared_ptr<vesto::DisplayObject> splash_;
  std::vector<vesto::DisplayObjectPtr> navParts_;  // the menu's layers while a screen is open
};
