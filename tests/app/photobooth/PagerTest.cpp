#include "BoothFixture.h"
#include "controls/LayoutGroup.h"
#include "tween/Tween.h"

namespace {

class PagerTest : public BoothTest {
 protected:
  void SetUp() override {
    BoothTest::SetUp();
    openBooth();
    takePhoto();
    ASSERT_TRUE(booth->pager->visible());
    group = booth->pager->_group.get();
    ASSERT_NE(group, nullptr);
    start = QPointF(W / 2, H / 2);
  }
  int page() const { return booth->pager->currentIndexNavX; }
  controls::LayoutGroup* group = nullptr;
  QPointF start;
};

TEST_F(PagerTest, PicturesFitTheStageWithEqualMarginsAndTheRowStandsOnItsPage) {
  auto& p = *booth->pager;
  EXPECT_NEAR(p.imageGap, (W - p.imageWidth) / 2, 1e-9);
  EXPECT_NEAR(p.imageOffset, p.imageGap, 1e-9);
  EXPECT_DOUBLE_EQ(group->x(), pageX(0));
  for (const auto& picture : p.pictures) EXPECT_NEAR(picture->width(), p.imageWidth, 0.01);
}

// The last move step decides: 20 px (either way) turns a page, 19.9 px counts as 19 and snaps.
TEST_F(PagerTest, ALastStepOf20TurnsAPageAnd19Point9Snaps) {
  struct Case {
    double step;
    int from, want;
  } cases[] = {{-20, 0, 1}, {-19.9, 1, 1}, {20, 1, 0}, {19.9, 0, 0}, {-25, 0, 1}, {-20, 1, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "step " << c.step << " from page " << c.from);
    ASSERT_EQ(page(), c.from);
    pages.clear();
    drag(start, {{c.step, 0}});
    frames(12);
    EXPECT_EQ(page(), c.want);
    EXPECT_NEAR(group->x(), pageX(c.want), 1e-6);
    // A page event only when the page changed.
    EXPECT_EQ(pages, c.want == c.from ? std::vector<int>{} : std::vector<int>{c.want});
  }
}

TEST_F(PagerTest, FlicksBeyondTheEndsStayAndTweenBack) {
  drag(start, {{40, 0}});
  frames(12);
  EXPECT_EQ(page(), 0);
  EXPECT_NEAR(group->x(), pageX(0), 1e-6);
  for (int i = 0; i < 3; ++i) {
    drag(start, {{-30, 0}});
    frames(12);
  }
  ASSERT_EQ(page(), 3);
  pages.clear();
  drag(start, {{-40, 0}});
  frames(12);
  EXPECT_EQ(page(), 3);
  EXPECT_NEAR(group->x(), pageX(3), 1e-6);
  EXPECT_TRUE(pages.empty());
}

TEST_F(PagerTest, StepsOfOnePixelDoNotMoveTheRow) {
  const double x = group->x();
  drag(start, std::vector<QPointF>(15, QPointF(-1, 0)), false);
  EXPECT_DOUBLE_EQ(group->x(), x);
  // Lifted away from a picture, so that no tap chooses it.
  touch(vesto::TouchPhase::Ended, start - QPointF(40, 0));
  frames(12);
  EXPECT_DOUBLE_EQ(group->x(), x);
  // Steps just above 1 px do move it.
  drag(start, std::vector<QPointF>(3, QPointF(-1.5, 0)), false);
  EXPECT_DOUBLE_EQ(group->x(), x - 4.5);
  touch(vesto::TouchPhase::Ended, start - QPointF(40, 0));
  frames(12);
  EXPECT_EQ(page(), 0);
}

// A touch while the row tweens stops it where it stands; lifting without a step then snaps by
// the rule (the nearest page from the row's x, its offset not taken off).
TEST_F(PagerTest, ATouchDuringTheTweenStopsItAndTheReleaseSnaps) {
  drag(start, {{-30, 0}});
  frames(3);
  ASSERT_TRUE(tween::isTweening(group));
  touch(vesto::TouchPhase::Began, start);
  EXPECT_FALSE(tween::isTweening(group));
  const double held = group->x();
  frames(5);
  EXPECT_DOUBLE_EQ(group->x(), held);
  pages.clear();
  touch(vesto::TouchPhase::Ended, start);
  frames(12);
  const double span = booth->pager->imageWidth + booth->pager->imageGap;
  const int want = std::clamp(-static_cast<int>(std::floor(held / span + 0.5)), 0, 3);
  EXPECT_EQ(page(), want);
  EXPECT_NEAR(group->x(), pageX(want), 1e-6);
  // The flick had made page 1 current already.
  EXPECT_EQ(pages, want == 1 ? std::vector<int>{} : std::vector<int>{want});
}

TEST_F(PagerTest, ATapChoosesThePictureOfTheCurrentPage) {
  drag(start, {{-30, 0}});
  frames(12);
  ASSERT_EQ(page(), 1);
  tapOn(booth->pager->pictures[1].get());
  pump(50);
  EXPECT_FALSE(booth->pager->visible());
  EXPECT_TRUE(booth->adjust->visible());
  EXPECT_EQ(booth->adjust->currentForeGroundName, "foreGround2");
}

}  // namespace
