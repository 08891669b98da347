/*
 * Opens and closes screens through the singleton interface manager and checks the current screen,
 * the orientation locks and the order of events sent on the way. A test boots the app with the
 * shared fixture, pumps until start-up settles, then calls watch() so that only later traffic
 * lands in the shared events list. Start and stop requests are dispatched on the 2D stage, or the
 * manager is called directly, while recording screens note their own calls in screenLog. The
 * parameterised part repeats start requests with the screen factories removed and expects that
 * nothing changes.
 */
#include "ShellFixture.h"
#include "events/LoadEvents.h"
#include "events/NavEvents.h"

namespace {

// Only these types reach the events list through watch(), so an expected list says nothing about
// other events the manager may send.
const std::vector<std::string> kTraffic = {
    NavEvents::NavEvent_PAUSE, NavEvents::NavEvent_RESUME, LoadEvents::LoadEvent_BEGIN,
    LoadEvents::LoadEvent_FINISHED, NavEvents::NavEvent_SET_ASPECT, NavEvents::NavEvent_FORCE_CONTEXT3D_CREATE};

class ScreenManagerTest : public ShellTest {
 protected:
  // Takes start and stop types alike. Dispatch runs the listeners before it returns, so a test can
  // check the result on the next line without pumping.
  void start(const std::string& type) {
    NavEvents e(type);
    stage2D().dispatchEvent(e);
  }
  // Records the screen traffic with the current screen at each step.
  void watch() {
    for (const auto& t : kTraffic) {
      // The type is captured by value, so each listener keeps its own label after the loop has
      // moved on.
      auto note = [this, t](core::Event& e) {
        std::string entry = t;
        // The screen mode is appended only where one is set: an aspect request reads
        // "NavEvent_SET_ASPECT:portrait", while a load event, which is no NavEvents, or a
        // NavEvents with a null mode keeps the bare type.
        if (auto* nav = dynamic_cast<NavEvents*>(&e); nav && !nav->screenMode.isNull())
          entry += ":" + nav->screenMode.toStdString();
        events.push_back(entry);
      };
      // These two types are listened for on the manager and the other four on the 2D stage. A
      // listener on the wrong dispatcher would leave gaps in the expected lists.
      if (t == NavEvents::NavEvent_SET_ASPECT || t == NavEvents::NavEvent_FORCE_CONTEXT3D_CREATE)
        manager().addEventListener(t, nullptr, "w" + t, note);
      else
        stage2D().addEventListener(t, nullptr, "w" + t, note);
    }
  }
};

TEST_F(ScreenManagerTest, OpenAndCloseOnIosInOrder) {
  caps->versionText = "IOS 17,0,0";
  // Registering before boot() is enough, because boot() adds the recording screens again after the
  // document has registered its own classes under the same names.
  registerScreen("DriveMode");
  GlobalVars::DEBUG_MODE = true;  // no first-run screens
  boot();
  pump();
  EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "[class LoadingComponent]");
  watch();
  start(NavEvents::NavEvent_DRIVEMODE_START);
  EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "[class DriveMode]");
  // The current screen changes during the dispatch, but LoadEvent_FINISHED belongs to the asset
  // load, so the full opening sequence is compared only after the loop has been pumped.
  pump();
  EXPECT_EQ(events, (std::vector<std::string>{"NavEvent_SET_ASPECT:portrait", "LoadEvent_BEGIN", "NavEvent_PAUSE",
                                              "LoadEvent_FINISHED"}));
  // One lock remains once the load is over. The stroke game test below reads its count before
  // pumping and therefore sees 2.
  EXPECT_EQ(GlobalVars::blockAutoOrientInt, 1);
  EXPECT_FALSE(native->autoOrients());
  auto screen = manager().getObjClass("DriveMode");
  ASSERT_NE(screen, nullptr);
  // A screen can be looked up by its plain name or by the "[class ...]" form used in
  // CURRENT_SCREEN; both must give the same object.
  EXPECT_EQ(screen, manager().getObjClass("[class DriveMode]"));
  // The loading overlay has to stay the last child, since later children are drawn over earlier
  // ones and a new screen would otherwise cover it.
  EXPECT_EQ(manager().getChildIndex(doc->root()->LoadingComponentObj.get()), manager().numChildren() - 1);

  // The listeners stay attached; only the record is emptied, so the next comparison holds the
  // closing traffic alone.
  events.clear();
  start(NavEvents::NavEvent_DRIVEMODE_STOP);
  EXPECT_EQ(events, (std::vector<std::string>{"NavEvent_RESUME", "LoadEvent_FINISHED", "NavEvent_SET_ASPECT:any",
                                              "NavEvent_FORCE_CONTEXT3D_CREATE"}));
  // The order matters: the screen is asked to drop its listeners before it is disposed.
  EXPECT_EQ(screenLog, (std::vector<std::string>{"removeEvents", "dispose"}));
  EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "NONE");
  EXPECT_EQ(manager().getObjClass("DriveMode"), nullptr);
  EXPECT_EQ(GlobalVars::blockAutoOrientInt, 0);
  EXPECT_TRUE(native->autoOrients());
  EXPECT_FALSE(GlobalVars::ASSETS_MANAGER_DRIVEMODE->isLoading());
}

TEST_F(ScreenManagerTest, AndroidInLandscapeAsksForPortraitFirst) {
  registerScreen("DashBoard");
  boot();
  pump();
  // The fixture reports an Android system by default, so only the device has to be turned here.
  ASSERT_TRUE(native->deviceTurned(native::StageOrientation::RotatedRight));
  ASSERT_EQ(GlobalVars::deviceOrientation, "LANDSCAPE");
  watch();
  start(NavEvents::NavEvent_DASHBOARD_START);
  // The first request only asks for portrait and sets the reboot flag, without creating a screen.
  // The second, sent once the stage is in portrait, opens it.
  EXPECT_EQ(manager().getObjClass("DashBoard"), nullptr);
  EXPECT_TRUE(manager().needContextRebootCreated);
  EXPECT_EQ(events, (std::vector<std::string>{"NavEvent_SET_ASPECT:portrait"}));
  EXPECT_EQ(GlobalVars::deviceOrientation, "PORTRAIT");  // the stage turned on the request
  start(NavEvents::NavEvent_DASHBOARD_START);
  EXPECT_NE(manager().getObjClass("DashBoard"), nullptr);
  EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "[class DashBoard]");
}

TEST_F(ScreenManagerTest, RecommendationReturnsToTheScreenBelowWithoutTheMenu) {
  registerScreen("ProductsList");
  registerScreen("ProductTemplate");
  boot();
  pump();
  start(NavEvents::NavEvent_PRODUCTLIST_START);
  EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "[class ProductsList]");
  // Watching begins after the list has opened, so its own opening events stay out of the
  // comparison.
  watch();
  manager().launchReco("ProductTemplate", {}, GlobalVars::ASSETS_MANAGER_MEDIAS_SYNC, DataStorage::filePrivate());
  EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "[class ProductTemplate]");
  manager().closeApp("ProductTemplate", GlobalVars::ASSETS_MANAGER_MEDIAS_SYNC, false);
  EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "[class ProductsList]");
  // No list: no load begins; the menu stays away.
  EXPECT_EQ(events, (std::vector<std::string>{"NavEvent_PAUSE", "LoadEvent_FINISHED"}));
  EXPECT_FALSE(GlobalVars::IS_NAV_DISPLAYED);
}

TEST_F(ScreenManagerTest, UnknownOrClosedScreensStillRunTheCloseSteps) {
  // A file with the installed version and the default "true" for not showing again makes this boot
  // skip the disclaimer.
  writeConfig(KORVEL_APP_VERSION);  // a later run: no first-run screens
  boot();
  pump();
  watch();
  ScreenRegistry::remove("ProductsList");        // as in a build without the screen (the next boot registers it)
  start(NavEvents::NavEvent_PRODUCTLIST_START);  // nothing opens
  EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "[class LoadingComponent]");
  start(NavEvents::NavEvent_PRODUCTLIST_STOP);
  EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "NONE");
  // Closing a screen that never opened still resumes, frees the aspect and asks for the context.
  // Unlike the close of an open screen in the first test, no LoadEvent_FINISHED is sent.
  EXPECT_EQ(events, (std::vector<std::string>{"NavEvent_RESUME", "NavEvent_SET_ASPECT:any",
                                              "NavEvent_FORCE_CONTEXT3D_CREATE"}));
}

TEST_F(ScreenManagerTest, ReusedScreenIsRebootedAndTheStrokeGameAlwaysNew) {
  caps->versionText = "IOS 17,0,0";
  boot();
  pump();
  // After the boot, which registers the app's own screens.
  registerScreen("PhotoBooth");
  registerScreen("StrokePokko");
  manager().launchApp("PhotoBooth");
  auto first = manager().getObjClass("PhotoBooth");
  manager().launchApp("PhotoBooth");
  EXPECT_EQ(manager().getObjClass("PhotoBooth"), first);
  // The single entry shows that the second launch reused the object: it was rebooted once and
  // neither stripped of its listeners nor disposed.
  EXPECT_EQ(screenLog, (std::vector<std::string>{"initReboot"}));
  manager().launchApp("StrokePokko");
  // Holding this pointer keeps the old game's memory in use, so the new one cannot get the same
  // address and the comparison below is reliable.
  auto game = manager().getObjClass("StrokePokko");
  manager().launchApp("StrokePokko");
  EXPECT_NE(manager().getObjClass("StrokePokko"), game);
}

TEST_F(ScreenManagerTest, StrokeGameCloseRestoresTheFrameRate) {
  registerScreen("StrokePokko");
  boot();
  pump();
  start(NavEvents::NavEvent_STROKE_POKKO_START);
  EXPECT_EQ(GlobalVars::blockAutoOrientInt, 2);  // its own lock and the loading overlay's
  // The recording screen never touches the frame rate, so the test sets 25 by hand; the 40 read
  // after the stop must come from the closing steps.
  native->setFrameRate(25);
  start(NavEvents::NavEvent_STROKE_POKKO_STOP);
  EXPECT_EQ(native->frameRate(), 40);
  EXPECT_EQ(GlobalVars::blockAutoOrientInt, 0);
}

// The screens that turn or lock the stage, on a build where none of them can be created: a tap
// on their menu page must leave the orientation as it was, on either system and in either
// orientation.
struct NoScreenCase {
  // Copied into the fake capabilities as the version text; its first letter also picks the test's
  // name.
  const char* system;
  bool landscape;
};

// GoogleTest finds this overload through the type's namespace and uses it to print the parameter
// in readable form in its messages.
void PrintTo(const NoScreenCase& k, std::ostream* os) { *os << k.system << (k.landscape ? " landscape" : " portrait"); }

class UncreatableScreenTest : public ScreenManagerTest, public ::testing::WithParamInterface<NoScreenCase> {};

TEST_P(UncreatableScreenTest, TakesNoOrientationStepNorLock) {
  caps->versionText = GetParam().system;
  GlobalVars::DEBUG_MODE = true;  // no first-run screens
  boot();
  pump();
  for (const char* name : {"StrokePokko", "PhotoBooth", "DriveMode", "DashBoard"}) ScreenRegistry::remove(name);
  if (GetParam().landscape) {
    ASSERT_TRUE(native->deviceTurned(native::StageOrientation::RotatedRight));
  }
  // The case is a screen class without a factory: those this build has are taken away.
  for (const char* name : {"StrokePokko", "PhotoBooth", "DriveMode", "DashBoard"}) ScreenRegistry::remove(name);
  // Read after the optional turn, so the landscape cases compare with the turned state and not
  // with the one at boot.
  const QString orientation = GlobalVars::deviceOrientation;
  const int locks = GlobalVars::blockAutoOrientInt;
  ASSERT_EQ(locks, 0);
  watch();
  // Lock and unlock requests go into the same events list, so the check for an empty list covers
  // them as well.
  record(manager(), {NavEvents::NavEvent_UNAUTH_AUTO_ORIENT, NavEvents::NavEvent_AUTH_AUTO_ORIENT});
  for (const auto& type : {NavEvents::NavEvent_STROKE_POKKO_START, NavEvents::NavEvent_DRIVEMODE_START,
                           NavEvents::NavEvent_DASHBOARD_START}) {
    SCOPED_TRACE(type);
    start(type);
    // Pumping before the checks also catches a step that would only come on a later frame. The
    // list is not cleared between types, because it must stay empty throughout.
    pump();
    EXPECT_EQ(events, std::vector<std::string>{});
    EXPECT_EQ(GlobalVars::blockAutoOrientInt, locks);
    EXPECT_TRUE(GlobalVars::deviceAutoOrientBool);
    EXPECT_TRUE(native->autoOrients());
    EXPECT_FALSE(manager().needContextRebootCreated);
    EXPECT_EQ(GlobalVars::deviceOrientation, orientation);
    EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "[class LoadingComponent]");
    EXPECT_TRUE(doc->root()->touchRelayRunning());
  }
  // The stage still follows the device.
  ASSERT_TRUE(native->deviceTurned(GetParam().landscape ? native::StageOrientation::Default
                                                        : native::StageOrientation::RotatedLeft));
  EXPECT_NE(GlobalVars::deviceOrientation, orientation);
}

INSTANTIATE_TEST_SUITE_P(Systems, UncreatableScreenTest,
                         ::testing::Values(NoScreenCase{"AND 14,0,0", false}, NoScreenCase{"AND 14,0,0", true},
                                           NoScreenCase{"IOS 17,0,0", false}, NoScreenCase{"IOS 17,0,0", true}),
                         [](const ::testing::TestParamInfo<NoScreenCase>& info) {
                           // Test names may hold only letters, digits and underscores, so the
                           // version text cannot serve directly: {"AND 14,0,0", true} becomes
                           // "AndroidLandscape".
                           return std::string(info.param.system[0] == 'A' ? "Android" : "Ios") +
                                  (info.param.landscape ? "Landscape" : "Portrait");
                         });

}  // namespace
