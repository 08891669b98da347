/*
 * Tests that finger movement becomes a series of small transform steps. Touches go through the
 * stage to a TransformGesture on a pad as large as the stage, and its GESTURE_CHANGED listener
 * records each step's offset, rotation and scale for the tests to compare. The steps are relative
 * to the one before, not to the start of the touch, so a user of the gesture has to accumulate
 * them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/Clock.h"
#include "gestures/GestureEvent.h"
#include "gestures/GestureManager.h"
#include "gestures/TapGesture.h"
#include "gestures/TransformGesture.h"
#include "vesto/Quad.h"
#include "vesto/Stage.h"

namespace {

using gestures::TransformGesture;
using gestures::TransformGestureEvent;
using vesto::TouchPhase;

// Offsets are in stage pixels, rotation is in radians and scale is a factor; a step that changes
// nothing would be 0, 0, 0, 1.
struct Step {
  double dx, dy, rotation, scale;
};

class TransformGestureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock = std::make_shared<core::ManualClock>();
    core::Clock::install(clock);
    stage = std::make_shared<vesto::Stage>(640, 1136);
    manager = std::make_unique<gestures::GestureManager>(stage);
    pad = std::make_shared<vesto::Quad>(640, 1136, 0);
    // Fully transparent, yet it must still receive touches.
    pad->setAlpha(0);
    stage->addChild(pad);
    other = std::make_shared<vesto::Quad>(100, 100, 0);
    // Covers x 0 to 100 and y 1000 to 1100 in front of the pad; only the rebinding test uses it.
    other->setPosition(0, 1000);
    stage->addChild(other);
    gesture = TransformGesture::create(pad.get());
    gesture->addEventListener(TransformGestureEvent::GESTURE_CHANGED, nullptr, "log", [this](core::Event& e) {
      auto& t = static_cast<TransformGestureEvent&>(e);
      steps.push_back({t.offsetX, t.offsetY, t.rotation, t.scale});
    });
  }
  void TearDown() override {
    stage->dispose();
    core::Clock::install(nullptr);
  }
  void touch(int id, TouchPhase phase, double x, double y) {
    stage->processTouch({id, phase, QPointF(x, y), clock->now()});
  }

  std::shared_ptr<core::ManualClock> clock;
  std::shared_ptr<vesto::Stage> stage;
  std::unique_ptr<gestures::GestureManager> manager;
  std::shared_ptr<vesto::Quad> pad, other;
  std::shared_ptr<TransformGesture> gesture;
  std::vector<Step> steps;
};

TEST_F(TransformGestureTest, OneFingerPansByEachStep) {
  touch(0, TouchPhase::Began, 100, 100);
  touch(0, TouchPhase::Moved, 110, 95);
  touch(0, TouchPhase::Moved, 110, 95);  // no change, no step
  touch(0, TouchPhase::Moved, 130, 100);
  touch(0, TouchPhase::Ended, 130, 100);
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_DOUBLE_EQ(steps[0].dx, 10);
  EXPECT_DOUBLE_EQ(steps[0].dy, -5);
  // Measured from the previous position (110, 95): 130 - 110 = 20 across and 100 - 95 = 5 down.
  EXPECT_DOUBLE_EQ(steps[1].dx, 20);
  EXPECT_DOUBLE_EQ(steps[1].dy, 5);
  for (const auto& s : steps) {
    EXPECT_DOUBLE_EQ(s.rotation, 0);
    EXPECT_DOUBLE_EQ(s.scale, 1);
  }
}

// Two fingers at (200,500) and (400,500): the second one moving to (500,500) doubles their
// distance (scale 1.5 from 200 to 300) and moves their middle by 50; then moving to (200,800)
// turns the line by a quarter clockwise.
TEST_F(TransformGestureTest, TwoFingersPinchTurnAndPanSinceTheLastStep) {
  touch(0, TouchPhase::Began, 200, 500);
  touch(1, TouchPhase::Began, 400, 500);
  touch(1, TouchPhase::Moved, 500, 500);
  touch(1, TouchPhase::Moved, 200, 800);
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_DOUBLE_EQ(steps[0].scale, 1.5);
  EXPECT_DOUBLE_EQ(steps[0].dx, 50);
  EXPECT_DOUBLE_EQ(steps[0].dy, 0);
  EXPECT_NEAR(steps[0].rotation, 0, 1e-12);
  // The line between the fingers now points from (200, 500) to (200, 800), straight down. As y
  // grows downwards, a clockwise turn is positive. The length stays 300, so the scale is 1.
  EXPECT_NEAR(steps[1].rotation, M_PI / 2, 1e-12);
  EXPECT_DOUBLE_EQ(steps[1].scale, 1);
  // Lifting one finger leaves the other panning.
  touch(1, TouchPhase::Ended, 200, 800);
  // The pan continues from the remaining finger's own place, 210 - 200 = 10. Measuring from the
  // old middle at (200, 650) would make the picture jump when a finger lifts.
  touch(0, TouchPhase::Moved, 210, 500);
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_DOUBLE_EQ(steps[2].dx, 10);
  EXPECT_DOUBLE_EQ(steps[2].scale, 1);
}

TEST_F(TransformGestureTest, RebindingMovesItToAnotherTargetAndATapOfItsTouchesFails) {
  int taps = 0;
  // The tap listens on the stage, which contains the pad, so both gestures see the same touch. The
  // 2 px moved are within the tap's default slop, so distance is not what fails it.
  auto tap = gestures::TapGesture::create(stage.get());
  tap->addEventListener(gestures::GestureEvent::GESTURE_RECOGNIZED, nullptr, "tap", [&](core::Event&) { ++taps; });
  touch(0, TouchPhase::Began, 100, 100);
  touch(0, TouchPhase::Moved, 102, 100);
  touch(0, TouchPhase::Ended, 102, 100);
  EXPECT_EQ(taps, 0);  // the transform claimed the touch on its first step
  EXPECT_EQ(steps.size(), 1u);

  // The same kind of drag on the pad now adds no step, while one starting on the new target at
  // (50, 1050) adds one.
  gesture->setTarget(other.get());
  touch(0, TouchPhase::Began, 100, 100);
  touch(0, TouchPhase::Moved, 120, 100);
  touch(0, TouchPhase::Ended, 120, 100);
  EXPECT_EQ(steps.size(), 1u);
  touch(0, TouchPhase::Began, 50, 1050);
  touch(0, TouchPhase::Moved, 60, 1050);
  touch(0, TouchPhase::Ended, 60, 1050);
  EXPECT_EQ(steps.size(), 2u);
}

}  // namespace
