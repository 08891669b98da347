/*
 * Starts the program on the native stage and connects that stage with the 2D scene. Arrival sets
 * up sizes, settings, storage and the splash, then creates the 2D scene; a step counter holds the
 * scene root back until the settings and the drawing context are ready. After that it answers
 * requests from the scene: it counts orientation locks, passes sizes on, handles the back key and
 * puts video and camera views on the native stage.
 */
#include "KorvelWendrix.h"

#include <QDir>

#include "InterfaceManager.h"
#include "MainVesto.h"
#include "NativeOverlays.h"
#include "ScreenRegistry.h"
#include "configuration/ConfigReader.h"
#include "configuration/CountryTableLoader.h"
#include "device/DataStorage.h"
#include "device/DeviceDetection.h"
#include "device/Services.h"
#include "events/NavEvents.h"
#include "events/PhotoBoothEvents.h"
#include "events/VideoEvents.h"
#include "globalvars/GlobalVars.h"
#include "globalvars/InstallFolder.h"
#include "globalvars/ServiceSettings.h"
#include "gestures/GestureManager.h"
#include "native/NativeStage.h"
#include "recommendationTemplates/TemplateGenerator.h"
#include "ui/AppFonts.h"
#include "ui/EmbeddedPictures.h"
#include "ui/LaunchPicture.h"
#include "ui/normal_ui/SizeUI.h"
#include "ui/normal_ui/SplashScreen.h"
#include "vesto/Vesto.h"

namespace {
KorvelWendrix* currentDocument = nullptr;
bool socialReady = false;
// A function-local static, so the factory can be installed before a document exists and outlasts
// it.
KorvelWendrix::StageVideoFactory& videoFactory() {
  static KorvelWendrix::StageVideoFactory f;
  return f;
}
bool isAndroid() { return GlobalVars::OS == "ANDROID"; }
}  // namespace

KorvelWendrix::KorvelWendrix() {
  currentDocument = this;
  socialReady = false;
  AppFonts::registerAll();
  device::Services::application().setSystemIdleMode(device::IdleMode::KeepAwake);
  addEventListener(ADDED_TO_STAGE, this, &KorvelWendrix::onAddedToStage, true);
}

KorvelWendrix::~KorvelWendrix() {
  // A newer document may have taken the place already, and its pointer must stay.
  if (currentDocument == this) currentDocument = nullptr;
}

KorvelWendrix* KorvelWendrix::current() { return currentDocument; }

// Gives null when the document is on no stage or on one that is not a NativeStage.
native::NativeStage* KorvelWendrix::nativeStage() const { return dynamic_cast<native::NativeStage*>(stage()); }

bool KorvelWendrix::socialKitReady() { return socialReady; }

void KorvelWendrix::setStageVideoFactory(StageVideoFactory f) { videoFactory() = std::move(f); }

void KorvelWendrix::onAddedToStage() {
  // The set-up below runs once, even if the document is added to a stage again.
  if (arrived_) return;
  arrived_ = true;
  native::NativeStage* ns = nativeStage();
  if (!ns) return;
  auto nsPtr = std::static_pointer_cast<vesto::Stage>(ns->sharedSelf());

  ns->setAlign(native::StageAlign::TopLeft);
  ns->setScaleMode(native::StageScaleMode::NoScale);
  ns->setFrameRate(GlobalVars::DEFAULT_FPS);
  ns->setColor(0x000000);
  ns->setQuality(native::StageQuality::Low);

  SizeUI::getInstance().defineSizeUI(nsPtr, ns->stageWidth(), ns->stageHeight());
  nativeGestures_ = std::make_unique<gestures::GestureManager>(nsPtr);

  InstallFolder::setOverride(device::Services::folders().applicationDirectory());
  ServiceSettings::load();
  GlobalVars::init();
  registerAppScreens();
  DeviceDetection::getOs();
  // The launch picture is decoded while the settings, the storage and the country table are read.
  EmbeddedPictures::prefetch(launchPictureName());
  DataStorage::init();

  // The folders are asked for after DataStorage::init. The settings and the shared picture lie in
  // the public one, the two other XML files in the private one.
  const QDir pub(DataStorage::filePublic());
  const QDir priv(DataStorage::filePrivate());
  GlobalVars::CONFIG_FILE = pub.filePath("config.xml");
  GlobalVars::SHARE_FILE = pub.filePath("share.jpg");
  GlobalVars::RULES_XML = priv.filePath("rules.xml");
  GlobalVars::MEDIAS_XML = priv.filePath("medias.xml");

  if (QFileInfo::exists(GlobalVars::CONFIG_FILE)) {
    // A file that cannot be used still completes the read: the run then counts as a first run.
    ConfigReader::read(
        [this](bool fileRead) {
          if (!fileRead) displayUserMessageBool = true;
          gateStep();
        },
        this);
  } else {
    displayUserMessageBool = true;
    ConfigReader::chooseLanguageFromDevice();
  }

  CountryTableLoader::load({}, this);

  auto splash = SplashScreen::getInstancePtr();
  ns->addChild(splash);
  splash->init();
  // The launch picture is up: the menu's pictures are read meanwhile, off the loop.
  MainVesto::prefetchBasicAssets();

  auto& app = device::Services::application();
  app.addEventListener(device::Application::ACTIVATE, this, &KorvelWendrix::onActivate);
  app.addEventListener(device::Application::DEACTIVATE, this, &KorvelWendrix::onDeactivate);

  // Only iOS and Android try the social kit; socialKitReady() stays false elsewhere or where it is
  // unsupported.
  if (GlobalVars::OS == "IOS" || isAndroid()) {
    auto& social = device::Services::social();
    if (social.isSupported()) {
      social.init(GlobalVars::APP_ID);
      socialReady = true;
    }
  }
  if (isAndroid()) app.addEventListener(device::KeyboardEvent::KEY_DOWN, this, &KorvelWendrix::onBackKey);

  initVesto();
}

void KorvelWendrix::initVesto() {
  native::NativeStage* ns = nativeStage();
  const QRectF viewport(0, 0, ns->stageWidth(), ns->stageHeight());
  const auto& layer = ns->gpuLayers().front();
  // Registered before the Vesto is created and the layer shown, so the first context is not
  // missed.
  layer->addEventListener(vesto::GpuLayer::CONTEXT3D_CREATE, this, &KorvelWendrix::onContextCreated, true);
  vesto_ = std::make_shared<vesto::Vesto>([] { return std::make_shared<MainVesto>(); }, *layer, viewport);
  vesto_->setMultitouch(false);
  vesto_->setHandleLostContext(isAndroid());
  vesto_->setShowStats(GlobalVars::SHOW_FPS);
  layer->setVisible(true);

  gestures_ = std::make_unique<gestures::GestureManager>(vesto_->stagePtr());

  SizeUI::getInstance().addEventListener(SizeUIBase::DONE_RESIZE, this, &KorvelWendrix::resizeEvents);
  // The 2D scene follows every native resize after the rule above has set its size.
  ns->addEventListener(vesto::ResizeEvent::RESIZE, this, &KorvelWendrix::onNativeResize);
  ns->addEventListener(native::StageOrientationEvent::ORIENTATION_CHANGING, this,
                       &KorvelWendrix::onOrientationChanging);
  // Called after the listeners are in place, so the sizes it works out can reach resizeEvents
  // through DONE_RESIZE.
  SizeUI::getInstance().UpdateSize();
  // Without a settings file no read will report back, so its step is counted here.
  // onContextCreated counts the other one.
  if (displayUserMessageBool) gateStep();
}

void KorvelWendrix::gateStep() {
  ++appCanStartValue;
  launchMainVesto();
}

// Opens at a count of exactly 2 and only with a root; steps beyond 2 do nothing.
void KorvelWendrix::launchMainVesto() {
  if (appCanStartValue < 2 || !root_) return;
  if (appCanStartValue > 2) return;  // the gate opens once
  vesto_->start();
  root_->start();
}

void KorvelWendrix::onContextCreated() {
  // The root is picked up here, and its listeners are attached before the step at the end can
  // start it.
  root_ = std::dynamic_pointer_cast<MainVesto>(vesto_->root());
  if (!root_) return;
  root_->addEventListener(NavEvents::NavEvent_LOAD, this, &KorvelWendrix::onLoad);
  auto& manager = InterfaceManager::getInstance();
  manager.addEventListener(NavEvents::NavEvent_SET_ASPECT, this, &KorvelWendrix::changeScreenMode);
  manager.addEventListener(NavEvents::NavEvent_AUTH_AUTO_ORIENT, this, &KorvelWendrix::AuthorizeAutoOrient);
  manager.addEventListener(NavEvents::NavEvent_UNAUTH_AUTO_ORIENT, this, &KorvelWendrix::UnauthorizeAutoOrient);
  manager.addEventListener(NavEvents::NavEvent_FORCE_CONTEXT3D_CREATE, this, &KorvelWendrix::onForceResize);
  root_->addEventListener(PhotoBoothEvents::PhotoBoothEvents_READY, this, &KorvelWendrix::startPhotoUi);
  root_->addEventListener(PhotoBoothEvents::PhotoBoothEvents_REMOVE, this, &KorvelWendrix::removePhotoUi);
  root_->addEventListener(PhotoBoothEvents::PhotoBoothEvents_PHOTO, this, &KorvelWendrix::takeAphoto);
  root_->addEventListener(VideoEvents::VideoEvents_PLAY_CLASSIC, this, &KorvelWendrix::classicVideoPlayHander);
  root_->addEventListener(VideoEvents::VideoEvents_PLAY_STAGE, this, &KorvelWendrix::stageVideoPlayHander);
  gateStep();
}

// The root's NavEvent_LOAD ends the splash, which stays on the native stage until then.
void KorvelWendrix::onLoad() {
  auto splash = SplashScreen::getInstancePtr();
  if (splash->parent()) splash->removeFromParent();
  splash->stopSplash();
}

void KorvelWendrix::onActivate() {
  if (root_) root_->resume();
}

void KorvelWendrix::onDeactivate() {
  if (root_) root_->pause();
}

void KorvelWendrix::onBackKey(core::Event& e) {
  auto* key = dynamic_cast<device::KeyboardEvent*>(&e);
  if (!key || key->keyCode != device::KeyboardEvent::BACK) return;
  // A copy, because a STOP sent below can change CURRENT_SCREEN while the checks further down
  // still need the screen that was open.
  const QString screen = GlobalVars::CURRENT_SCREEN;
  // With no screen open the key keeps its default action, since preventDefault is not called.
  if (screen == "NONE") return;
  e.preventDefault();
  e.stopImmediatePropagation();
  auto& manager = InterfaceManager::getInstance();
  static const std::map<QString, std::string> stops = {
      {"[class ConfigComponent]", NavEvents::NavEvent_CONFIG_STOP},
      {"[class DashBoard]", NavEvents::NavEvent_DASHBOARD_STOP},
      {"[class DriveMode]", NavEvents::NavEvent_DRIVEMODE_STOP},
      {"[class CopyrightScreen]", NavEvents::NavEvent_COPYRIGHT_STOP},
      {"[class CountryChooserForNumber]", NavEvents::NavEvent_CHOOSE_STOP},
      {"[class PhotoBooth]", NavEvents::NavEvent_PHOTOBOOTH_STOP},
      {"[class ProductsList]", NavEvents::NavEvent_PRODUCTLIST_STOP},
      {"[class AboutAccident]", NavEvents::NavEvent_ABOUTACCIDENT_STOP},
      {"[class AboutCare]", NavEvents::NavEvent_ABOUTCARE_STOP},
      {"[class StrokePokko]", NavEvents::NavEvent_STROKE_POKKO_STOP},
  };
  auto it = stops.find(screen);
  // Recommendation screens have no STOP event in the map and are closed by TemplateGenerator
  // below.
  if (it != stops.end()) manager.forceDispatchNavEvent(it->second);
  // The camera preview lies on the native stage, outside the 2D screen, so it is removed
  // separately.
  if (screen == "[class PhotoBooth]") removePhotoUi();
  if (screen == "[class AppTemplate]" || screen == "[class ProductTemplate]" || screen == "[class ServiceTemplate]")
    TemplateGenerator::closeTemplate();
  if (GlobalVars::IS_LOADING_SUB_APP && root_) root_->killLoader();
}

// Locks are counted, so several holders can overlap: with two locks the first release goes from 2
// to 1 and rotation stays blocked, the second reaches 0 and allows it. On Android only the count
// and the flag change, and onOrientationChanging enforces the flag.
void KorvelWendrix::UnauthorizeAutoOrient() {
  ++GlobalVars::blockAutoOrientInt;
  GlobalVars::deviceAutoOrientBool = false;
  if (!isAndroid())
    if (auto* ns = nativeStage()) ns->setAutoOrients(false);
}

void KorvelWendrix::AuthorizeAutoOrient() {
  // A release without a lock is ignored and the count stays at 0. InterfaceManager::stopApp needs
  // this, since it asks for "any" even after screens that took no lock.
  if (GlobalVars::blockAutoOrientInt <= 0) {
    GlobalVars::blockAutoOrientInt = 0;
    return;
  }
  --GlobalVars::blockAutoOrientInt;
  if (GlobalVars::blockAutoOrientInt <= 0) {
    GlobalVars::blockAutoOrientInt = 0;
    GlobalVars::deviceAutoOrientBool = true;
    if (!isAndroid())
      if (auto* ns = nativeStage()) ns->setAutoOrients(true);
  }
}

void KorvelWendrix::onOrientationChanging(core::Event& e) {
  if (!GlobalVars::deviceAutoOrientBool) {
    e.preventDefault();
    e.stopImmediatePropagation();
  }
}

// Each request also moves the lock count: "any" releases one lock and anything else adds one. The
// aspect itself is applied whatever the count is.
void KorvelWendrix::changeScreenMode(NavEvents& e) {
  if (e.screenMode == InterfaceManager::ASPECT_ANY)
    AuthorizeAutoOrient();
  else
    UnauthorizeAutoOrient();
  if (auto* ns = nativeStage())
    ns->setAspectRatio(e.screenMode == InterfaceManager::ASPECT_ANY ? native::StageAspectRatio::Any
                                                                     : native::StageAspectRatio::Portrait);
}

void KorvelWendrix::resizeEvents() {
  const double X = SizeUI::StageXMax, Y = SizeUI::StageYMax;
  GlobalVars::SCREEN_WIDTH = static_cast<int>(X);
  GlobalVars::SCREEN_HEIGHT = static_cast<int>(Y);
  GlobalVars::deviceOrientation = X > Y ? QStringLiteral("LANDSCAPE") : QStringLiteral("PORTRAIT");
  // Scales compare the stage with 640 by 1136 in portrait and 1136 by 640 in landscape, so a
  // rotation keeps them: 1280 by 2272 and 2272 by 1280 both give 2 and 2.
  if (X < Y) {
    GlobalVars::SCALEX = X / 640.0;
    GlobalVars::SCALEY = Y / 1136.0;
  } else {
    GlobalVars::SCALEX = X / 1136.0;
    GlobalVars::SCALEY = Y / 640.0;
  }
  if (vesto_) {
    vesto_->setViewport(QRectF(0, 0, X, Y));
    vesto_->stage().setStageSize(X, Y);
  }
}

void KorvelWendrix::onNativeResize() {
  // Passes back the size that resizeEvents has stored, so that listener has to run first.
  if (vesto_) vesto_->stage().resize(vesto_->stage().stageWidth(), vesto_->stage().stageHeight());
}

void KorvelWendrix::onForceResize() {
  auto& manager = InterfaceManager::getInstance();
  // A START waiting for portrait is opened first, so that its screen is there for the resize sent
  // below.
  if (manager.needContextRebootCreated) manager.onContextCreatedReboot();
  // Raised only while the resize below is dispatched; ordinary resizes find it false.
  if (root_) root_->forceResize4Android = true;
  if (auto* ns = nativeStage()) ns->dispatchResize();
  if (root_) root_->forceResize4Android = false;
}

void KorvelWendrix::stageVideoPlayHander(VideoEvents& e) {
  // One full-screen video at a time: a request while one plays is refused.
  if (stageVideoPlayer) return;
  auto& factory = videoFactory();
  if (!factory) return;
  // Drive mode videos are read from the private storage folder, the others from the installation
  // folder.
  const QString base = e.isFromDriveMode ? DataStorage::filePrivate() : InterfaceManager::installationFolder();
  const QString file = QDir(base).filePath(e.url);
  vesto::DisplayObjectPtr player = factory(file, e.isFromDriveMode, e.subtitle, e.code, e.vidLocation, e.skipButton);
  // Checked before anything is changed, so a failed creation leaves no lock, no blocked touch and
  // no hidden layer behind.
  if (!player) return;
  if (isAndroid()) UnauthorizeAutoOrient();
  native::NativeStage* ns = nativeStage();
  if (vesto_) vesto_->stage().setTouchable(false);
  if (ns) {
    ns->gpuLayers().front()->setVisible(false);
    ns->addEventListener(END_STAGE_VIDEO, this, &KorvelWendrix::onStageVideoComplete);
    // Stored before it is added, so an END_STAGE_VIDEO sent during arrival finds the player to
    // remove.
    stageVideoPlayer = player;
    ns->addChild(player);
  }
}

// Undoes the steps of stageVideoPlayHander: listener, player, layer, touch and, on Android, the
// orientation lock. Resetting stageVideoPlayer lets the next video in.
void KorvelWendrix::onStageVideoComplete() {
  native::NativeStage* ns = nativeStage();
  if (ns) ns->removeEventListener(END_STAGE_VIDEO, this, &KorvelWendrix::onStageVideoComplete);
  if (stageVideoPlayer) stageVideoPlayer->removeFromParent();
  if (ns) ns->gpuLayers().front()->setVisible(true);
  if (vesto_) vesto_->stage().setTouchable(true);
  stageVideoPlayer.reset();
  GlobalVars::STAGE_VIDEO_PLAYING = false;
  device::Services::application().collectMemory();
  if (isAndroid()) AuthorizeAutoOrient();
}

void KorvelWendrix::classicVideoPlayHander(VideoEvents& e) {
  auto& make = NativeOverlays::loopingVideo;
  native::NativeStage* ns = nativeStage();
  if (!make || !ns) return;
  classicVideoPlayer = make(QDir(InterfaceManager::installationFolder()).filePath(e.url));
  if (classicVideoPlayer) ns->addChild(classicVideoPlayer);
}

void KorvelWendrix::startPhotoUi() {
  // A second READY replaces the preview instead of adding another one beside it.
  if (_photoComponent) removePhotoUi();
  auto& make = NativeOverlays::cameraPreview;
  native::NativeStage* ns = nativeStage();
  if (!make || !ns) return;
  _photoComponent = make();
  if (_photoComponent) ns->addChild(_photoComponent);
}

void KorvelWendrix::removePhotoUi() {
  // Can be called twice, as by the back key and PhotoBoothEvents_REMOVE; the second call finds
  // nothing. The camera is stopped before the view is released.
  if (!_photoComponent) return;
  if (auto* preview = dynamic_cast<ICameraPreview*>(_photoComponent.get())) preview->stopCamera();
  _photoComponent->removeFromParent();
  _photoComponent.reset();
}

void KorvelWendrix::takeAphoto() {
  // The casts accept null, so a missing preview or a closed PhotoBooth ends at the check below
  // without a photo.
  auto* preview = dynamic_cast<ICameraPreview*>(_photoComponent.get());
  auto booth = InterfaceManager::getInstance().getObjClass("PhotoBooth");
  auto* receiver = dynamic_cast<IPhotoReceiver*>(booth.get());
  if (!preview || !receiver) return;
  const QImage photo = preview->takePhoto();
  if (!photo.isNull()) receiver->update(photo);
}
