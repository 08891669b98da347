#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../shell/ShellFixture.h"
#include "BasicView.h"
#include "ColorHeader.h"
#include "events/NavEvents.h"
#include "events/VideoEvents.h"
#include "navigation/ArrowControl.h"
#include "navigation/BlankPage.h"
#include "navigation/NavPageRegistry.h"
#include "navigation/NavTouch.h"
#include "navigation/NavigationManager.h"
#include "navigation/PageControl.h"
#include "navigation/pages/Params/ParamsWS.h"
#include "navigation/pages/driveZoneInstrument/DriveModeInstruWS.h"
#include "navigation/pages/driveZonePokko/DriveModeWS.h"
#include "navigation/pages/funZone/FunZonePhotoBooth.h"
#include "navigation/pages/funZone/FunZoneStrokePokko.h"
#include "navigation/pages/funZone/FunZoneWS.h"
#include "navigation/pages/productsReco/ProductsRecoWS.h"
#include "navigation/pages/productsReco/ProductsVideoWS.h"
#include "navigation/pages/safetyZone/SafetyZoneKorvelAccident.h"
#include "navigation/pages/safetyZone/SafetyZoneKorvelCare.h"
#include "navigation/pages/safetyZone/SafetyZoneServices.h"
#include "navigation/pages/safetyZone/SafetyZoneWS.h"
#include "navigation/pages/start/SwipeScreen.h"
#include "vesto/Stage.h"

// One NavEvents as heard on the stage.
struct HeardNav {
  std::string type;
  int x, y, maxY;
  unsigned colour;
};

// A named box on the 2D stage, for the layout checks.
struct LayoutPart {
  std::string name;
  QRectF box;
};

// The whole app booted to its menu (settings file of this version, no first-run screens), with
// touches fed through the 2D stage on the test clock.
class MenuTest : public ShellTest {
 protected:
  QRectF box(const vesto::DisplayObject* o) { return o->getBounds(&stage2D()); }

  // The layers the menu draws above its pages: the arrows that show and the two rows of dots
  // when they show.
  std::vector<LayoutPart> menuLayers() {
    std::vector<LayoutPart> out;
    const MainVesto& root = *doc->root();
    const ArrowControl& arrows = *root.arrowControl;
    const std::pair<const char*, vesto::Image*> each[] = {{"left arrow", arrows.arrowL.get()},
                                                          {"right arrow", arrows.arrowR.get()},
                                                          {"up arrow", arrows.arrowU.get()},
                                                          {"down arrow", arrows.arrowD.get()}};
    for (const auto& [name, arrow] : each)
      if (arrow && arrow->visible() && arrow->stage()) out.push_back({name, box(arrow)});
    for (const auto* dots : {root.pageControlX.get(), root.pageControlY.get()})
      if (dots && dots->holder && dots->holder->visible())
        out.push_back({dots == root.pageControlX.get() ? "category dots" : "page dots", box(dots->holder.get())});
    return out;
  }

  void bootMenu(const QString& language = "en_US", double w = 640, double h = 1136) {
    writeConfig(KORVEL_APP_VERSION, "true", "DE", language);
    boot(w, h);
    pump();
    grid = doc->root()->navManager;
    ASSERT_TRUE(grid);
    W = stage2D().stageWidth();
    H = stage2D().stageHeight();
    for (const auto& t : {NavEvents::NavEvent_MOVE_ON_X, NavEvents::NavEvent_MOVE_ON_Y, NavEvents::NavEvent_READY})
      stage2D().addEventListener(t, nullptr, "heard" + t, [this](core::Event& e) {
        auto& n = static_cast<NavEvents&>(e);
        heard.push_back({n.type(), n.currentPageX, n.currentPageY, n.currentMaxY, n.colorPage});
      });
  }

  // Lets n frames run (25 ms each), advancing the tweens.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      clock->advance(25);
      core::FrameHub::get().tick(0.025);
      EXPECT_TRUE(loopdrain::settle());
    }
  }

  void touch(vesto::TouchPhase phase, QPointF at) {
    stage2D().processTouch({1, phase, at, clock->now()});
    core::Loop::runPending();
  }
  // A touch at `from` moved by each step in turn, then lifted.
  void drag(QPointF from, const std::vector<QPointF>& steps, bool lift = true) {
    touch(vesto::TouchPhase::Began, from);
    QPointF at = from;
    for (const auto& s : steps) {
      clock->advance(16);
      at += s;
      touch(vesto::TouchPhase::Moved, at);
    }
    if (lift) touch(vesto::TouchPhase::Ended, at);
    lastPoint = at;
  }
  void tap(QPointF at) {
    touch(vesto::TouchPhase::Began, at);
    touch(vesto::TouchPhase::Ended, at);
  }
  // A horizontal flick of one page: +1 to the previous column, -1 to the next.
  void flickX(int step) {
    drag({W / 2, H / 2}, {{step * 30.0, 0}});
    frames(12);
  }
  void flickY(int step) {
    drag({W / 2, H / 2}, {{0, step * 30.0}});
    frames(12);
  }
  // Goes to (column, row) by flicks: right along row 0, then down.
  void goTo(int column, int row) {
    while (grid->currentIndexNavY > 0) flickY(1);
    while (grid->currentIndexNavX < column) flickX(-1);
    while (grid->currentIndexNavX > column) flickX(1);
    while (grid->currentIndexNavY < row) flickY(-1);
  }

  // The class name part of a page's qualified name in the installed tree.
  QString classAt(int c, int r) const {
    const QString q = grid->pageName(c, r);
    return q.mid(q.lastIndexOf('.') + 1);
  }

  // Asserts that exactly the five cells of the current position are live, category pages inside
  // the grid and blank pages outside it, each in its container at its place.
  void expectFiveLiveCells() {
    const int c = grid->currentIndexNavX, r = grid->currentIndexNavY;
    const std::vector<std::pair<int, int>> wanted = {{c - 1, 0}, {c + 1, 0}, {c, r - 1}, {c, r + 1}, {c, r}};
    const auto live = grid->liveCells();
    EXPECT_EQ(live.size(), 5u);
    for (const auto& [col, row] : wanted) {
      SCOPED_TRACE(testing::Message() << "cell " << col << "," << row);
      auto o = grid->cell(col, row);
      ASSERT_TRUE(o);
      const bool inside = !grid->pageName(col, row).isEmpty();
      EXPECT_EQ(dynamic_cast<BlankPage*>(o.get()) == nullptr, inside);
      const bool side = col != c;
      const bool vertical = col == c && row != r;
      if (side) {
        EXPECT_EQ(o->parent(), grid->containerX.get());
      }
      if (vertical) {
        EXPECT_EQ(o->parent(), grid->containerY.get());
      }
      // In the grid's frame the current page fills the middle cell (w..2w, h..2h).
      const QPointF at = o->parent()->transformationMatrix().map(QPointF(o->x(), o->y()));
      EXPECT_NEAR(at.x(), grid->pictureWidth * (1 + col - c), 0.01);
      EXPECT_NEAR(at.y(), grid->pictureHeight * (1 + (side ? 0 : row - r)), 0.01);
    }
    EXPECT_EQ(grid->containerX->numChildren() + grid->containerY->numChildren(), 5);
  }

  std::vector<HeardNav> heardOf(const std::string& type) const {
    std::vector<HeardNav> out;
    for (const auto& h : heard)
      if (h.type == type) out.push_back(h);
    return out;
  }

  std::shared_ptr<NavigationManager> grid;
  std::vector<HeardNav> heard;
  double W = 0, H = 0;
  QPointF lastPoint;
};
