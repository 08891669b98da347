#include "MenuFixture.h"
#include "core/Loop.h"
#include "vesto/AssetManager.h"

namespace {

using vesto::TouchPhase;

TEST_F(MenuTest, InstalledTreeIsPlacedByOrderNotFileOrder) {
  bootMenu();
  // Both limits are counts, not last indices: seven columns, and one row in the column now shown.
  EXPECT_EQ(grid->maxX, 7);
  EXPECT_EQ(grid->maxY, 1);
  // Outer index is the column, inner index the row, so each inner length is also that category's
  // page count.
  const std::vector<std::vector<QString>> expected = {
      {"SwipeScreen"},
      {"DriveModeWS"},
      {"DriveModeInstruWS"},
      {"FunZoneWS", "FunZoneStrokePokko", "FunZonePhotoBooth"},
      {"SafetyZoneWS", "SafetyZoneServices", "SafetyZoneKorvelCare", "SafetyZoneKorvelAccident"},
      {"ProductsRecoWS", "ProductsVideoWS"},
      {"ParamsWS"}};
  ASSERT_EQ(grid->navMediaArray.size(), expected.size());
  for (int c = 0; c < 7; ++c)
    for (int r = 0; r < static_cast<int>(expected[c].size()); ++r) {
      EXPECT_EQ(classAt(c, r), expected[c][r]) << c << "," << r;
      // A name in the tree without a registered class would only give a blank page, so each one is
      // looked up.
      EXPECT_TRUE(NavPageRegistry::has(grid->pageName(c, r))) << grid->pageName(c, r).toStdString();
    }
  EXPECT_EQ(GlobalVars::NAV_COLOR_ARRAY,
            (std::vector<unsigned>{0xBB1B23, 0x58A4DE, 0x58A4DE, 0xEDC71A, 0xBB1B23, 0xE0E0E0, 0x4D4D4D}));
  EXPECT_EQ(grid->pageName(0, 0), NavPageRegistry::packagePrefix() + ".navigation.pages.start.SwipeScreen");
  // The columns above hold 1 + 1 + 1 + 3 + 4 + 2 + 1 = 13 pages, so the registry has no page that
  // the tree does not place.
  EXPECT_EQ(NavPageRegistry::names().size(), 13);
}

TEST_F(MenuTest, StartsOnTheStartPageWithBlankCellsAroundIt) {
  bootMenu();
  EXPECT_EQ(grid->currentIndexNavX, 0);
  EXPECT_EQ(grid->currentIndexNavY, 0);
  expectFiveLiveCells();
  EXPECT_TRUE(dynamic_cast<BlankPage*>(grid->cell(-1, 0).get()));
  EXPECT_EQ(grid->cell(1, 0)->parent(), grid->containerX.get());
  // The grid is shown at three stage sizes, centred: the start page fills the screen.
  const auto page = grid->currentPage();
  EXPECT_EQ(page->localToGlobal({0, 0}), QPointF(0, 0));
  EXPECT_EQ(page->localToGlobal({W, H}), QPointF(W, H));
  EXPECT_EQ(grid->getChildIndex(grid->containerY.get()), 0);  // the column container is drawn below
}

// A move and its start cell, then the cell and row limit wanted. Here dx and dy follow the
// indices, so +1 means right or down, the reverse of a flick step. Only vertical moves set the
// limit: (0, 1) from (4, 2) gives (4, 3) and a limit of 4.
struct NeighbourCase {
  int dx, dy, c, r;
  int wantC, wantR, wantMaxY;  // wantMaxY -1: unchanged
};

TEST_F(MenuTest, NeighbourRuleStopsAtTheGridsEdgesAndColumnHeights) {
  bootMenu();
  const NeighbourCase cases[] = {
      {-1, 0, 0, 0, 0, 0, -1},                          // left of the first column
      {1, 0, 6, 0, 6, 0, -1},                           // right of the last
      {1, 0, 3, 2, 4, 0, -1},                           // sideways always lands on row 0
      {-1, 0, 4, 3, 3, 0, -1}, {0, -1, 3, 0, 3, 0, 3},  // above the first row
      {0, 1, 3, 2, 3, 2, 3},                            // below the fun zone's last row
      {0, 1, 4, 2, 4, 3, 4},                            // the safety zone is one row deeper
      {0, 1, 1, 0, 1, 0, 1},                            // a one-page category
      {0, 0, 5, 1, 5, 1, -1},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.dx << "," << k.dy << " from " << k.c << "," << k.r);
    // A value the rule does not produce, so a limit left alone can be told from one set again to
    // the same number.
    grid->maxY = -7;
    EXPECT_EQ(grid->pageThresholdManager(k.dx, k.dy, QPoint(k.c, k.r)), QPoint(k.wantC, k.wantR));
    EXPECT_EQ(grid->maxY, k.wantMaxY == -1 ? -7 : k.wantMaxY);
  }
}

TEST_F(MenuTest, EveryPositionKeepsExactlyItsFiveLiveCells) {
  bootMenu();
  for (int c = 0; c < 7; ++c) {
    goTo(c, 0);
    for (int r = 0; r < grid->branchCount(c); ++r) {
      SCOPED_TRACE(testing::Message() << "at " << c << "," << r);
      // The helper climbs to row 0 and flicks down again, so each row is reached through all the
      // rows above it.
      goTo(c, r);
      ASSERT_EQ(grid->currentIndexNavX, c);
      ASSERT_EQ(grid->currentIndexNavY, r);
      expectFiveLiveCells();
      // From any row the side pages are row 0 of the neighbouring categories.
      if (c == 4) {
        EXPECT_TRUE(dynamic_cast<FunZoneWS*>(grid->cell(3, 0).get()));
        EXPECT_TRUE(dynamic_cast<ProductsRecoWS*>(grid->cell(5, 0).get()));
      }
    }
  }
  // The walk ends on the settings column, which has a single page.
  EXPECT_EQ(grid->maxY, 1);
}

TEST_F(MenuTest, LeavingABranchPageSendsTheColumnBeforeTheRowAndComesBackAtRowZero) {
  bootMenu();
  goTo(3, 2);
  // Drops the events of the way here, leaving just those of the flick.
  heard.clear();
  flickX(-1);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].type, NavEvents::NavEvent_MOVE_ON_X);
  EXPECT_EQ(heard[0].x, 4);
  // The column event still carries the old row 2, although its row limit is already the 4 of the
  // new column. The row event that follows brings the row to 0, so a listener must handle both in
  // this order.
  EXPECT_EQ(heard[0].y, 2);
  EXPECT_EQ(heard[0].maxY, 4);
  EXPECT_EQ(heard[0].colour, 0xBB1B23u);
  EXPECT_EQ(heard[1].type, NavEvents::NavEvent_MOVE_ON_Y);
  EXPECT_EQ(heard[1].y, 0);
  expectFiveLiveCells();
  flickX(1);
  EXPECT_EQ(grid->currentIndexNavX, 3);
  // The row left earlier is not remembered: coming back lands on row 0, not row 2.
  EXPECT_EQ(grid->currentIndexNavY, 0);
  EXPECT_TRUE(dynamic_cast<FunZoneWS*>(grid->currentPage().get()));
}

TEST_F(MenuTest, ASnapAcrossSeveralPagesLeavesTheRightCells) {
  bootMenu();
  flickX(-1);
  flickX(-1);  // on column 2
  heard.clear();
  // Start a slide to column 3, stop it at once and drag the row two more pages to the left.
  drag({W / 2, H / 2}, {{-30, 0}});
  frames(2);
  // With a 640 px stage this is 176 steps of 8 px, or 1408 px, which is 2.2 pages.
  std::vector<QPointF> steps(int(2.2 * W / 8), QPointF(-8, 0));
  drag({W / 2, H / 2}, steps);
  frames(12);
  EXPECT_EQ(grid->currentIndexNavX, 5);
  expectFiveLiveCells();
  EXPECT_TRUE(dynamic_cast<ProductsRecoWS*>(grid->currentPage().get()));
  // Column c is in view when the container stands at -c stage widths.
  EXPECT_NEAR(grid->containerX->x(), -5 * W, 0.01);
  // One event per index set, in the one-step order.
  ASSERT_EQ(heardOf(NavEvents::NavEvent_MOVE_ON_X).size(), 2u);
  EXPECT_EQ(heardOf(NavEvents::NavEvent_MOVE_ON_X).back().x, 5);
  EXPECT_EQ(heardOf(NavEvents::NavEvent_MOVE_ON_X).back().maxY, 2);
}

TEST_F(MenuTest, AJumpDownSeveralRowsAndBackKeepsTheCells) {
  bootMenu();
  goTo(4, 0);
  // A negative step goes down to higher rows. This scroll is given frames to run before the index
  // is read.
  grid->makeScroll(-3, "y", 10);
  frames(12);
  EXPECT_EQ(grid->currentIndexNavY, 3);
  expectFiveLiveCells();
  // Nine rows up from row 3 stops at row 0, and with a last argument of 0 the new index is there
  // without running a frame.
  grid->makeScroll(9, "y", 0);
  EXPECT_EQ(grid->currentIndexNavY, 0);
  expectFiveLiveCells();
}

TEST_F(MenuTest, ResizePassRenewsCategoryPagesAndOnlyResizesBlankOnes) {
  bootMenu();
  goTo(3, 1);
  // This copy keeps the old pages alive after the grid drops them, so they can still be compared
  // and asked whether they were disposed.
  const auto before = grid->liveCells();
  stage2D().resize(1136, 640);
  doc->root()->forceResize4Android = true;  // the forced pass that follows a screen close
  SizeUI_Vesto::getInstance().UpdateSize();
  // The flag is raised for this one pass only, so later resizes take the usual path.
  doc->root()->forceResize4Android = false;
  const auto after = grid->liveCells();
  ASSERT_EQ(after.size(), 5u);
  for (const auto& [key, old] : before) {
    SCOPED_TRACE(testing::Message() << key.first << "," << key.second);
    if (dynamic_cast<BlankPage*>(old.get())) {
      EXPECT_EQ(after.at(key), old);
      EXPECT_NEAR(old->getBounds(old.get()).width(), 1136, 0.01);
    } else {
      EXPECT_NE(after.at(key), old);
      EXPECT_TRUE(old->isDisposed());
    }
  }
  EXPECT_EQ(grid->pictureWidth, 1136);
  expectFiveLiveCells();
  // The page is on row 1, yet after the pass it must hang in the row container. The shared cell
  // check does not look at the current page's container.
  EXPECT_EQ(grid->currentPage()->parent(), grid->containerX.get());
}

// Turning the phone on the menu, on Android, right after the start and once a screen has closed.
// The page in view, (5, 0), is reached from the right, so that its left neighbour lies above it.
struct TurnCase {
  const char* name;
  bool afterClose;
  int turns;
  double tapX;  // where the page in view is tapped, as a share of the stage width
};

void PrintTo(const TurnCase& k, std::ostream* os) { *os << k.name; }

class MenuTurnTest : public MenuTest, public testing::WithParamInterface<TurnCase> {};

TEST_P(MenuTurnTest, RebuildsEveryLivePageAtTheNewStageSizeAndTapsOpenThePageInView) {
  registerScreen("ConfigComponent");
  registerScreen("ProductsList");
  bootMenu();
  ASSERT_EQ(GlobalVars::OS, "ANDROID");
  goTo(6, 0);
  if (GetParam().afterClose) {
    tap({W / 2, H / 2});
    ASSERT_EQ(GlobalVars::CURRENT_SCREEN, "[class ConfigComponent]");
    NavEvents stop(NavEvents::NavEvent_CONFIG_STOP);
    stage2D().dispatchEvent(stop);
    pump();
  }
  flickX(1);
  ASSERT_EQ(grid->currentIndexNavX, 5);
  for (int i = 0; i < GetParam().turns; ++i) {
    ASSERT_TRUE(
        native->deviceTurned(i % 2 == 0 ? native::StageOrientation::RotatedRight : native::StageOrientation::Default));
    pump();
  }
  const double w = stage2D().stageWidth(), h = stage2D().stageHeight();
  EXPECT_EQ(GlobalVars::deviceOrientation, GetParam().turns % 2 ? "LANDSCAPE" : "PORTRAIT");
  EXPECT_EQ(grid->pictureWidth, w);
  EXPECT_EQ(grid->pictureHeight, h);
  expectFiveLiveCells();
  const int c = grid->currentIndexNavX, r = grid->currentIndexNavY;
  const auto current = grid->currentPage();
  // A shape's bounds count half its line width on every side, the header frame's too.
  const double slack = std::static_pointer_cast<BasicView>(current)->header->thickness / 2 + 0.5;
  for (const auto& [key, page] : grid->liveCells()) {
    SCOPED_TRACE(testing::Message() << "cell " << key.first << "," << key.second);
    // One stage in size, unscaled on the screen, one stage away from the screen per cell.
    const QRectF own = page->getBounds(page.get());
    EXPECT_NEAR(own.left(), 0, slack);
    EXPECT_NEAR(own.top(), 0, slack);
    EXPECT_NEAR(own.right(), w, slack);
    EXPECT_NEAR(own.bottom(), h, slack);
    const QPointF topLeft = page->localToGlobal({0, 0}), bottomRight = page->localToGlobal({w, h});
    EXPECT_NEAR(topLeft.x(), w * (key.first - c), 1e-6);
    EXPECT_NEAR(topLeft.y(), key.first == c ? h * (key.second - r) : 0, 1e-6);
    EXPECT_NEAR(bottomRight.x() - topLeft.x(), w, 1e-6);
    EXPECT_NEAR(bottomRight.y() - topLeft.y(), h, 1e-6);
  }
  // Nothing of a neighbour lies over the page in view: every point of the screen hits it.
  for (double fx : {0.02, 0.25, 0.5, 0.75, 0.98})
    for (double fy : {0.02, 0.5, 0.98}) {
      const vesto::DisplayObject* hit = stage2D().hitTest({fx * w, fy * h});
      while (hit && hit != current.get()) hit = hit->parent();
      EXPECT_EQ(hit, current.get()) << "at " << fx << "," << fy;
    }
  tap({GetParam().tapX * w, h / 2});
  EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "[class ProductsList]");
}

INSTANTIATE_TEST_SUITE_P(Android, MenuTurnTest,
                         testing::Values(TurnCase{"AfterTheStart", false, 1, 0.1},
                                         TurnCase{"AfterAClose", true, 1, 0.45},
                                         TurnCase{"AndBackAfterAClose", true, 2, 0.1}),
                         [](const auto& info) { return std::string(info.param.name); });

// On Android a tap in landscape on a page whose screen needs portrait only turns the phone
// upright: the turn renews the pages, the tapped one included, while its tap is still being
// handled. The next tap, on the renewed page, opens the screen.
TEST_F(MenuTest, OnAndroidATapThatAsksForPortraitRenewsThePagesAndTheNextTapOpens) {
  registerScreen("DriveMode");
  bootMenu();
  goTo(1, 0);
  ASSERT_TRUE(native->deviceTurned(native::StageOrientation::RotatedRight));
  pump();
  const auto tapped = grid->currentPage();
  tap({W / 4, H / 4});
  EXPECT_EQ(GlobalVars::deviceOrientation, "PORTRAIT");
  EXPECT_EQ(manager().getObjClass("DriveMode"), nullptr);
  EXPECT_TRUE(tapped->isDisposed());
  EXPECT_EQ(grid->pictureWidth, stage2D().stageWidth());
  EXPECT_EQ(grid->pictureHeight, stage2D().stageHeight());
  expectFiveLiveCells();
  pump();
  tap({W / 4, H / 4});
  EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "[class DriveMode]");
}

// One arrival at row 1 of the fun zone: the row it starts from, the flick step (-1 goes down, +1
// up), the debug switch and whether the warning is expected.
struct WarningCase {
  const char* name;
  int fromRow;
  int step;
  bool debug;
  bool shown;
};

TEST_F(MenuTest, NoDrivingShowsOnlyWhenArrivingAtTheStrokePageFromAbove) {
  const WarningCase cases[] = {
      {"down from the welcome page", 0, -1, false, true},
      {"up from the photo booth", 2, 1, false, false},
      {"down, debug build", 0, -1, true, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    bootMenu();
    // Going to row 2 passes the stroke page from above, which raises the warning by itself. The
    // popup listener is therefore added only after this walk.
    goTo(3, k.fromRow);
    GlobalVars::DEBUG_MODE = k.debug;
    std::vector<QString> popups;
    stage2D().addEventListener(NavEvents::NavEvent_POPUP_START, nullptr, "popup",
                               [&](core::Event& e) { popups.push_back(static_cast<NavEvents&>(e).popupText); });
    flickY(k.step);
    EXPECT_EQ(grid->currentIndexNavY, 1);
    ASSERT_EQ(popups.size(), k.shown ? 1u : 0u);
    if (k.shown) {
      EXPECT_EQ(popups[0], "Do not use during driving");
    }
    // Each case needs a newly booted app, so the fixture is taken down and set up by hand. The
    // last set-up is matched by the test framework's own tear-down.
    TearDown();
    SetUp();
    heard.clear();
  }
}

// A grid alone on a bare stage, reading a tree from a test folder.
class BareGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock = std::make_shared<core::ManualClock>();
    core::Clock::install(clock);
    GlobalVars::reset();
    SizeUI_Vesto::resetInstance();
    stage = std::make_shared<vesto::Stage>(320, 480);
    // The size helper gets its stage before any grid is built on it.
    SizeUI_Vesto::getInstance().defineSizeUI(stage);
  }
  void TearDown() override {
    stage.reset();
    GlobalVars::reset();
    SizeUI_Vesto::resetInstance();
    // Waiting work runs before the clock is removed, so it still sees the test clock.
    core::Loop::runPending();
    core::Clock::install(nullptr);
  }
  // Writes the tree as a file and loads it through the asset manager, as the grid reads it from
  // there. Must be called before the grid is created. A failed check in here leaves only this
  // helper, not the calling test.
  void loadTree(const QString& xml) {
    QFile f(QDir(dir.path()).filePath("nav.xml"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(xml.toUtf8());
    f.close();
    GlobalVars::ASSETS_MANAGER_NAVIGATION = std::make_shared<vesto::AssetManager>();
    GlobalVars::ASSETS_MANAGER_NAVIGATION->enqueueFolder(dir.path());
    bool done = false;
    GlobalVars::ASSETS_MANAGER_NAVIGATION->loadQueue([&](double r) { done = r >= 1; });
    // Loading finishes on later loop turns, so the loop is run until the reported ratio reaches 1.
    ASSERT_TRUE(loopdrain::until([&] { return done; }));
  }
  static QString branch(int order, const QString& name) {
    return QString("<branch><order>%1</order><name>%2</name></branch>").arg(order).arg(name);
  }
  static QString category(int order, const QString& colour, const QString& branches) {
    // The order fills %1 first, then colour and branches go in together, so a percent sign with a
    // digit inside the colour would not be taken for a placeholder.
    return QString(
               "<headCategory><name>n</name><order>%1</order><colorCategory>%2</colorCategory>"
               "<branches>%3</branches></headCategory>")
        .arg(order)
        .arg(colour, branches);
  }

  std::shared_ptr<core::ManualClock> clock;
  std::shared_ptr<vesto::Stage> stage;
  QTemporaryDir dir;
};

TEST_F(BareGridTest, CategoriesAndBranchesLandByOrderAndUnknownClassesStayBlank) {
  const QString swipe = NavPageRegistry::qualifiedName("start", "SwipeScreen");
  const QString params = NavPageRegistry::qualifiedName("Params", "ParamsWS");
  // Both levels are written in reverse: category 1 stands before category 0, and branch 1 before
  // branch 0. Reading by position in the file would swap them.
  loadTree("<collection>" + category(1, "0x00FF00", branch(1, params) + branch(0, "com.example.Missing")) +
           category(0, "0x123456", branch(0, swipe)) + "</collection>");
  auto grid = std::make_shared<NavigationManager>();
  stage->addChild(grid);
  EXPECT_EQ(grid->maxX, 2);
  EXPECT_EQ(GlobalVars::NAV_COLOR_ARRAY, (std::vector<unsigned>{0x123456, 0x00FF00}));
  EXPECT_EQ(grid->pageName(1, 1), params);
  EXPECT_TRUE(dynamic_cast<SwipeScreen*>(grid->currentPage().get()));
  // The unknown class on the right gives a blank page, and moving onto it works.
  EXPECT_TRUE(dynamic_cast<BlankPage*>(grid->cell(1, 0).get()));
  grid->forceScrollX(-1);
  EXPECT_EQ(grid->currentIndexNavX, 1);
  EXPECT_TRUE(dynamic_cast<BlankPage*>(grid->currentPage().get()));
  // The page below a blank one is still built, and it gets the colour of its category.
  auto below = std::dynamic_pointer_cast<ParamsWS>(grid->cell(1, 1));
  ASSERT_TRUE(below);
  EXPECT_EQ(below->_color, 0x00FF00u);
  // A resize must also manage when the current page is a blank one.
  grid->onResize();
  EXPECT_EQ(grid->liveCells().size(), 5u);
}

}  // namespace
