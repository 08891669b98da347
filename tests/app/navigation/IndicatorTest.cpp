/*
 * Checks that the two strips of dots and the four arrows drawn above the menu pages agree with the
 * grid's position. The tests boot the whole menu, move with the fixture's flicks, then read the
 * indicator objects straight from the root view. One helper turns a strip into the index of its
 * lit dot and another turns the arrows into a short string, so a position can be compared with one
 * table row. Layout is measured in stage coordinates, upright and turned.
 */
#include "MenuFixture.h"
#include "vesto/Quad.h"

namespace {

struct DotLook {
  unsigned colour;
  double alpha;
};

DotLook look(const vesto::DisplayObjectPtr& dot) {
  // The cast is unchecked, so this only works while every dot is a Quad.
  auto* q = static_cast<vesto::Quad*>(dot.get());
  return {q->color(), q->alpha()};
}

// The index of the one lit dot, -1 when none or several are lit.
int litDot(const PageControl& pc, unsigned* colour = nullptr) {
  int lit = -1;
  for (int i = 0; i < static_cast<int>(pc.dots.size()); ++i) {
    const auto l = look(pc.dots[i]);
    // Lit means an alpha of exactly 1. Any other dot must have the default colour and alpha, so a
    // half-reset dot fails here too.
    if (l.alpha == 1) {
      if (lit != -1) return -1;
      lit = i;
      if (colour) *colour = l.colour;
    } else {
      EXPECT_EQ(l.colour, PageControl::dotColorDefault);
      EXPECT_EQ(l.alpha, PageControl::dotAlphaDefault);
    }
  }
  return lit;
}

class IndicatorTest : public MenuTest {
 protected:
  PageControl& row() { return *doc->root()->pageControlX; }
  PageControl& column() { return *doc->root()->pageControlY; }
  ArrowControl& arrows() { return *doc->root()->arrowControl; }
  // Visible arrows as "LRUD" letters.
  std::string shownArrows() {
    std::string s;
    if (arrows().arrowL->visible()) s += 'L';
    if (arrows().arrowR->visible()) s += 'R';
    if (arrows().arrowU->visible()) s += 'U';
    if (arrows().arrowD->visible()) s += 'D';
    return s;
  }
};

struct PositionCase {
  int c, r;
  int columnDots;
  unsigned rowColour;
  std::string arrows;
};

TEST_F(IndicatorTest, DotsAndArrowsFollowThePosition) {
  bootMenu();
  const PositionCase cases[] = {
      {0, 0, 1, 0xBB1B23, "R"},    {1, 0, 1, 0x58A4DE, "LR"},  {3, 0, 3, 0xEDC71A, "LRD"},
      {3, 1, 3, 0xEDC71A, "LRUD"}, {3, 2, 3, 0xEDC71A, "LRU"}, {4, 3, 4, 0xBB1B23, "LRU"},
      {5, 1, 2, 0xE0E0E0, "LRU"},  {6, 0, 1, 0xFFFFFF, "L"},  // the settings colour shows white
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << "at " << k.c << "," << k.r);
    goTo(k.c, k.r);
    unsigned colour = 0;
    EXPECT_EQ(litDot(row(), &colour), k.c);
    EXPECT_EQ(colour, k.rowColour);
    EXPECT_EQ(row().dots.size(), 7u);
    EXPECT_EQ(column().dots.size(), static_cast<size_t>(k.columnDots));
    // A one-page category still has its single dot, lit at index 0, but the holder is hidden:
    // column 1 gives one dot and no visible strip.
    EXPECT_EQ(column().holder->visible(), k.columnDots >= 2);
    EXPECT_EQ(litDot(column()), k.r);
    EXPECT_EQ(shownArrows(), k.arrows);
  }
}

TEST_F(IndicatorTest, LeavingABranchPageSidewaysRebuildsTheColumnAtDotZero) {
  bootMenu();
  goTo(3, 2);
  // Moves from (3, 2) to column 4, which has four pages; row 2 must not carry over.
  flickX(-1);
  unsigned colour = 0;
  EXPECT_EQ(column().dots.size(), 4u);
  EXPECT_EQ(litDot(column(), &colour), 0);
  EXPECT_EQ(colour, 0xBB1B23u);
  EXPECT_EQ(column().holder->numChildren(), 4);  // the old dots are gone from the holder
  EXPECT_EQ(shownArrows(), "LRD");
}

TEST_F(IndicatorTest, DotsSitAtTheBottomAndTheRightEdge) {
  bootMenu();
  goTo(4, 0);
  const QRectF rowBox = row().getBounds(&stage2D());
  // Seven dots 10 wide at a pitch of 15: 6 * 15 + 10 = 100.
  EXPECT_NEAR(rowBox.width(), 6 * 15 + 10, 0.01);
  EXPECT_NEAR(rowBox.center().x(), W / 2, 0.01);
  EXPECT_NEAR(rowBox.top(), H - 20, 0.01);
  const QRectF colBox = column().getBounds(&stage2D());
  EXPECT_NEAR(colBox.left(), W - 20, 0.01);
  EXPECT_NEAR(colBox.height(), 3 * 15 + 10, 0.01);
  EXPECT_FALSE(row().touchable());
  EXPECT_FALSE(arrows().touchable());
  // Arrows: 12 % of the shorter side wide, 10 px in from their edges.
  EXPECT_NEAR(arrows().arrowL->width(), 0.12 * W, 0.01);
  EXPECT_NEAR(arrows().arrowL->getBounds(&stage2D()).left(), 10, 0.01);
  EXPECT_NEAR(arrows().arrowD->getBounds(&stage2D()).bottom(), H - 10, 0.01);
}

TEST_F(IndicatorTest, TurnedTheSideArrowsStandOneArrowHeightBelowTheMiddle) {
  bootMenu("en_US", 1136, 640);
  // The menu starts at (0, 0), where only the right arrow shows, so the left and up arrows are
  // measured while hidden.
  const QRectF left = arrows().arrowL->getBounds(&stage2D());
  const QRectF right = arrows().arrowR->getBounds(&stage2D());
  EXPECT_NEAR(left.width(), 0.12 * H, 0.01);  // 12 % of the shorter side
  EXPECT_NEAR(left.center().y(), H / 2 + left.height(), 0.01);
  EXPECT_NEAR(right.center().y(), H / 2 + right.height(), 0.01);
  EXPECT_NEAR(right.right(), W - 10, 0.01);
  EXPECT_NEAR(arrows().arrowU->getBounds(&stage2D()).top(), 10, 0.01);
}

}  // namespace
