/*
 * Opens one screen of the app per case, turns the phone and checks which of two answers follows:
 * the turn is refused and the stage stays upright, or the stage turns and the screen's controls
 * are measured again. A case from cases() passes through start(), an optional turn at the menu and
 * openScreen(), which leaves the screen in screen_ for the later steps. From there parts()
 * collects the visible boxes and expectLaidOutForTheStage() compares them with the stage and with
 * one another. The measuring covers only the screens that turn, once for each shape.
 */
#include <sstream>

#include "NativeOverlays.h"
#include "SME_Manager.h"
#include "SensorManager.h"
#include "Share/Share.h"
#include "app/recommendations/RecoFixture.h"
#include "app/sensors/SensorFixture.h"
#include "dashBoard/DashBoard.h"
#include "device/AccelerometerFake.h"
#include "device/GeolocationFake.h"
#include "drivemode/DriveMode.h"
#include "photobooth/PhotoBooth.h"
#include "photobooth/PhotoComponent.h"
#include "sim/PhoneTurn.h"
#include "strokePokko/StrokePokko.h"

namespace {

// What a screen does when the phone turns while it is open.
enum class OnTurn {
  KeepsPortrait,  // its layout is portrait only: the stage stays upright and the turn is refused
  LaysOut,        // the stage turns and the screen lays itself out for the new shape
};

struct TurnCase {
  const char* system;
  const char* screen;
  bool fromLandscape;  // the phone lies turned when the screen is opened
  OnTurn expected;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print the parameter
// of a failing case, so it must stay in the namespace of TurnCase.
void PrintTo(const TurnCase& c, std::ostream* os) {
  *os << c.system << " " << c.screen << (c.fromLandscape ? " from landscape" : " from portrait");
}

// A named box in stage coordinates; the name serves only the failure messages.
struct Part {
  std::string name;
  QRectF box;
};

// The app at its menu with every screen's fakes (sensors, weather, camera, a product record),
// one screen opened as the app opens it, then the phone turned.
class ScreensTurnTest : public RecoTest, public ::testing::WithParamInterface<TurnCase> {
 protected:
  void SetUp() override {
    RecoTest::SetUp();
    // The fakes are installed here because the test body calls start() only after SetUp.
    device::Services::install<device::GeolocationKit>(std::make_shared<device::fake::FakeGeolocationKit>());
    device::Services::install<device::AccelerometerKit>(std::make_shared<device::fake::FakeAccelerometerKit>());
    device::Services::install<WeatherClient>(std::make_shared<FakeWeatherClient>());
    device::Services::install<device::CameraKit>(std::make_shared<device::fake::FakeCameraKit>());
    PhotoComponent::registerWithHost();
  }
  void TearDown() override {
    // Only the Share case sets this. The test put that screen on the stage itself, so it takes it
    // off and disposes of it while the base fixture is still up.
    if (share) {
      share->removeFromParent();
      share->dispose();
      share.reset();
    }
    RecoTest::TearDown();
    // These outlive a single test, so they are cleared to keep one case's state out of the next.
    NativeOverlays::cameraPreview = nullptr;
    SME_Manager::dropInstance();
    SensorManager::reset();
  }

  void startEvent(const std::string& type) {
    NavEvents e(type);
    stage2D().dispatchEvent(e);
    pump();
  }

  // Opens the screen as the app does; true when it is on the stage.
  bool openScreen(const std::string& name) {
    // Screens opened by an event. ProductTemplate and Share have branches of their own; any other
    // name missing here makes at() throw, which fails the test.
    static const std::map<std::string, std::string> starts = {
        {"DriveMode", NavEvents::NavEvent_DRIVEMODE_START},
        {"DashBoard", NavEvents::NavEvent_DASHBOARD_START},
        {"PhotoBooth", NavEvents::NavEvent_PHOTOBOOTH_START},
        {"StrokePokko", NavEvents::NavEvent_STROKE_POKKO_START},
        {"ProductsList", NavEvents::NavEvent_PRODUCTLIST_START}};
    if (name == "ProductTemplate") {
      product(10, "Roof box", "www.example.com", "");
      screen_ = open<ProductTemplate>("PRODUCT_FAMILY", "PRODUCT_REC", 10);
    } else if (name == "Share") {
      share = std::make_shared<Share>();
      share->mediaBitmapdata = QImage(64, 64, QImage::Format_ARGB32);
      share->typeShare = "photo";
      stage2D().addChild(share);
      pump();
      screen_ = share;
    } else {
      // On Android a START made while the phone lies turned only turns it upright; the user's
      // second tap then opens the screen.
      for (int tap = 0; tap < 2 && !manager().getObjClass(QString::fromStdString(name)); ++tap)
        startEvent(starts.at(name));
      // Still null if neither tap opened the screen, in which case the return below gives false.
      screen_ = manager().getObjClass(QString::fromStdString(name));
      if (name == "StrokePokko") {
        // pokko may be set some loop turns after the screen object exists, so the loop runs until
        // it is there.
        EXPECT_TRUE(loopdrain::until([this] { return static_cast<StrokePokko&>(*screen_).pokko != nullptr; }));
      }
    }
    return screen_ && screen_->stage();
  }

  // The controls and pictures of the screens that turn, each of which must lie inside the stage
  // and clear of the others.
  std::vector<Part> parts() const {
    std::vector<Part> out;
    // Null, hidden or off-stage objects are left out, so a control that vanishes lowers the count
    // and is not reported by name.
    auto add = [&out](const std::string& name, const vesto::DisplayObject* o) {
      if (o && o->visible() && o->stage()) out.push_back({name, box(o)});
    };
    if (auto* list = dynamic_cast<ProductsList*>(screen_.get())) {
      add("back button", list->backButton.get());
      for (std::size_t i = 0; i < list->tabs.size(); ++i) add("tab " + std::to_string(i), list->tabs[i].get());
      // A list counts with the size of its view, not of its box, so rows beyond the visible window
      // are not taken for overlaps.
      for (const auto& l : list->lists)
        if (l && l->visible())
          out.push_back({"list", QRectF(box(l.get()).topLeft(), QSizeF(l->viewWidth(), l->viewHeight()))});
    } else if (auto* reco = dynamic_cast<RecoTemplate*>(screen_.get())) {
      const BasicViewReco& body = *reco->body;
      add("back button", body.backButton.get());
      add("get button", body.getButton.get());
      add("picture", body.header->headerMedia.get());
      if (const auto& area = body.header->descriptionArea)
        out.push_back(
            {"description", QRectF(box(area.get()).topLeft(), QSizeF(area->viewWidth(), area->viewHeight()))});
    } else if (auto* s = dynamic_cast<Share*>(screen_.get())) {
      add("mail button", s->mailButton.get());
      add("facebook button", s->facebookButton.get());
      add("back button", s->backButton.get());
      add("save button", s->saveButton.get());
    }
    return out;
  }

  static std::string text(const Part& p) {
    std::ostringstream s;
    s << p.name << " [" << p.box.left() << "," << p.box.top() << " " << p.box.width() << "x" << p.box.height() << "]";
    return s.str();
  }

  void expectLaidOutForTheStage() {
    const QRectF stageBox(0, 0, stage2D().stageWidth(), stage2D().stageHeight());
    const std::vector<Part> own = parts();
    // Without a minimum, a screen that shows nothing, or a type parts() does not know, would pass
    // with no box compared. A failure here leaves only this helper; the calling test goes on.
    ASSERT_GE(own.size(), 3u);
    for (std::size_t i = 0; i < own.size(); ++i) {
      EXPECT_TRUE(stageBox.adjusted(-0.5, -0.5, 0.5, 0.5).contains(own[i].box)) << text(own[i]) << " leaves the stage";
      for (std::size_t j = i + 1; j < own.size(); ++j) {
        const QRectF both = own[i].box.intersected(own[j].box);
        // Touching edges and rounding are allowed. Boxes 100x50 at x 0 and x 99.7 share 0.3x50 and
        // pass; with the second at x 90 they share 10x50 and fail.
        EXPECT_FALSE(both.width() > 0.5 && both.height() > 0.5) << text(own[i]) << " on " << text(own[j]);
      }
    }
  }

  // Returns whether the turn was accepted. The next orientation is worked out from the current
  // one, so a second call turns the phone back.
  bool turnThePhone() { return native->deviceTurned(sim::quarterTurn(native->orientation())); }
  bool stageIsPortrait() { return stage2D().stageWidth() < stage2D().stageHeight(); }

  vesto::DisplayObjectPtr screen_;
  std::shared_ptr<Share> share;
};

TEST_P(ScreensTurnTest, PortraitOnlyScreensStayUprightTheOthersLayThemselvesOut) {
  const TurnCase& c = GetParam();
  start(c.system);
  if (c.fromLandscape) {
    ASSERT_TRUE(turnThePhone());
  }
  ASSERT_TRUE(openScreen(c.screen));
  if (c.expected == OnTurn::KeepsPortrait) {
    // This holds for the landscape start too: opening the screen must have brought the stage
    // upright.
    EXPECT_TRUE(stageIsPortrait()) << "opened upright";
    EXPECT_FALSE(turnThePhone());
    EXPECT_TRUE(stageIsPortrait());
    EXPECT_EQ(GlobalVars::deviceOrientation, "PORTRAIT");
    // Refusing the turn must not close the screen.
    EXPECT_EQ(screen_->stage(), &stage2D());
    return;
  }
  EXPECT_EQ(stageIsPortrait(), !c.fromLandscape);
  // Turned, and turned back: laid out for each shape.
  for (int turn = 0; turn < 2; ++turn) {
    SCOPED_TRACE(turn ? "turned back" : "turned");
    const bool wasPortrait = stageIsPortrait();
    ASSERT_TRUE(turnThePhone());
    pump();
    // Had the stage kept its shape, the layout check below would only measure the old layout
    // again.
    ASSERT_NE(stageIsPortrait(), wasPortrait);
    expectLaidOutForTheStage();
  }
}

// Two systems, two starting positions and seven screens give 28 cases.
std::vector<TurnCase> cases() {
  std::vector<TurnCase> out;
  for (const char* system : {"ANDROID", "IOS"})
    for (bool fromLandscape : {false, true}) {
      for (const char* screen : {"DriveMode", "DashBoard", "PhotoBooth", "StrokePokko"})
        out.push_back({system, screen, fromLandscape, OnTurn::KeepsPortrait});
      for (const char* screen : {"ProductsList", "ProductTemplate", "Share"})
        out.push_back({system, screen, fromLandscape, OnTurn::LaysOut});
    }
  return out;
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreensTurnTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<TurnCase>& info) {
                           // Test names must be unique and free of spaces, so all three varying
                           // fields go in, as in AndroidDriveModeFromLandscape.
                           const TurnCase& c = info.param;
                           return std::string(c.system[0] == 'A' ? "Android" : "Ios") + c.screen +
                                  (c.fromLandscape ? "FromLandscape" : "FromPortrait");
                         });

}  // namespace
