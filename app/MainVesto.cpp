/*
 * Root of the 2D scene: it brings the app from the splash picture to the menu and then shows or
 * hides that menu around the feature screens. Arrival on the stage sets up layout, containers and
 * listeners; start() waits for the texts, runs the synchronisation unless it is skipped, and loads
 * the navigation assets, whose FINISHED event leads to startNav(). From then on START and STOP
 * events pass through to InterfaceManager, which answers with PAUSE and RESUME on the stage. Those
 * two remove and restore the menu parts and switch the relay that feeds stage touches to NavTouch.
 */
#include "MainVesto.h"

#include <QDir>

#include "InterfaceManager.h"
#include "KorvelWendrix.h"
#include "KorvelPopup.h"
#include "SensorManager.h"
#include "components/LoadingComponent.h"
#include "components/LoadingComponentForSynchro.h"
#include "core/Files.h"
#include "core/OffLoop.h"
#include "core/Timer.h"
#include "device/DataStorage.h"
#include "device/MobileBackup.h"
#include "device/NetworkManager.h"
#include "device/Services.h"
#include "events/CommonEvents.h"
#include "events/LoadEvents.h"
#include "events/NavEvents.h"
#include "events/ShareEvents.h"
#include "events/SynchroEvents.h"
#include "events/VideoEvents.h"
#include "globalvars/GlobalFcts.h"
#include "globalvars/GlobalVars.h"
#include "locale/LocaleManager.h"
#include "native/NativeStage.h"
#include "navigation/ArrowControl.h"
#include "navigation/NavTouch.h"
#include "navigation/NavigationManager.h"
#include "navigation/PageControl.h"
#include "synchro/SynchroManager.h"
#include "synchro/rules/MediaXmlHelper.h"
#include "synchro/rules/RulesXmlHelper.h"
#include "ui/vesto_ui/SizeUI_Vesto.h"
#include "ui/vesto_ui/SplashScreenVesto.h"
#include "vesto/Stage.h"
#include "vesto/TouchEvent.h"
#include "vesto/Vesto.h"

namespace {

const QString kNavigationAssets = QStringLiteral("assets/navigation");

// The types passed on to InterfaceManager::manageApp. A screen needs an entry here as well as a
// route there: without the route manageApp ignores the event, without the entry the event is not
// relayed.
const std::vector<std::string>& startTypes() {
  static const std::vector<std::string> t = {
      NavEvents::NavEvent_STROKE_POKKO_START, NavEvents::NavEvent_PHOTOBOOTH_START,
      NavEvents::NavEvent_DRIVEMODE_START,   NavEvents::NavEvent_CONFIG_START,
      NavEvents::NavEvent_DASHBOARD_START,   NavEvents::NavEvent_ABOUTCARE_START,
      NavEvents::NavEvent_ABOUTACCIDENT_START, NavEvents::NavEvent_DISCLAIMER_START,
      NavEvents::NavEvent_PRODUCTLIST_START, NavEvents::NavEvent_COPYRIGHT_START,
      NavEvents::NavEvent_CHOOSE_START};
  return t;
}

// The closing counterparts; a type absent here would leave its screen open, because stopApp would
// not hear of it from the stage.
const std::vector<std::string>& stopTypes() {
  static const std::vector<std::string> t = {
      NavEvents::NavEvent_STROKE_POKKO_STOP, NavEvents::NavEvent_PHOTOBOOTH_STOP,
      NavEvents::NavEvent_DRIVEMODE_STOP,   NavEvents::NavEvent_CONFIG_STOP,
      NavEvents::NavEvent_DASHBOARD_STOP,   NavEvents::NavEvent_ABOUTCARE_STOP,
      NavEvents::NavEvent_ABOUTACCIDENT_STOP, NavEvents::NavEvent_DISCLAIMER_STOP,
      NavEvents::NavEvent_PRODUCTLIST_STOP, NavEvents::NavEvent_COPYRIGHT_STOP,
      NavEvents::NavEvent_CHOOSE_STOP};
  return t;
}

}  // namespace

MainVesto::MainVesto() {
  addEventListener(ADDED_TO_STAGE, this, &MainVesto::onAddedToStage);
}

MainVesto::~MainVesto() = default;

void MainVesto::onAddedToStage() {
  // Arrival can happen again if the root is taken off the stage and put back; the set-up must run
  // once.
  if (setUp_) return;
  setUp_ = true;
  vesto::Stage* st = stage();
  auto stagePtr = std::static_pointer_cast<vesto::Stage>(st->sharedSelf());

  NetworkManager::instance().update();
  SizeUI_Vesto::getInstance().defineSizeUI(stagePtr);
  SizeUI_Vesto::getInstance().addEventListener(SizeUIBase::DONE_RESIZE, this, &MainVesto::onLayoutResize);
  // Touches arrive as raw points; the gesture package reads them (set up by the document class).

  splash_ = SplashScreenVesto::getInstancePtr();
  addChild(splash_);
  SplashScreenVesto::getInstance().init();

  // Children are drawn in the order they are added: splash, menu container, then InterfaceManager
  // with its screens. The synchronisation loader and popups are added later and so lie above all
  // three.
  navContainer = std::make_shared<vesto::Sprite>();
  addChild(navContainer);

  auto manager = InterfaceManager::instancePtr();
  addChild(manager);

  // The loader goes through launchApp like a screen, which registers it where finishOpening looks
  // for it. This happens before the PAUSE listener is added below, so the PAUSE sent by launchApp
  // does not reach pauseNav.
  manager->launchApp("LoadingComponent");
  LoadingComponentObj = std::dynamic_pointer_cast<LoadingComponent>(manager->getObjClass("LoadingComponent"));
  if (LoadingComponentObj) LoadingComponentObj->setVisible(false);

  // Asked for once the resize listener and the splash are in place, so that the first layout pass
  // finds both.
  SizeUI_Vesto::getInstance().UpdateSize();

  addEventListener(CommonEvents::CommonEvents_UPDATE_LANG, this, &MainVesto::onUpdateLang);

  // A type that already has a listener on the stage is skipped, which keeps one event from being
  // handled twice.
  for (const auto& t : startTypes())
    if (!st->hasEventListener(t)) st->addEventListener(t, this, &MainVesto::onStartEvent);
  for (const auto& t : stopTypes())
    if (!st->hasEventListener(t)) st->addEventListener(t, this, &MainVesto::onStopEvent);
  if (!st->hasEventListener(NavEvents::NavEvent_PAUSE))
    st->addEventListener(NavEvents::NavEvent_PAUSE, this, &MainVesto::pauseNav);
  if (!st->hasEventListener(NavEvents::NavEvent_RESUME))
    st->addEventListener(NavEvents::NavEvent_RESUME, this, &MainVesto::resumeNav);
  if (!st->hasEventListener(NavEvents::NavEvent_PAUSE_TOUCH))
    st->addEventListener(NavEvents::NavEvent_PAUSE_TOUCH, this, &MainVesto::pauseNavTouch);
  if (!st->hasEventListener(NavEvents::NavEvent_RESUME_TOUCH))
    st->addEventListener(NavEvents::NavEvent_RESUME_TOUCH, this, &MainVesto::resumeNavTouch);
  if (!st->hasEventListener(NavEvents::NavEvent_POPUP_START))
    st->addEventListener(NavEvents::NavEvent_POPUP_START, this, &MainVesto::onPopupStart);
  if (!st->hasEventListener(ShareEvents::shareEvents_SHARE))
    st->addEventListener(ShareEvents::shareEvents_SHARE, this, &MainVesto::shareHandler);
}

// Passes the event from the root on to the stage, so that listeners registered there also learn of
// a language change dispatched on the root.
void MainVesto::onUpdateLang(core::Event& e) {
  if (vesto::Stage* st = stage()) st->dispatchEvent(e);
}

void MainVesto::onStartEvent(NavEvents& e) { InterfaceManager::getInstance().manageApp(e); }

void MainVesto::onStopEvent(NavEvents& e) { InterfaceManager::getInstance().stopApp(e); }

void MainVesto::start() {
  NavEvents load(NavEvents::NavEvent_LOAD);
  dispatchEvent(load);
  continueStart();
}

void MainVesto::continueStart() {
  // The first messages of the start (WIFI, NO_NETWORK) are localised: give the catalogue a
  // moment to finish reading its two files, so that no popup shows without its text.
  constexpr double kStep = 1, kLimit = 2000;  // a fine step: the start goes on as soon as it can
  // The counter adds up requested delays, not measured time: after 2000 rounds of 1 ms the start
  // goes on, with or without the texts.
  if (GlobalVars::locales && GlobalVars::locales->queueSize() > 0 && textWaitMs_ < kLimit) {
    textWaitMs_ += kStep;
    core::callLater(kStep, this, [this] { continueStart(); });
    return;
  }
  if (GlobalVars::SKIP_FIRST_SYNC) {
    loadBasicAssets();
    return;
  }
  synchroLoader = std::make_shared<LoadingComponentForSynchro>();
  addChild(synchroLoader);
  synchroManager = SynchroManager::instancePtr();
  synchroManager->addEventListener(SynchroEvents::SynchroEvent_PROGRESS, this, "synchroProgress",
                                   [this](core::Event& e) {
                                     auto* p = dynamic_cast<SynchroEvents*>(&e);
                                     // Progress is shown while the loader exists; goOn below
                                     // releases it.
                                     if (p && synchroLoader)
                                       synchroLoader->update(p->ratio, p->currentMedia, p->numOfMedia);
                                   });
  synchroManager->addEventListener(
      SynchroEvents::SynchroEvents_COMPLETE, this, "synchroComplete", [this](core::Event& e) {
        auto* done = dynamic_cast<SynchroEvents*>(&e);
        if (!done) return;
        // Both listeners go before the share is released, so a further event from the manager
        // cannot run the rest of the start a second time.
        synchroManager->removeEventListener(SynchroEvents::SynchroEvent_PROGRESS, this, "synchroProgress");
        synchroManager->removeEventListener(SynchroEvents::SynchroEvents_COMPLETE, this, "synchroComplete");
        synchroManager.reset();
        // Shared by the direct way and the worker's way. It is captured by value further down,
        // because this local is gone when the worker's result arrives.
        auto goOn = [this] {
          if (synchroLoader) {
            synchroLoader->removeEvents();
            synchroLoader->removeFromParent();
            synchroLoader.reset();
          }
          loadBasicAssets();
        };
        // With one of the two documents missing nothing is entered, and the start continues with
        // the rules and media already held.
        if (!done->rules || !done->medias) {
          goOn();
          return;
        }
        // Long lists take longer than a frame to read: the records are read on a worker and
        // entered into the dictionaries here, in document order, rules first.
        using Records = std::pair<RulesRecords, MediaList>;
        // The worker holds its own shares of both documents, as the event that carried them may be
        // gone by then. The menu is started from the result callback, after RULES and MEDIAS have
        // been replaced, so it is built on the new lists.
        core::offLoop<Records>(
            [rules = done->rules, medias = done->medias] {
              return Records(RulesXmlHelper::read(rules->root()), MediaXmlHelper::read(medias->root()));
            },
            this, [goOn](const Records& records) {
              RulesXmlHelper::enter(records.first);
              MediaXmlHelper::enter(records.second);
              GlobalVars::RULES = std::make_shared<RuleList>(records.first.rules);
              GlobalVars::MEDIAS = std::make_shared<MediaList>(records.second);
              goOn();
            });
      });
  // Started last, with both listeners attached, so that even a synchronisation that completes at
  // once is noticed.
  synchroManager->init();
}

void MainVesto::loadBasicAssets() {
  if (GlobalVars::OS == "IOS") {
    MobileBackup backup;
    backup.doNotBackup(DataStorage::filePrivate());
  }
  // Must be registered before the load begins: a queue that finishes immediately would otherwise
  // send FINISHED with no one listening, and the menu would not appear.
  if (vesto::Stage* st = stage())
    st->addEventListener(LoadEvents::LoadEvent_FINISHED, this, &MainVesto::startNav, true);
  InterfaceManager::getInstance().loadAssets(kNavigationAssets, GlobalVars::ASSETS_MANAGER_NAVIGATION);
}

// Warms up the same folder that loadBasicAssets loads later, with the path formed the same way.
// Does nothing while the asset manager has not been created.
void MainVesto::prefetchBasicAssets() {
  if (GlobalVars::ASSETS_MANAGER_NAVIGATION)
    GlobalVars::ASSETS_MANAGER_NAVIGATION->prefetchFolder(
        QDir(InterfaceManager::installationFolder()).filePath(kNavigationAssets));
}

void MainVesto::startNav() {
  if (splash_) {
    splash_->removeFromParent();
    splash_.reset();
  }
  // Created first because the page controls and the arrows take their page counts from it.
  navManager = std::make_shared<NavigationManager>();
  navContainer->addChild(navManager);
  pageControlX = std::make_shared<PageControl>("x", navManager->maxX);
  pageControlY = std::make_shared<PageControl>("y", navManager->maxY);
  arrowControl = std::make_shared<ArrowControl>(navManager->maxX);
  for (const vesto::DisplayObjectPtr& part : {vesto::DisplayObjectPtr(pageControlX), vesto::DisplayObjectPtr(pageControlY),
                                             vesto::DisplayObjectPtr(arrowControl)}) {
    // The markers lie over the menu and must not catch touches meant for the pages.
    part->setTouchable(false);
    navContainer->addChild(part);
  }
  layoutNav();
  navManager->initEvent();
  // NavTouch has to know the menu before the relay sends it the first touch.
  NavTouch::init(navManager);
  startTouchRelay();
  // The controls are children of navContainer by now, which onLayoutResize requires before it
  // places them.
  SizeUI_Vesto::getInstance().UpdateSize();
  device::Services::application().reportReady();  // the menu shows from the next frame on
  // That frame is brought forward: the menu is drawn now, not up to a frame interval later.
  if (auto* ns = native::NativeStage::current()) ns->frameSoon();
  // Comes last because opening the disclaimer sends PAUSE, which takes out the menu parts built
  // above.
  firstRunDecision();
}

// No configuration file (outside debug mode) or two differing version strings, such as "1.2" and
// "1.3", lead to the disclaimer followed by video and configuration. With a file and equal
// versions the disclaimer appears alone if the stored choice is "false"; in the remaining cases
// the menu stays.
void MainVesto::firstRunDecision() {
  const bool hasConfig = core::files::exists(GlobalVars::CONFIG_FILE);
  if (!hasConfig && !GlobalVars::DEBUG_MODE) {
    launchConfigAndVideoAfter = true;
    launchDisclaimer();
  } else if (hasConfig && GlobalVars::APP_VERSION_NUMBER != GlobalFcts::getAppVersion()) {
    launchConfigAndVideoAfter = true;
    launchDisclaimer();
  } else if (hasConfig && GlobalVars::disclaimerDontShowAgainValue == "false") {
    launchDisclaimer();
  }
}

void MainVesto::launchDisclaimer() {
  // Listens beside onStopEvent, which closes the disclaimer on the same event; the name
  // "acceptance" tells this listener apart. It is attached before the START goes out.
  if (vesto::Stage* st = stage())
    st->addEventListener(NavEvents::NavEvent_DISCLAIMER_STOP, this, "acceptance",
                         [this](core::Event&) { onDisclaimerAccepted(); });
  NavEvents e(NavEvents::NavEvent_DISCLAIMER_START);
  dispatchEvent(e);
}

void MainVesto::onDisclaimerAccepted() {
  // Without the flag, accepting the disclaimer simply leads back to the menu.
  if (!launchConfigAndVideoAfter) return;
  VideoEvents video(VideoEvents::VideoEvents_PLAY_STAGE);
  video.url = "assets/video/introVideo.mp4";
  video.vidLocation = "center";
  video.skipButton = true;
  dispatchEvent(video);
  // Requested right behind the video instead of at its end, so the configuration is already open
  // when the video finishes or is skipped.
  NavEvents config(NavEvents::NavEvent_CONFIG_START);
  dispatchEvent(config);
}

void MainVesto::pauseNav() {
  GlobalVars::IS_NAV_DISPLAYED = false;
  if (navContainer) {
    // The parts are taken out but not destroyed, as the members keep their shares and resumeNav
    // adds the same objects again. The checks cover a PAUSE before the menu exists and a second
    // PAUSE while it is already out.
    for (const vesto::DisplayObjectPtr& part : {vesto::DisplayObjectPtr(navManager), vesto::DisplayObjectPtr(pageControlX),
                                               vesto::DisplayObjectPtr(pageControlY), vesto::DisplayObjectPtr(arrowControl)})
      if (part && part->parent() == navContainer.get()) navContainer->removeChild(part.get());
  }
  stopTouchRelay();
}

void MainVesto::resumeNav() {
  GlobalVars::IS_NAV_DISPLAYED = true;
  // navManager goes in first so that the page markers and arrows end up above it.
  if (navContainer)
    for (const vesto::DisplayObjectPtr& part : {vesto::DisplayObjectPtr(navManager), vesto::DisplayObjectPtr(pageControlX),
                                               vesto::DisplayObjectPtr(pageControlY), vesto::DisplayObjectPtr(arrowControl)})
      if (part) navContainer->addChild(part);
  // The relay was off while the menu was away, so touch handling starts from fresh values.
  NavTouch::initValues();
  // A popup may still be open over the returning menu. The relay then stays off until the last
  // hold is released in resumeNavTouch.
  if (popupTouchHolds_ == 0) startTouchRelay();
  // Size changes during the pause skipped the menu, because onLayoutResize ignores parts outside
  // navContainer; this pass makes up for them.
  SizeUI_Vesto::getInstance().UpdateSize();
}

void MainVesto::pauseNavTouch() {
  if (!GlobalVars::IS_NAV_DISPLAYED) return;
  // Holds are counted, not flagged: two popups raise the count to 2, closing one leaves 1 and the
  // menu stays deaf, closing the other gives 0 and the relay starts again.
  ++popupTouchHolds_;
  stopTouchRelay();
}

void MainVesto::resumeNavTouch() {
  // The hold ends even while a screen is open, or the menu would stay deaf once it returns.
  if (popupTouchHolds_ > 0) --popupTouchHolds_;
  if (!GlobalVars::IS_NAV_DISPLAYED) return;
  if (popupTouchHolds_ > 0) return;  // another popup still covers the menu
  NavTouch::initValues();
  startTouchRelay();
  SizeUI_Vesto::getInstance().UpdateSize();
}

void MainVesto::startTouchRelay() {
  vesto::Stage* st = stage();
  if (!st) return;
  touchRelay_ = true;
  // Listening on the stage picks up touches wherever they land, not just on a menu part.
  st->addEventListener(vesto::TouchEvent::TOUCH, this, &MainVesto::onStageTouch);
}

void MainVesto::stopTouchRelay() {
  touchRelay_ = false;
  if (vesto::Stage* st = stage()) st->removeEventListener(vesto::TouchEvent::TOUCH, this, &MainVesto::onStageTouch);
}

void MainVesto::onStageTouch(vesto::TouchEvent& e) {
  if (!navManager) return;
  const vesto::Touch* touch = e.getTouch(stage());
  if (!touch) return;
  // The movement is measured in the root's coordinates, since navManager's own are scaled by
  // layoutNav.
  NavTouch::onTouchStage(touch, touch->getMovement(this));
}

void MainVesto::onLayoutResize() {
  auto& layout = SizeUI_Vesto::getInstance();
  if (splash_ && splash_->parent() == this) {
    // Sized before it is placed, because the centring offset is half of the resulting width and
    // height.
    layout.getSizeAbs(splash_.get(), 0, 0, "ratio");
    layout.getPosition("center", splash_.get(), -splash_->width() / 2, -splash_->height() / 2);
  }
  // A paused menu is left alone here; resumeNav asks for a new pass when the parts return.
  if (navManager && pageControlX && pageControlY && navManager->parent() == navContainer.get() &&
      pageControlX->parent() == navContainer.get() && pageControlY->parent() == navContainer.get()) {
    // The menu is shown: its live pages are rebuilt at the new stage size on every system, both
    // on a turn of the phone and in the forced pass after a screen closes.
    navManager->onResize();
    // Follows the rebuild because the scale and the pivot are taken from the page size.
    layoutNav();
    // Half of the control's own length is subtracted to centre it: a width of 60 gives an offset
    // of -30.
    layout.getPosition("Dcenter", pageControlX.get(), -pageControlX->width() / 2, -20);
    layout.getPosition("Rcenter", pageControlY.get(), -20, -pageControlY->height() / 2);
  }
}

void MainVesto::layoutNav() {
  // Three stage widths by three stage heights, centred: the middle cell fills the screen. The
  // scale comes from the page size, not from the bounds, which a drag under way stretches.
  const double W = SizeUI_Vesto::StageXMax, H = SizeUI_Vesto::StageYMax;
  const double w = navManager->pictureWidth, h = navManager->pictureHeight;
  // With a stage 1280 wide and pages 640 wide the scale is 2, and the pivot at 960 is the middle
  // of the 1920 wide grid. A page size of 0 falls back to scale 1 instead of dividing by it.
  navManager->setScaleX(w > 0 ? W / w : 1);
  navManager->setScaleY(h > 0 ? H / h : 1);
  navManager->setPivotX(1.5 * w);
  navManager->setPivotY(1.5 * h);
  SizeUI_Vesto::getInstance().getPosition("center", navManager.get(), 0, 0);
}

void MainVesto::onPopupStart(NavEvents& e) {
  auto popup = std::make_shared<KorvelPopup>(e.popupText);
  // The popup stores this listener, so a shared pointer in the capture would make it own itself
  // and it would not be freed.
  std::weak_ptr<KorvelPopup> weak = popup;
  popup->addEventListener(CLOSE, this, "popupClose", [weak](core::Event&) {
    if (auto p = weak.lock()) {
      // The locked pointer keeps the popup alive through its own removal. The closing is announced
      // afterwards, when the popup is out of the scene.
      p->removeFromParent(true);
      InterfaceManager::getInstance().dispatchKorvelPopupClosed();
    }
  });
  addChild(popup);
}

void MainVesto::shareHandler(ShareEvents& e) {
  // Stays empty for share types other than "mood" and "photo", and for a photo while no locales
  // are loaded.
  QString subject;
  if (e.typeShare == "mood")
    subject = e.title;
  else if (e.typeShare == "photo")
    subject = GlobalVars::locales ? GlobalVars::locales->getString("bundleName", "SHARE_PHOTOBOOTH_SUBTITLE") : QString();
  auto& social = device::Services::social();
  // If the kit is not set up or the device offers no generic sharing, the request ends here
  // without a message.
  if (KorvelWendrix::socialKitReady() && social.isGenericShareAvailable())
    social.shareWithPicture(subject, e.content, false, e.bitmapData, 800, 800);
}

void MainVesto::pause() {
  if (auto* v = vesto::Vesto::current()) v->stop();
  // Only a feed that exists has sensors to stop; making one here would start them first.
  if (SensorManager::hasInstance()) SensorManager::instance().pause();
  killLoader();
}

void MainVesto::resume() {
  if (auto* v = vesto::Vesto::current()) v->start();
  // These two screens are the ones whose sensors are restarted; with another screen current the
  // feed is left as it is, so returning to the app does not create one needlessly.
  if (GlobalVars::CURRENT_SCREEN == QLatin1String("[class DashBoard]") ||
      GlobalVars::CURRENT_SCREEN == QLatin1String("[class DriveMode]"))
    SensorManager::instance().resume();
}

void MainVesto::killLoader() {
  // The pointer is null when the loader screen could not be created at set-up.
  if (LoadingComponentObj) LoadingComponentObj->kill();
}
