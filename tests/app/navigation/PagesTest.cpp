/*
 * Drives the swipeable menu through simulated touches and checks what its pages do: which request
 * a tap sends and from which target, when a finger's movement still counts as a tap, and which
 * texts, pictures and colours a page shows. A test boots the menu, moves to a page by column and
 * row, touches it, then compares the events recorded on the stage and the menu's position. Request
 * types and their targets are collected in two lists on the fixture, which tests clear themselves
 * when they run several cases. Tests that need a fresh app per case call TearDown and SetUp inside
 * their loop, ending on SetUp so that the framework's own final TearDown has an app to take down.
 */
#include "MenuFixture.h"
#include "controls/Button.h"
#include "events/NavEvents.h"
#include "locale/LocaleManager.h"
#include "vesto/Renderer.h"

namespace {

const std::vector<std::string> kRequests = {
    NavEvents::NavEvent_DRIVEMODE_START,  NavEvents::NavEvent_DASHBOARD_START,   NavEvents::NavEvent_STROKE_POKKO_START,
    NavEvents::NavEvent_PHOTOBOOTH_START, NavEvents::NavEvent_PRODUCTLIST_START, NavEvents::NavEvent_CONFIG_START,
    NavEvents::NavEvent_COPYRIGHT_START,  VideoEvents::VideoEvents_PLAY_STAGE};

// Adds two recorders to the menu fixture: one for requests that reach the stage, one for the stage
// video that would have been played.
class PagesTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    KorvelWendrix::setStageVideoFactory(
        [this](const QString& file, bool, const QString&, const QString&, const QString&, bool skip) {
          playedFile = file;
          playedWithSkip = skip;
          return std::make_shared<vesto::Sprite>();
        });
  }
  void TearDown() override {
    // The factory captures this fixture, so it is removed before the fixture goes away; left in
    // place it would hold a dangling pointer.
    KorvelWendrix::setStageVideoFactory({});
    MenuTest::TearDown();
  }
  // Boots first, then listens on the stage, so a request dispatched by a page is heard there too.
  // Call it again after each SetUp, before touching the menu.
  void bootAndListen(const QString& language = "en_US") {
    bootMenu(language);
    for (const auto& t : kRequests)
      stage2D().addEventListener(t, nullptr, "req" + t, [this](core::Event& e) {
        requests.push_back(e.type());
        requestTargets.push_back(e.target());
      });
  }
  // Stage coordinates, the same space that tap() is given.
  QPointF centreOf(vesto::DisplayObject* o) { return o->getBounds(&stage2D()).center(); }

  std::vector<std::string> requests;
  // Entry i belongs to requests[i]. The pointers do not own their targets, so compare them and do
  // not dereference them after the page may have gone.
  std::vector<core::EventDispatcher*> requestTargets;
  QString playedFile;
  bool playedWithSkip = false;
};

struct TapCase {
  // Column and row of the page, in the order goTo() takes them.
  int c, r;
  const char* sends;  // "" for nothing
};

TEST_F(PagesTest, ATapOnAPageSendsItsRequestAndWelcomePagesSendNothing) {
  const TapCase cases[] = {
      {0, 0, ""},
      {1, 0, "NavEvent_DRIVEMODE_START"},
      {2, 0, "NavEvent_DASHBOARD_START"},
      {3, 0, ""},
      {3, 1, "NavEvent_STROKE_POKKO_START"},
      {3, 2, "NavEvent_PHOTOBOOTH_START"},
      {4, 0, ""},
      {5, 0, "NavEvent_PRODUCTLIST_START"},
      {5, 1, "VideoEvents_PLAY_STAGE"},
      {6, 0, "NavEvent_CONFIG_START"},
  };
  for (const auto& k : cases) {
    // Each page is tapped once on its ground and once on its label, since either one must lead to
    // the same single request.
    for (bool onLabel : {false, true}) {
      SCOPED_TRACE(testing::Message() << "page " << k.c << "," << k.r << (onLabel ? " label" : ""));
      bootAndListen();
      // Without the driving warning, which would cover the fun zone's pages.
      GlobalVars::DEBUG_MODE = k.c == 3;
      goTo(k.c, k.r);
      auto page = std::dynamic_pointer_cast<CategoryPage>(grid->currentPage());
      ASSERT_TRUE(page);
      // The label takes touches exactly on the pages that send something.
      EXPECT_EQ(page->label->touchable(), std::string(k.sends) != "");
      tap(onLabel ? centreOf(page->label.get()) : QPointF(W / 2, H * 0.45));
      if (std::string(k.sends).empty()) {
        EXPECT_TRUE(requests.empty());
      } else {
        // Exactly one: a tap on the label must not be counted again by the page beneath it. The
        // assertion also guards the index 0 below.
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0], k.sends);
        // Requests go on the stage, the video request from the page itself.
        EXPECT_EQ(requestTargets[0], k.c == 5 && k.r == 1 ? static_cast<core::EventDispatcher*>(page.get())
                                                          : static_cast<core::EventDispatcher*>(&stage2D()));
      }
      // A request may have opened a screen, so the next case starts from a fresh app. The lists
      // are members of the same fixture object and survive this, hence the clearing by hand.
      TearDown();
      SetUp();
      requests.clear();
      requestTargets.clear();
      heard.clear();
    }
  }
}

TEST_F(PagesTest, TheVideoPageRequestsTheIntroVideo) {
  bootAndListen();
  goTo(5, 1);
  VideoEvents* seen = nullptr;
  std::shared_ptr<core::Event> copy;
  // The handler gets the event by reference, so a clone is kept for looking at its fields after
  // the dispatch has ended.
  stage2D().addEventListener(VideoEvents::VideoEvents_PLAY_STAGE, nullptr, "copy",
                             [&](core::Event& e) { copy = e.clone(); });
  tap({W / 2, H / 2});
  ASSERT_TRUE(copy);
  seen = dynamic_cast<VideoEvents*>(copy.get());
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->url, "assets/video/introVideo.mp4");
  EXPECT_EQ(seen->vidLocation, "center");
  EXPECT_TRUE(seen->skipButton);
  EXPECT_FALSE(seen->isFromDriveMode);
  // Only the end of the path is compared, which leaves room for a directory in front of it.
  EXPECT_TRUE(playedFile.endsWith("assets/video/introVideo.mp4"));
  EXPECT_TRUE(playedWithSkip);
}

TEST_F(PagesTest, TheInfoButtonWinsOverTheSettingsPage) {
  bootAndListen();
  goTo(6, 0);
  auto page = std::dynamic_pointer_cast<ParamsWS>(grid->currentPage());
  ASSERT_TRUE(page);
  // The info button has no name to look up here; it is found as the page's last child, so a child
  // added after it would break this cast.
  auto info = std::dynamic_pointer_cast<controls::Button>(page->getChildAt(page->numChildren() - 1));
  ASSERT_TRUE(info);
  const QRectF box = info->getBounds(&stage2D());
  EXPECT_NEAR(box.right(), W * 0.98, 0.5);
  EXPECT_NEAR(box.bottom(), H * 0.98, 0.5);
  tap(box.center());
  // Comparing the whole list also proves that the settings page under the button did not send its
  // own CONFIG request.
  ASSERT_EQ(requests, std::vector<std::string>{NavEvents::NavEvent_COPYRIGHT_START});
  EXPECT_EQ(requestTargets[0], static_cast<core::EventDispatcher*>(page.get()));
}

struct WanderCase {
  const char* name;
  // Each step is relative to the one before: {-7, 0} twice leaves the finger 14 px left of its
  // start.
  std::vector<QPointF> steps;  // movements of the finger before it lifts
  bool taps;
  int column, row;  // where the menu ends, starting on the drive zone page (1, 0)
};

TEST_F(PagesTest, AFingerThatWandersWithinTheSlopStillTapsUnlessItTurnedThePage) {
  bootAndListen();
  // No screen class: a request opens nothing and the menu stays.
  for (const char* name : {"DriveMode", "DashBoard"}) ScreenRegistry::remove(name);
  // Reaches 14 px to the left and ends where it began, so the farthest point and the end point
  // differ.
  const std::vector<QPointF> back14 = {{-7, 0}, {-7, 0}, {7, 0}, {7, 0}};
  // Speed matters as well as distance: 12 px in a single step turns the page, while 12 px in four
  // steps of 3 still taps. A flick that finds no page to turn to is not a tap either, and 20 px is
  // too far even when slow.
  const WanderCase cases[] = {
      {"still", {}, true, 1, 0},
      {"1 px and back", {{1, 1}, {-1, -1}}, true, 1, 0},
      {"2 px", {{2, 0}}, true, 1, 0},
      {"5 px diagonally", {{3, 4}}, true, 1, 0},
      {"8 px vertical wiggle", {{0, 4}, {0, -4}}, true, 1, 0},
      {"12 px slow drag", {{-3, 0}, {-3, 0}, {-3, 0}, {-3, 0}}, true, 1, 0},
      {"14 px out and back", back14, true, 1, 0},
      {"14 px vertically in two steps", {{0, 7}, {0, 7}}, true, 1, 0},
      {"12 px flick to the next page", {{-12, 0}}, false, 2, 0},
      {"12 px flick to the previous page", {{12, 0}}, false, 0, 0},
      {"12 px flick against the column's end", {{0, 12}}, false, 1, 0},
      {"20 px slow drag, past the slop", {{-4, 0}, {-4, 0}, {-4, 0}, {-4, 0}, {-4, 0}}, false, 1, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // An earlier case may have turned the page, so each one returns to the drive zone first.
    goTo(1, 0);
    requests.clear();
    drag({W / 2, H / 2}, k.steps);
    // Lets a page turn run on before the position is read.
    frames(12);
    EXPECT_EQ(requests, k.taps ? std::vector<std::string>{NavEvents::NavEvent_DRIVEMODE_START}
                               : std::vector<std::string>{});
    EXPECT_EQ(grid->currentIndexNavX, k.column);
    EXPECT_EQ(grid->currentIndexNavY, k.row);
    EXPECT_EQ(grid->parent(), doc->root()->navContainer.get());
  }
}

TEST_F(PagesTest, ATouchThatStopsASlideIsNeverATap) {
  bootAndListen();
  GlobalVars::DEBUG_MODE = true;  // no driving warning over the fun zone
  // Nearly at the drive zone page: the finger stops the slide on it and lifts there.
  goTo(0, 0);
  // One 30 px step is a flick to column 1; after 8 frames the slide is still under way when the
  // next touch lands.
  drag({W / 2, H / 2}, {{-30, 0}});
  frames(8);
  tap({W / 2, H / 2});
  EXPECT_EQ(grid->currentIndexNavX, 1);
  // The container is shifted left by one stage width per column, so column 1 rests at -W.
  EXPECT_EQ(grid->containerX->x(), -W);  // put on the page at once
  // The same for a slide down to the stroke game, stopped with a small wander.
  goTo(3, 0);
  drag({W / 2, H / 2}, {{0, -30}});
  frames(8);
  drag({W / 2, H / 2}, {{0, 3}});
  frames(12);
  EXPECT_EQ(grid->currentIndexNavY, 1);
  EXPECT_TRUE(requests.empty());
  // Once the slide has ended, a tap counts again.
  tap({W / 2, H / 2});
  // The list holds this one entry, so neither of the two stopping touches left a request behind.
  EXPECT_EQ(requests, std::vector<std::string>{NavEvents::NavEvent_STROKE_POKKO_START});
}

TEST_F(PagesTest, ATapOpensItsScreenAndTheMenuLeaves) {
  registerScreen("DriveMode");
  bootAndListen();
  goTo(1, 0);
  // The finger gets 6 px away and lifts 4 px from its start, within the slop, so this is a tap.
  drag({W / 2, H / 2}, {{-3, 0}, {-3, 0}, {2, 0}});
  EXPECT_EQ(requests, std::vector<std::string>{NavEvents::NavEvent_DRIVEMODE_START});
  EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "[class DriveMode]");
  EXPECT_EQ(grid->parent(), nullptr);  // the menu leaves the scene
}

struct TextCase {
  const char* language;
  int c, r;
  const char* title;
  const char* subtitle;
  // nullptr means the label's text is not checked.
  const char* label;
};

TEST_F(PagesTest, PagesShowTheirOwnTextsInTheLanguageAndTheColumnsColour) {
  const TextCase cases[] = {
      {"en_US", 0, 0, "KORVEL WENDRIX APP", "GET READY TO RIDE!", "SWIPE TO BEGIN!"},
      {"de_DE", 0, 0, "KORVEL WENDRIX APP", "LOS GEHT DIE FAHRT!", "WISCHE UM ZU BEGINNEN!"},
      {"en_US", 3, 1, "FUN ZONE", "STROKE POKKO", "FREE HUG!"},
      {"de_DE", 3, 2, "FUN ZONE", "FOTOAUTOMAT", "KLICKE UM ZU STARTEN"},
      {"en_US", 4, 2, "SAFETY ZONE", "I NEED HELP!", nullptr},
      {"en_US", 6, 0, "SETTINGS", "WANT TO PIMP MY APP?", "TAP TO START!"},
      {"de_DE", 6, 0, "PARAMETER", "EINSTELLUNGEN ANPASSEN?", "KLICKE UM ZU STARTEN"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.language << " " << k.c << "," << k.r);
    bootAndListen(k.language);
    // On the test clock the second text bundle arrives after the first page is made; a page made
    // later reads its texts.
    goTo(k.c == 0 ? 2 : 0, 0);
    goTo(k.c, k.r);
    auto page = std::dynamic_pointer_cast<CategoryPage>(grid->currentPage());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->_title, k.title);
    EXPECT_EQ(page->_subTitle, k.subtitle);
    if (k.label) {
      EXPECT_EQ(page->label->label(), k.label);
    }
    // The colour is looked up by column alone, so pages in different rows of a column share it.
    EXPECT_EQ(page->_color, GlobalVars::NAV_COLOR_ARRAY[k.c]);
    TearDown();
    SetUp();
    heard.clear();
  }
}

TEST_F(PagesTest, TurningThePhoneSwapsTheOrientedPictures) {
  bootAndListen();
  goTo(2, 0);
  auto dash = grid->currentPage();
  EXPECT_TRUE(std::static_pointer_cast<vesto::Sprite>(dash)->getChildByName("dashboardPortrait"));
  goTo(4, 0);
  auto safety = std::static_pointer_cast<SafetyZoneWS>(grid->currentPage());
  // The orientation is set before the resize, because the page in view is renewed during the turn
  // and picks its pictures by it.
  GlobalVars::deviceOrientation = "LANDSCAPE";
  stage2D().resize(1136, 640);
  goTo(2, 0);
  auto dashPage = std::static_pointer_cast<DriveModeInstruWS>(grid->currentPage());
  EXPECT_TRUE(dashPage->getChildByName("dashboardLandscape"));
  EXPECT_FALSE(dashPage->getChildByName("dashboardPortrait"));
  // The swapped picture must not end up after the label, which stays the last child.
  EXPECT_EQ(dashPage->getChildAt(dashPage->numChildren() - 1), dashPage->label);
  goTo(4, 0);
  safety = std::static_pointer_cast<SafetyZoneWS>(grid->currentPage());
  // The name has to match the child's name letter for letter, unusual spelling included.
  auto bg = safety->getChildByName("saeftyWSbackgroundLandscape");
  auto lamp = safety->getChildByName("safetyLampLandscape");
  ASSERT_TRUE(bg);
  ASSERT_TRUE(lamp);
  EXPECT_FALSE(safety->getChildByName("saeftyWSbackgroundPortrait"));
  EXPECT_FALSE(safety->getChildByName("safetyLampPortrait"));
  EXPECT_EQ(safety->getChildIndex(bg.get()), 0);
  EXPECT_LT(safety->getChildIndex(bg.get()), safety->getChildIndex(safety->header.get()));
  // The lamp sits directly before the label, not merely somewhere below it.
  EXPECT_EQ(safety->getChildIndex(lamp.get()) + 1, safety->getChildIndex(safety->label.get()));
  // The page is laid out for the landscape stage: the ground covers it.
  EXPECT_NEAR(bg->getBounds(safety.get()).width(), 1136, 0.5);
  GlobalVars::deviceOrientation = "PORTRAIT";
  stage2D().resize(640, 1136);
  // The turn renews the page in view; the new one shows the portrait pictures.
  ASSERT_NE(grid->currentPage(), safety);
  safety = std::static_pointer_cast<SafetyZoneWS>(grid->currentPage());
  EXPECT_TRUE(safety->getChildByName("safetyLampPortrait"));
  EXPECT_EQ(safety->getChildIndex(safety->getChildByName("saeftyWSbackgroundPortrait").get()), 0);
}

// The header frame's top-right corner, on pages with a page to their right in another colour:
// the corner is drawn in the page's own colour, and nothing of the next page reaches into it.
struct CornerCase {
  int c;
  // Colours as 0xRRGGBB, without alpha.
  unsigned own, next;
};

TEST_F(PagesTest, TheHeaderFramesTopRightCornerShowsOnlyThePagesOwnColour) {
  bootAndListen();
  for (const CornerCase& k :
       {CornerCase{0, 0xBB1B23, 0x58A4DE}, CornerCase{2, 0x58A4DE, 0xEDC71A}, CornerCase{5, 0xE0E0E0, 0x4D4D4D}}) {
    SCOPED_TRACE(testing::Message() << "column " << k.c);
    goTo(k.c, 0);
    auto page = std::static_pointer_cast<BasicView>(grid->currentPage());
    ASSERT_TRUE(page->header);
    // Rounded up, so that a row the header only partly covers is not taken for its first one:
    // 100.3 gives 101.
    const int top = static_cast<int>(std::ceil(page->header->getBounds(&stage2D()).top()));
    QImage frame;
    vesto::Renderer::render(stage2D(), frame, QSize(640, 1136));
    // Looks at a 10 x 10 block at the right edge, from two rows above the header's top to seven
    // below it.
    for (int y = top - 2; y < top + 8; ++y)
      for (int x = 630; x < 640; ++x) {
        SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
        const unsigned rgb = frame.pixel(x, y) & 0xFFFFFF;
        EXPECT_NE(rgb, k.next);
        // Only the 4 x 4 pixels in the very corner must have the page's own colour; the rest of
        // the block may show anything but the next page's.
        if (y >= top && y < top + 4 && x >= 636) {
          EXPECT_EQ(rgb, k.own);
        }
      }
  }
}

}  // namespace
