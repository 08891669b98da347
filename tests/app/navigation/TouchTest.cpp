/*
 * Plays finger movements on the booted menu and checks how they move the row of columns
 * (containerX) and the current column's pages (containerY). A touch first locks an axis, then
 * moves that container, and on release starts a slide to a page, which only advances when frames
 * is called. The lock is static state in NavTouch, so it has to be reset when the menu returns
 * from a screen.
 */
#include <numbers>

#include "MenuFixture.h"

namespace {

struct LockCase {
  const char* name;
  std::vector<QPointF> steps;
  QString axis;      // locked axis after the steps
  QPointF rowMoved;  // containerX displacement
  QPointF colMoved;  // containerY displacement
};

// The one pixel limit also holds for each step along the locked axis. In "mostly vertical" the
// first step locks y and moves -5; the second brings only -1 on y, so the column stays at -5 and
// the 7 px sideways are ignored. On a tie y wins.
TEST_F(MenuTest, FirstMovementOverOnePixelLocksTheAxis) {
  bootMenu();
  goTo(4, 2);  // pages above, below and left, and no tap in the middle
  const LockCase cases[] = {
      {"tie locks y", {{3, 3}}, "y", {0, 0}, {0, 3}},
      {"mostly horizontal", {{5, 2}, {4, 6}}, "x", {9, 0}, {0, 0}},
      {"mostly vertical", {{2, -5}, {7, -1}}, "y", {0, 0}, {0, -5}},
      {"one pixel locks nothing, the next larger step does", {{1, 1}, {-1, 0.5}, {-4, 2}}, "x", {-4, 0}, {0, 0}},
      {"slow drag of small steps never moves", {{1, 0}, {1, 1}, {0.9, -1}, {1, 0}}, "", {0, 0}, {0, 0}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    const QPointF rowAt(grid->containerX->x(), grid->containerX->y());
    const QPointF colAt(grid->containerY->x(), grid->containerY->y());
    // The finger stays down so that the displacement can be read before the release slides the
    // containers back.
    drag({W / 2, H / 2}, k.steps, false);
    EXPECT_EQ(NavTouch::swipeAction, k.axis);
    EXPECT_EQ(QPointF(grid->containerX->x(), grid->containerX->y()) - rowAt, k.rowMoved);
    EXPECT_EQ(QPointF(grid->containerY->x(), grid->containerY->y()) - colAt, k.colMoved);
    touch(vesto::TouchPhase::Ended, lastPoint);
    frames(12);
    EXPECT_EQ(grid->currentIndexNavX, 4);
    EXPECT_EQ(grid->currentIndexNavY, 2);
  }
}

struct ReleaseCase {
  const char* name;
  std::vector<QPointF> steps;
  int column;  // after the slide, starting on column 2
};

// The last step decides first: from 10 px on, its direction picks the neighbour, even if the row
// is nearer to another page. Otherwise the nearest page wins, and an exact half goes to the lower
// column. With a width of 640, 40 steps of 8 px make 320: to the right the row stands at 1.5 pages
// and ends on 1, to the left at 2.5 and ends on 2.
TEST_F(MenuTest, ReleaseFlicksOnTheLastStepOrSnapsToTheNearestPage) {
  bootMenu();
  // A short drag is a tap on the page: without screen classes it opens nothing.
  for (const char* name : {"DriveMode", "DashBoard"}) ScreenRegistry::remove(name);
  const ReleaseCase cases[] = {
      {"last step of 10 px flicks", {{-10, 0}}, 3},
      {"last step of 9.9 px snaps back", {{-9.9, 0}}, 2},
      {"flick to the right", {{12, 0}}, 1},
      {"most of a page left, then a step right, goes to the previous page", {{-200, 0}, {-200, 0}, {15, 0}}, 1},
      {"past half a page slowly snaps to the next", {{-200, 0}, {-130, 0}, {-5, 0}}, 3},
      {"exactly half a page to the right ends on the previous page", std::vector<QPointF>(40, {8, 0}), 1},
      {"exactly half a page to the left stays", std::vector<QPointF>(40, {-8, 0}), 2},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    goTo(2, 0);
    drag({W / 2, H / 2}, k.steps);
    frames(12);
    EXPECT_EQ(grid->currentIndexNavX, k.column);
    EXPECT_NEAR(grid->containerX->x(), -k.column * W, 0.01);
    expectFiveLiveCells();
  }
}

TEST_F(MenuTest, ScrollSlidesWithSineEaseOutOverTenFrames) {
  bootMenu();
  heard.clear();
  drag({W / 2, H / 2}, {{-20, 0}});
  EXPECT_EQ(grid->currentIndexNavX, 1);  // the index is set when the slide starts
  ASSERT_EQ(heard.size(), 1u);
  // The slide starts where the finger left the row, not at the page's edge. After 4 frames the
  // ease is sin(36°), about 0.588, so x is near -384.
  const double start = -20, end = -W;
  frames(4);
  EXPECT_NEAR(grid->containerX->x(), start + (end - start) * std::sin(0.4 * std::numbers::pi / 2), 0.01);
  frames(6);
  EXPECT_DOUBLE_EQ(grid->containerX->x(), end);
}

TEST_F(MenuTest, FlickAtAnEdgeSlidesBackWithoutAnEvent) {
  bootMenu();
  heard.clear();
  drag({W / 2, H / 2}, {{40, 0}});
  frames(5);
  EXPECT_GT(grid->containerX->x(), 1);  // still on its way back
  frames(5);
  EXPECT_EQ(grid->containerX->x(), 0);
  goTo(6, 0);
  heard.clear();
  // Column 6 is the last one and has a single row, so none of these three directions leads to a
  // page.
  flickX(-1);
  flickY(-1);
  flickY(1);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(grid->currentIndexNavX, 6);
}

TEST_F(MenuTest, TouchDuringASlideStopsItAndALiftPutsTheRowOnTheNearestPage) {
  bootMenu();
  goTo(2, 0);
  heard.clear();
  drag({W / 2, H / 2}, {{-30, 0}});  // slide to column 3 begins
  frames(1);
  ASSERT_GT(grid->containerX->x(), -2.5 * W);  // still nearer column 2
  tap({W / 2, H / 2});
  EXPECT_EQ(grid->currentIndexNavX, 2);
  EXPECT_EQ(grid->containerX->x(), -2 * W);  // at once, no slide
  // The first event came when the slide to column 3 began, the second when the lift took the index
  // back to 2.
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[1].x, 2);
  expectFiveLiveCells();
}

TEST_F(MenuTest, ADragAfterStoppingASlideKeepsTheSlidesAxis) {
  bootMenu();
  goTo(3, 0);
  drag({W / 2, H / 2}, {{-30, 0}});  // slide to column 4
  frames(2);
  const double x = grid->containerX->x();
  const double y = grid->containerY->y();
  // Both steps are mainly vertical and would lock y on a resting menu. The stopped slide's x stays
  // locked, so only the 3 and the -2 count.
  drag({W / 2, H / 2}, {{3, -40}, {-2, -40}}, false);
  EXPECT_EQ(NavTouch::swipeAction, "x");
  EXPECT_DOUBLE_EQ(grid->containerX->x(), x + 3 + (-2));
  EXPECT_EQ(grid->containerY->y(), y);
  touch(vesto::TouchPhase::Ended, lastPoint);
  frames(12);
  expectFiveLiveCells();
}

TEST_F(MenuTest, VerticalFlickFromTheFunZoneSlidesTheColumn) {
  bootMenu();
  goTo(3, 0);
  heard.clear();
  drag({W / 2, H / 2}, {{0, -25}});
  // Checked before any frame runs: the new page must already hang in the column's container, or it
  // would not move with the slide.
  EXPECT_EQ(grid->currentPage()->parent(), grid->containerY.get());
  frames(12);
  EXPECT_EQ(grid->currentIndexNavY, 1);
  EXPECT_DOUBLE_EQ(grid->containerY->y(), -H);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].type, NavEvents::NavEvent_MOVE_ON_Y);
  EXPECT_EQ(heard[0].colour, 0xEDC71Au);
  expectFiveLiveCells();
}

TEST_F(MenuTest, MenuTouchesStopWhileAScreenIsOpenAndResetOnReturn) {
  registerScreen("ConfigComponent");
  bootMenu();
  goTo(6, 0);
  tap({W / 2, H / 2});
  ASSERT_EQ(GlobalVars::CURRENT_SCREEN, "[class ConfigComponent]");
  EXPECT_EQ(grid->parent(), nullptr);
  const double x = grid->containerX->x();
  // With the menu off the scene, this drag must not reach the row, though it would be a flick
  // otherwise.
  drag({W / 2, H / 2}, {{40, 0}});
  EXPECT_EQ(grid->containerX->x(), x);
  NavEvents stop(NavEvents::NavEvent_CONFIG_STOP);
  stage2D().dispatchEvent(stop);
  pump();
  EXPECT_EQ(grid->parent(), doc->root()->navContainer.get());
  EXPECT_EQ(NavTouch::swipeAction, "");
  // After the return this flag is expected to be true while the axis is empty; the flick below
  // then shows that touches move the menu again.
  EXPECT_TRUE(NavTouch::touchBegan);
  flickX(1);
  EXPECT_EQ(grid->currentIndexNavX, 5);
}

}  // namespace
