/*
 * Boots the menu once per stage size and language, flicks to the three safety pages in turn and
 * compares the stage boxes of what is drawn there. A page is first turned into a list of named
 * boxes according to its type. That list is checked against the stage edges, against itself and
 * against the header, logo and menu layers. The names exist for the failure messages, so a failed
 * check says which two elements collide and where.
 */
#include "../navigation/MenuFixture.h"
#include "MainVesto.h"
#include "controls/Button.h"
#include "label/KorvelCustomLabel.h"
#include "safety/CareButton.h"

namespace {

using Part = LayoutPart;

// One boot of the menu: the stage size and the language it starts in. The size also decides the
// orientation, so 640x1136 must come up as PORTRAIT and 1136x640 as LANDSCAPE.
struct StageCase {
  double w, h;
  const char* language;
};

// The three safety pages in the menu, on large and small stages in both orientations: the
// page's own elements, the header and the menu's visible arrows and dots each keep to their own
// room.
class SafetyPagesLayoutTest : public MenuTest {
 protected:
  // Stays empty for a page of another type, which the test treats as a failure instead of passing
  // with nothing compared.
  std::vector<Part> pageParts(vesto::DisplayObject* page) {
    std::vector<Part> out;
    if (auto* s = dynamic_cast<SafetyZoneServices*>(page)) {
      out.push_back({"mascot", box(s->pokko.get())});
      const char* names[] = {"police", "fire brigade", "ambulance"};
      for (std::size_t i = 0; i < s->buttons.size(); ++i) {
        out.push_back({std::string(names[i]) + " button", box(s->buttons[i].get())});
        out.push_back({std::string(names[i]) + " label", box(s->labels[i].get())});
      }
    } else if (auto* c = dynamic_cast<SafetyZoneKorvelCare*>(page)) {
      out.push_back({"car", box(c->car.get())});
      out.push_back({"mechanic", box(c->man.get())});
      out.push_back({"call button", box(c->careButton->button.get())});
      out.push_back({"call text", box(c->careButton->text.get())});
      out.push_back({"info", box(c->info.get())});
    } else if (auto* a = dynamic_cast<SafetyZoneKorvelAccident*>(page)) {
      out.push_back({"car", box(a->car.get())});
      out.push_back({"helper", box(a->man.get())});
      out.push_back({"call button", box(a->accident.get())});
      out.push_back({"info", box(a->info.get())});
    }
    return out;
  }

  // Touching edges and rounding do not count: the shared area must exceed half a pixel both ways.
  // Boxes sharing a strip 0.4 wide and 100 high pass, a strip 0.6 wide fails.
  static bool overlap(const QRectF& a, const QRectF& b) {
    const QRectF both = a.intersected(b);
    return both.width() > 0.5 && both.height() > 0.5;
  }
  static std::string text(const Part& p) {
    std::ostringstream s;
    s << p.name << " [" << p.box.left() << "," << p.box.top() << " " << p.box.width() << "x" << p.box.height() << "]";
    return s.str();
  }
};

TEST_F(SafetyPagesLayoutTest, NothingOverlapsOnLargeAndSmallStagesInBothOrientations) {
  const StageCase cases[] = {{640, 1136, "en_US"}, {1136, 640, "en_US"}, {480, 800, "en_US"},
                             {800, 480, "en_US"},  {480, 800, "de_DE"},  {800, 480, "de_DE"}};
  for (const auto& c : cases) {
    // Each size needs a fresh fixture. Tearing down first pairs with the SetUp that GoogleTest has
    // already run, and the last SetUp here is matched by its closing TearDown.
    TearDown();
    SetUp();
    bootMenu(c.language, c.w, c.h);
    ASSERT_EQ(GlobalVars::deviceOrientation, c.w < c.h ? "PORTRAIT" : "LANDSCAPE");
    for (int row = 1; row <= 3; ++row) {
      goTo(4, row);
      auto page = std::dynamic_pointer_cast<BasicView>(grid->currentPage());
      ASSERT_TRUE(page);
      SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " " << c.language << " page " << row);
      std::vector<Part> own = pageParts(page.get());
      ASSERT_FALSE(own.empty());
      const QRectF stageBox(0, 0, c.w, c.h);
      for (const Part& p : own) {
        EXPECT_GT(p.box.width(), 0) << text(p);
        EXPECT_TRUE(stageBox.adjusted(-0.5, -0.5, 0.5, 0.5).contains(p.box)) << text(p) << " leaves the stage";
      }
      std::vector<Part> others = menuLayers();
      others.push_back({"header", box(page->header.get())});
      others.push_back({"logo", box(page->logo.get())});
      for (std::size_t i = 0; i < own.size(); ++i) {
        // Starting at i + 1 takes each pair once and never compares a box with itself.
        for (std::size_t j = i + 1; j < own.size(); ++j)
          EXPECT_FALSE(overlap(own[i].box, own[j].box)) << text(own[i]) << " on " << text(own[j]);
        for (const Part& o : others) EXPECT_FALSE(overlap(own[i].box, o.box)) << text(own[i]) << " on " << text(o);
      }
    }
  }
}

}  // namespace
