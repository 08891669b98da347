#include <QImage>
#include <algorithm>
#include <set>

#include "../tools/assetgen/DashboardPicture.h"
#include "MainVesto.h"
#include "MenuFixture.h"
#include "controls/Button.h"
#include "vesto/Texture.h"

namespace {

struct StageCase {
  double w, h;
  const char* language;
};

const StageCase kStages[] = {{640, 1136, "en_US"}, {1136, 640, "en_US"}, {480, 800, "en_US"}, {800, 480, "en_US"},
                             {640, 1136, "de_DE"}, {1136, 640, "de_DE"}, {480, 800, "de_DE"}, {800, 480, "de_DE"}};

// Every menu page with an invitation label.
const std::pair<int, int> kLabelPages[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1},
                                           {3, 2}, {4, 0}, {5, 0}, {5, 1}, {6, 0}};

// Pictures the label may lie on: grounds and panels that fill the page behind everything.
const std::set<QString> kGrounds = {"buildings", "dashboardPortrait", "dashboardLandscape",
                                    "saeftyWSbackgroundPortrait", "saeftyWSbackgroundLandscape"};

using Part = LayoutPart;

std::string text(const std::string& name, const QRectF& b) {
  std::ostringstream s;
  s << name << " [" << b.left() << "," << b.top() << " " << b.width() << "x" << b.height() << "]";
  return s.str();
}

bool overlap(const QRectF& a, const QRectF& b) {
  const QRectF both = a.intersected(b);
  return both.width() > 0.5 && both.height() > 0.5;
}

// The pixels of an image's texture under box (given in space), as a list of premultiplied colours.
std::vector<QRgb> pixelsUnder(const vesto::Image& img, const QRectF& box, const vesto::DisplayObject* space) {
  std::vector<QRgb> out;
  const QImage px = img.texture()->toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QRect area = img.transformTo(space).inverted().mapRect(box).toAlignedRect() & px.rect();
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) out.push_back(px.pixel(x, y));
  return out;
}

// A pixel shows on the black page by the light it adds.
bool shows(QRgb p) { return std::max({qRed(p), qGreen(p), qBlue(p)}) > 32; }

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
};

TEST_F(MenuLabelsLayoutTest, EveryLabelFitsItsFrameAndTheStageClearOfArrowsDotsAndThePagesParts) {
  for (const StageCase& c : kStages) {
    bootAt(c);
    const bool large = c.w == 640 || c.w == 1136;
    for (const auto& [col, row] : kLabelPages) {
      goTo(col, row);
      auto page = std::dynamic_pointer_cast<CategoryPage>(grid->currentPage());
      ASSERT_TRUE(page && page->label);
      SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " " << c.language << " page " << col << "," << row);
      KorvelCustomButton& label = *page->label;
      const QRectF frame = box(&label);
      const QRectF line = label.labelDisplay()->textField()->textBounds().translated(
          box(label.labelDisplay()->textField().get()).topLeft());

      EXPECT_TRUE(QRectF(0, 0, c.w, c.h).contains(frame)) << text("label", frame) << " leaves the stage";

      // The text's line lies on the frame's dark inside: no pixel of the stroke, the rounded
      // corners or the outside of the button picture under it, a pixel of room around it.
      auto* skin = dynamic_cast<vesto::Image*>(label.currentSkin());
      ASSERT_TRUE(skin && skin->texture());
      int onStroke = 0;
      for (QRgb p : pixelsUnder(*skin, line.adjusted(-1, -1, 1, 1), &stage2D()))
        if (qAlpha(p) == 0 || shows(p)) ++onStroke;
      EXPECT_EQ(onStroke, 0) << text("text", line) << " touches the frame " << text("label", frame);

      // The arrows shown here are where the page expects them.
      const MainVesto& root = *doc->root();
      const std::pair<vesto::Image*, ArrowControl::Arrow> arrows[] = {
          {root.arrowControl->arrowL.get(), ArrowControl::Arrow::Left},
          {root.arrowControl->arrowR.get(), ArrowControl::Arrow::Right},
          {root.arrowControl->arrowU.get(), ArrowControl::Arrow::Up},
          {root.arrowControl->arrowD.get(), ArrowControl::Arrow::Down}};
      for (const auto& [arrow, which] : arrows) {
        if (!arrow->visible()) continue;
        const QRectF want = ArrowControl::placeOf(which), got = box(arrow);
        EXPECT_NEAR(want.left(), got.left(), 0.5);
        EXPECT_NEAR(want.top(), got.top(), 0.5);
        EXPECT_NEAR(want.width(), got.width(), 0.5);
        EXPECT_NEAR(want.height(), got.height(), 0.5);
      }

      std::vector<Part> others = menuLayers();
      others.push_back({"header", box(page->header.get())});
      others.push_back({"logo", box(page->logo.get())});
      for (int i = 0; i < page->numChildren(); ++i) {
        auto child = page->getChildAt(i);
        if (auto* button = dynamic_cast<controls::Button*>(child.get()); button && button != &label)
          others.push_back({"info button", box(button)});
      }
      for (const Part& o : others)
        EXPECT_FALSE(overlap(frame, o.box)) << text("label", frame) << " on " << text(o.name, o.box);

      // The page's own pictures may come up to the frame but show nothing under it.
      for (int i = 0; i < page->numChildren(); ++i) {
        auto* img = dynamic_cast<vesto::Image*>(page->getChildAt(i).get());
        if (!img || !img->texture() || kGrounds.count(img->name())) continue;
        const auto under = pixelsUnder(*img, frame, page.get());
        EXPECT_EQ(std::count_if(under.begin(), under.end(), shows), 0)
            << text("label", frame) << " on " << img->name().toStdString();
      }

      // Where the label fits at full size it keeps the look of the large stages: its font size
      // and its place, centred near the bottom (portrait) or a quarter in (landscape).
      if (large) {
        EXPECT_EQ(label.textSize(), 28);
        const double x = c.w < c.h ? c.w / 2 : 0.25 * c.w;
        EXPECT_NEAR(frame.center().x(), x, 0.5);
        EXPECT_NEAR(frame.center().y(), c.h - frame.height() - 0.05 * c.h, 0.5);
      }
    }
  }
}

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
