/*
 * Drives the started app from its platform side: native stage resizes and turns, the hardware back
 * key, activation changes, stage video and the camera preview. Most tests boot, pump until the
 * start has settled, send an event on the 2D stage, the root or a screen, and then read the result
 * from GlobalVars, the native stage or the fixture's fakes. Events sent without a pump afterwards
 * catch a screen while its folder is still loading. Factories and counters held in statics outlast
 * a test, so the tests that use them put them back themselves.
 */
#include "ShellFixture.h"
#include "device/Application.h"
#include "NativeOverlays.h"
#include "events/NavEvents.h"
#include "events/PhotoBoothEvents.h"
#include "events/VideoEvents.h"
#include "recommendationTemplates/TemplateGenerator.h"
#include "synchro/rules/ProductRecVo.h"

namespace {

// Portrait sizes are divided by 640 x 1136 and landscape ones by 1136 x 640, so 480 x 320 gives
// 480 / 1136 and 320 / 640 = 0.5. The square case is mixed: it is scaled with the landscape
// divisors but reported as "PORTRAIT".
TEST_F(ShellTest, ResizeRuleSetsScaleFactorsAndOrientation) {
  struct Case {
    double w, h, sx, sy;
    const char* orientation;
  } cases[] = {
      {640, 1136, 1, 1, "PORTRAIT"},          {1136, 640, 1, 1, "LANDSCAPE"},
      {320, 480, 0.5, 480.0 / 1136, "PORTRAIT"}, {480, 320, 480.0 / 1136, 0.5, "LANDSCAPE"},
      {500, 500, 500.0 / 1136, 500.0 / 640, "PORTRAIT"},
  };
  boot();
  pump();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    native->resize(c.w, c.h);
    EXPECT_DOUBLE_EQ(GlobalVars::SCALEX, c.sx);
    EXPECT_DOUBLE_EQ(GlobalVars::SCALEY, c.sy);
    EXPECT_EQ(GlobalVars::deviceOrientation, c.orientation);
    EXPECT_EQ(GlobalVars::SCREEN_WIDTH, static_cast<int>(c.w));
    // The 2D stage takes the native size, and the 2D layout reads it in the same pass.
    EXPECT_EQ(stage2D().stageWidth(), c.w);
    EXPECT_EQ(SizeUI_Vesto::StageYMax, c.h);
  }
}

TEST_F(ShellTest, OrientationLockCountsRequestsAndCancelsTurns) {
  boot();
  pump();
  auto& m = manager();
  // Two requests raise the count to 2, so the single release below brings it to 1 and the lock
  // still holds.
  m.setAutoOrient(false);
  m.setAutoOrient(false);
  m.setAutoOrient(true);
  EXPECT_EQ(GlobalVars::blockAutoOrientInt, 1);
  EXPECT_FALSE(GlobalVars::deviceAutoOrientBool);
  EXPECT_FALSE(native->deviceTurned(native::StageOrientation::RotatedRight));  // cancelled while locked
  m.setAutoOrient(true);
  EXPECT_EQ(GlobalVars::blockAutoOrientInt, 0);
  EXPECT_TRUE(GlobalVars::deviceAutoOrientBool);
  // One release too many: the count stays at 0 instead of going negative, which would let a later
  // lock request be swallowed.
  m.setAutoOrient(true);
  EXPECT_EQ(GlobalVars::blockAutoOrientInt, 0);
  EXPECT_TRUE(native->deviceTurned(native::StageOrientation::RotatedRight));
  EXPECT_EQ(GlobalVars::deviceOrientation, "LANDSCAPE");
  // On Android the stage's own switch is never used for the lock.
  EXPECT_TRUE(native->autoOrients());
}

TEST_F(ShellTest, BackKeyClosesTheScreenInFront) {
  registerScreen("DriveMode");
  registerScreen("PhotoBooth");
  writeConfig(KORVEL_APP_VERSION);  // a later run: no first-run screens
  boot();
  pump();
  auto& application = device::Services::application();
  // Before any screen has closed the key holds the loading overlay's key: swallowed.
  EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "[class LoadingComponent]");
  EXPECT_FALSE(application.notifyKeyDown(device::KeyboardEvent::BACK));

  NavEvents start(NavEvents::NavEvent_DRIVEMODE_START);
  stage2D().dispatchEvent(start);
  EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "[class DriveMode]");
  EXPECT_TRUE(GlobalVars::IS_LOADING_SUB_APP);  // its folder is loading
  // The false result means the app has used the key itself. Pressed during the load, it closes the
  // screen and also has to take down the loading overlay and its flag, as no pump has let the load
  // finish.
  EXPECT_FALSE(application.notifyKeyDown(device::KeyboardEvent::BACK));
  EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "NONE");
  EXPECT_FALSE(GlobalVars::IS_LOADING_SUB_APP);
  EXPECT_FALSE(doc->root()->LoadingComponentObj->visible());

  // On the menu ("NONE") the platform handles the key; other keys change nothing.
  EXPECT_TRUE(application.notifyKeyDown(device::KeyboardEvent::BACK));
  EXPECT_TRUE(application.notifyKeyDown(device::KeyboardEvent::MENU));
}

// The back key on a recommendation closes it through its launcher; the screen beneath stays.
TEST_F(ShellTest, BackKeyClosesARecommendation) {
  registerScreen("DriveMode");
  registerScreen("ProductTemplate");
  writeConfig(KORVEL_APP_VERSION);
  boot();
  pump();
  // The launch below asks for product 5, so its record is put in the dictionary first.
  GlobalVars::PRODUCT_VO_DICT[5] = std::make_shared<ProductRecVo>(5, -1, -1);
  NavEvents start(NavEvents::NavEvent_DRIVEMODE_START);
  stage2D().dispatchEvent(start);
  // Launched over DriveMode, so that closing it has a screen to return to.
  ASSERT_TRUE(TemplateGenerator::launchTemplate("DRIVE", "PRODUCT_REC", 5));
  EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "[class ProductTemplate]");
  EXPECT_FALSE(device::Services::application().notifyKeyDown(device::KeyboardEvent::BACK));
  EXPECT_FALSE(GlobalVars::RECO_DISPLAYED);
  EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "[class DriveMode]");
  EXPECT_TRUE(manager().getObjClass("DriveMode"));
  EXPECT_FALSE(manager().getObjClass("ProductTemplate"));
}

TEST_F(ShellTest, BackKeyIsNotWatchedOffAndroid) {
  // Set before boot(), so the start already sees a platform it does not recognise and reports the
  // OS as "UNKNOWN".
  caps->versionText = "LNX 6,1";
  registerScreen("DriveMode");
  boot();
  pump();
  EXPECT_EQ(GlobalVars::OS, "UNKNOWN");
  NavEvents start(NavEvents::NavEvent_DRIVEMODE_START);
  stage2D().dispatchEvent(start);
  EXPECT_TRUE(device::Services::application().notifyKeyDown(device::KeyboardEvent::BACK));
  EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "[class DriveMode]");
  EXPECT_TRUE(social->initIds.empty());  // nor the social kit set up
}

TEST_F(ShellTest, BackgroundStopsTheSceneAndDropsTheOverlay) {
  registerScreen("DriveMode");
  boot();
  pump();
  NavEvents start(NavEvents::NavEvent_DRIVEMODE_START);
  stage2D().dispatchEvent(start);
  // No pump since the start event, so the overlay is still up when the app loses the foreground.
  // Otherwise the checks after it would prove nothing.
  ASSERT_TRUE(doc->root()->LoadingComponentObj->visible());
  device::Services::application().notifyDeactivate();
  EXPECT_FALSE(doc->vesto()->isStarted());
  EXPECT_FALSE(doc->root()->LoadingComponentObj->visible());
  EXPECT_FALSE(GlobalVars::IS_LOADING_SUB_APP);
  device::Services::application().notifyActivate();
  EXPECT_TRUE(doc->vesto()->isStarted());
}

TEST_F(ShellTest, SecondStageVideoIsRefusedAndEveryPlayerRemoved) {
  int made = 0;
  QString file;
  // Stands in for the real player: it counts how often one is made and keeps the file name it was
  // given, while a plain sprite takes the player's place on the native stage.
  KorvelWendrix::setStageVideoFactory([&](const QString& f, bool, const QString&, const QString&, const QString&, bool) {
    ++made;
    file = f;
    return std::make_shared<vesto::Sprite>();
  });
  boot();
  pump();
  VideoEvents first(VideoEvents::VideoEvents_PLAY_STAGE);
  first.url = "rule.mp4";
  first.isFromDriveMode = true;
  doc->root()->dispatchEvent(first);
  VideoEvents second(VideoEvents::VideoEvents_PLAY_STAGE);
  // The first video is still playing, so no second player is made and the orientation lock is not
  // taken twice: the count below stays at 1.
  doc->root()->dispatchEvent(second);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(file, QDir(DataStorage::filePrivate()).filePath("rule.mp4"));
  EXPECT_EQ(GlobalVars::blockAutoOrientInt, 1);
  const int children = native->numChildren();
  // The end is announced on the native stage, where the player sits. It removes that one child,
  // gives back the orientation lock and asks the application once to collect.
  native->dispatchEventWith(KorvelWendrix::END_STAGE_VIDEO);
  EXPECT_EQ(native->numChildren(), children - 1);
  EXPECT_EQ(GlobalVars::blockAutoOrientInt, 0);
  EXPECT_EQ(app->collectCount, 1);
  // A video sent on the 2D stage itself does not reach the native layer.
  VideoEvents onStage(VideoEvents::VideoEvents_PLAY_STAGE);
  stage2D().dispatchEvent(onStage);
  EXPECT_EQ(made, 1);
  // The factory holds references to this test's local variables, so it must be gone before they
  // are.
  KorvelWendrix::setStageVideoFactory({});
}

}  // namespace

namespace {

// A camera without hardware. The app makes its previews through a factory, so the count of stops
// and the next picture are static: the test can set or read them without holding the instance, and
// stops adds up over successive previews.
class FakePreview : public vesto::Sprite, public ICameraPreview {
 public:
  static inline int stops = 0;
  static inline QImage next;
  void stopCamera() override { ++stops; }
  QImage takePhoto() override { return next; }
};

// Counts the pictures that are handed on to the booth; the count is static because the screen
// registry creates the instance.
class FakeBooth : public vesto::Sprite, public IScreen, public IPhotoReceiver {
 public:
  static inline int photos = 0;
  void update(const QImage&) override { ++photos; }
};

// Follows one preview from READY to the back key. The preview lives on the native stage while the
// booth is a 2D screen, so it has to be stopped and removed separately: once when a second READY
// replaces it, and once when the booth closes, which makes two stops.
TEST_F(ShellTest, CameraPreviewFollowsThePhotoBooth) {
  FakePreview::stops = 0;
  FakeBooth::photos = 0;
  NativeOverlays::cameraPreview = [] { return std::make_shared<FakePreview>(); };
  ScreenRegistry::add("PhotoBooth", [] { return std::make_shared<FakeBooth>(); });
  registered.push_back("PhotoBooth");
  boot();
  pump();
  NavEvents start(NavEvents::NavEvent_PHOTOBOOTH_START);
  stage2D().dispatchEvent(start);
  auto booth = manager().getObjClass("PhotoBooth");
  PhotoBoothEvents ready(PhotoBoothEvents::PhotoBoothEvents_READY);
  booth->dispatchEvent(ready);
  auto first = doc->_photoComponent;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->parent(), native.get());
  booth->dispatchEvent(ready);  // a second READY replaces the preview
  EXPECT_NE(doc->_photoComponent, first);
  EXPECT_EQ(FakePreview::stops, 1);

  PhotoBoothEvents photo(PhotoBoothEvents::PhotoBoothEvents_PHOTO);
  booth->dispatchEvent(photo);  // no camera picture: nothing reaches the booth
  EXPECT_EQ(FakeBooth::photos, 0);
  // Any picture that is not null will do; its pixels are left unset because only its arrival is
  // counted.
  FakePreview::next = QImage(4, 4, QImage::Format_ARGB32);
  booth->dispatchEvent(photo);
  EXPECT_EQ(FakeBooth::photos, 1);

  device::Services::application().notifyKeyDown(device::KeyboardEvent::BACK);
  EXPECT_EQ(doc->_photoComponent, nullptr);
  EXPECT_EQ(FakePreview::stops, 2);
  EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "NONE");
  // Both are statics that would otherwise carry over into later tests.
  NativeOverlays::cameraPreview = nullptr;
  FakePreview::next = QImage();
}

}  // namespace
