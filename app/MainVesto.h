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
class LoadingComponentForSynchro;
class SynchroManager;
class NavigationManager;
class PageControl;
class ArrowControl;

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
  // Starts reading the menu's assets off the loop ahead of loadBasicAssets, which then finds
  // them decoded (the start is shorter; the load reports as before).
  static void prefetchBasicAssets();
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
  // The menu grid, its category and page dots and its arrows, from the menu's construction on.
  std::shared_ptr<NavigationManager> navManager;
  std::shared_ptr<PageControl> pageControlX;
  std::shared_ptr<PageControl> pageControlY;
  std::shared_ptr<ArrowControl> arrowControl;
  std::shared_ptr<LoadingComponent> LoadingComponentObj;
  // The progress band, while the first synchronisation runs.
  std::shared_ptr<LoadingComponentForSynchro> synchroLoader;
  // The synchroniser, until its completion.
  std::shared_ptr<SynchroManager> synchroManager;

  // Popups currently holding the menu's touches.
  int popupTouchHolds() const { return popupTouchHolds_; }
  bool touchRelayRunning() const { return touchRelay_; }

 private:
  void onAddedToStage();
  void continueStart();
  void onLayoutResize();
  void layoutNav();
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
  double textWaitMs_ = 0;
  bool touchRelay_ = false;
  int popupTouchHolds_ = 0;
  std::shared_ptr<vesto::DisplayObject> splash_;
};
