/*
 * Drives a slider on a stage, by setValue in one test and by simulated touches in the others, and
 * checks its value, the thumb's place and its change events. The fixture appends the slider's
 * value to a log at every change event, so comparing the whole log catches missing events as well
 * as surplus ones. Touches enter through the stage, not through the slider itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controls/Slider.h"
#include "vesto/Quad.h"
#include "vesto/Stage.h"

namespace {

using controls::Slider;
using vesto::TouchPhase;

// A slider of 220 x 40 at (100, 500) with a 20 px thumb: the thumb's centre runs from x 110 to
// 310 on the stage, 200 px for the range -1..1 (100 px per unit).
class SliderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    stage = std::make_shared<vesto::Stage>(640, 1136);
    slider = std::make_shared<Slider>();
    slider->setSize(220, 40);
    slider->setRange(-1, 1);
    slider->setStep(0.05);
    slider->setThumbSkin(Slider::ThumbState::Normal, std::make_shared<vesto::Quad>(20, 40, 0xFFFFFF));
    slider->setPosition(100, 500);
    stage->addChild(slider);
    slider->addEventListener(Slider::CHANGE, nullptr, "log",
                             [this](core::Event&) { changes.push_back(slider->value()); });
  }
  void TearDown() override { stage->dispose(); }
  // The slider spans y 500 to 540, so 520 hits it half-way down and touches differ only in x.
  void touch(TouchPhase phase, double x) { stage->processTouch({0, phase, QPointF(x, 520), 0}); }
  double thumbCentre() const { return slider->thumb()->getBounds(nullptr).center().x(); }

  std::shared_ptr<vesto::Stage> stage;
  std::shared_ptr<Slider> slider;
  std::vector<double> changes;
};

TEST_F(SliderTest, CodeKeepsTheValueOnStepsInTheRangeAndTellsEveryChange) {
  EXPECT_DOUBLE_EQ(slider->value(), 0);
  EXPECT_DOUBLE_EQ(thumbCentre(), 210);
  struct Case {
    double set, want;
  } cases[] = {{0.3, 0.3}, {0.3, 0.3}, {0.32, 0.3}, {0.33, 0.35}, {5, 1}, {-7, -1}, {0, 0}};
  std::vector<double> expected;
  double last = 0;
  for (const auto& c : cases) {
    slider->setValue(c.set);
    EXPECT_DOUBLE_EQ(slider->value(), c.want) << c.set;
    // An unchanged value must not be logged: the second 0.3 and 0.32, which snaps to 0.3, add
    // nothing, which leaves 0.3, 0.35, 1, -1, 0.
    if (c.want != last) expected.push_back(c.want);
    last = c.want;
  }
  EXPECT_EQ(changes, expected);
  slider->setValue(-1);
  EXPECT_DOUBLE_EQ(thumbCentre(), 110);
}

TEST_F(SliderTest, LiveDraggingFollowsTheFingerOnEveryMove) {
  touch(TouchPhase::Began, 210);  // on the thumb: no change
  EXPECT_TRUE(changes.empty());
  touch(TouchPhase::Moved, 240);
  // 262 is 52 px right of the start, so 0.52 snaps to 0.5.
  touch(TouchPhase::Moved, 262);
  touch(TouchPhase::Moved, 500);  // beyond the end
  touch(TouchPhase::Ended, 500);
  EXPECT_EQ(changes, (std::vector<double>{0.3, 0.5, 1}));
  EXPECT_DOUBLE_EQ(thumbCentre(), 310);
  // A touch on the track puts the thumb under the finger.
  touch(TouchPhase::Began, 130);
  touch(TouchPhase::Ended, 130);
  // 130 lies 20 px from the left end at 110: -1 + 20 / 100 = -0.8.
  EXPECT_DOUBLE_EQ(slider->value(), -0.8);
}

TEST_F(SliderTest, WithoutLiveDraggingTheValueChangesOnceAtTheLift) {
  slider->setLiveDragging(false);
  touch(TouchPhase::Began, 210);
  touch(TouchPhase::Moved, 240);
  touch(TouchPhase::Moved, 260);
  EXPECT_TRUE(changes.empty());
  EXPECT_DOUBLE_EQ(thumbCentre(), 260);  // the thumb follows meanwhile
  touch(TouchPhase::Ended, 260);
  // The 0.3 passed at x 240 must not show up in the log.
  EXPECT_EQ(changes, (std::vector<double>{0.5}));
}

}  // namespace
