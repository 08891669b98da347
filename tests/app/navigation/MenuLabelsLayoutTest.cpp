#include <QImage>
#include <algorithm>

#include "../tools/assetgen/DashboardPicture.h"
#include "MainVesto.h"
#include "MenuFixture.h"
#include "vesto/Texture.h"

namespace {

struct StageCase {
  double w, h;
  const char* language;
};

const StageCase kStages[] = {{640, 1136, "en_US"}, {1136, 640, "en_US"}, {480, 800, "en_US"}, {800, 480, "en_US"},
                             {640, 1136, "de_DE"}, {1136, 640, "de_DE"}, {480, 800, "de_DE"}, {800, 480, "de_DE"}};

struct Part {
  std::string name;
  QRectF box;
};

std::string text(const std::string& name, const QRectF& b) {
  std::ostringstream s;
  s << name << " [" << b.left() << "," << b.top() << " " << b.width() << "x" << b.height() << "]";
  return s.str();
}

bool overlap(const QRectF& a, const QRectF& b) {
  const QRectF both = a.intersected(b);
  return both.width() > 0.5 && both.height() > 0.5;
}

// The menu's labels and the dashboard picture on large and small stages in both orientations
// and languages, against what the menu draws above every page.
class MenuLabelsLayoutTest : public MenuTest {
 protected:
  void bootAt(const StageCase& c) {
    TearDown();
    SetUp();
    bootMenu(c.language, c.w, c.h);
    // No driving warning over the stroke game's page.
    GlobalVars::DEBUG_MODE = true;
  }

  QRectF box(const vesto::DisplayObject* o) { return o->getBounds(&stage2D()); }

  // The arrows that show, and the two rows of dots when they show.
  std::vector<Part> menuLayers() {
    std::vector<Part> out;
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
};

TEST_F(MenuLabelsLayoutTest, TheDashboardsGaugesStayOnTheStageClearOfLabelDotsAndArrows) {
  namespace dp = dashboard_picture;
  for (const StageCase& c : kStages) {
    bootAt(c);
    goTo(2, 0);
    const bool landscape = c.w > c.h;
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " " << c.language);
    auto page = std::dynamic_pointer_cast<DriveModeInstruWS>(grid->currentPage());
    ASSERT_TRUE(page);
    auto* pic =
        dynamic_cast<vesto::Image*>(page->getChildByName(landscape ? "dashboardLandscape" : "dashboardPortrait").get());
    ASSERT_TRUE(pic && pic->texture());
    // The installed picture is the drawing the gauges describe: its size, and a dial's hub and
    // ring where each gauge stands.
    ASSERT_EQ(pic->texture()->width(), landscape ? dp::kLandscapeWidth : dp::kPortraitWidth);
    ASSERT_EQ(pic->texture()->height(), landscape ? dp::kLandscapeHeight : dp::kPortraitHeight);
    const QImage px = pic->texture()->toImage();
    std::vector<Part> gauges;
    auto add = [&](const auto& list) {
      for (const dp::Gauge& g : list) {
        EXPECT_EQ(qAlpha(px.pixel(g.x, g.y)), 255) << g.caption;
        EXPECT_GT(qBlue(px.pixel(g.x + g.radius, g.y)), 150) << g.caption;
        const QRectF inPicture(g.x - g.reach(), g.y - g.reach(), 2 * g.reach(), 2 * g.reach());
        gauges.push_back({g.caption, pic->transformTo(&stage2D()).mapRect(inPicture)});
      }
    };
    if (landscape)
      add(dp::kLandscapeGauges);
    else
      add(dp::kPortraitGauges);
    std::vector<Part> others = menuLayers();
    others.push_back({"label", box(page->label.get())});
    others.push_back({"header", box(page->header.get())});
    for (const Part& g : gauges) {
      EXPECT_TRUE(QRectF(0, 0, c.w, c.h).contains(g.box)) << text(g.name, g.box) << " leaves the stage";
      for (const Part& o : others)
        EXPECT_FALSE(overlap(g.box, o.box)) << text(g.name, g.box) << " on " << text(o.name, o.box);
    }
  }
}

}  // namespace
