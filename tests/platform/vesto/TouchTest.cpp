/*
 * Feeds raw touches into a stage and checks which listeners hear them, and with what positions.
 * The stage hit-tests the first phase to choose a target, then sends the later phases to that
 * target until the touch ends. The fixture's button logs what it hears in the scaled and shifted
 * space of its parent, so the expected numbers differ from the stage points fed in.
 */
#include <gtest/gtest.h>

#include <vector>

#include "vesto/Quad.h"
#include "vesto/Stage.h"
#include "vesto/TouchEvent.h"

namespace {

using vesto::RawTouch;
using vesto::TouchEvent;
using vesto::TouchPhase;

struct Seen {
  TouchPhase phase;
  QPointF location, previous, movement;  // in the board's space
};

class TouchTest : public ::testing::Test {
 protected:
  // The 50 by 50 button sits at the board's origin, so on the stage it covers x from 100 to 200
  // and y from 0 to 100. A touch at (120, 20) becomes ((120 - 100) / 2, 20 / 2) = (10, 10) on the
  // board.
  void SetUp() override {
    stage->addChild(board);
    board->addChild(button);
    board->setPosition(100, 0);
    board->setScale(2);  // board space = (stage - (100, 0)) / 2
    button->addEventListener(TouchEvent::TOUCH, nullptr, "log", [this](core::Event& e) {
      const auto& te = static_cast<TouchEvent&>(e);
      const vesto::Touch* t = te.getTouch(button.get());
      // A failed ASSERT returns from this lambda alone, which keeps the null touch from being read
      // while the test body goes on.
      ASSERT_NE(t, nullptr);
      seen.push_back(
          {t->phase, t->getLocation(board.get()), t->getPreviousLocation(board.get()), t->getMovement(board.get())});
    });
  }
  void feed(TouchPhase phase, QPointF p, int id = 0) { stage->processTouch(RawTouch{id, phase, p, 0}); }

  std::shared_ptr<vesto::Stage> stage = std::make_shared<vesto::Stage>(640, 1136);
  std::shared_ptr<vesto::Sprite> board = std::make_shared<vesto::Sprite>();
  std::shared_ptr<vesto::Quad> button = std::make_shared<vesto::Quad>(50, 50);
  std::vector<Seen> seen;
};

TEST_F(TouchTest, OneTouchFollowsItsTargetWithPositionsAndMovementInASpace) {
  feed(TouchPhase::Began, {120, 20});
  feed(TouchPhase::Moved, {140, 60});
  feed(TouchPhase::Began, {130, 30}, 1);  // a second finger: not for the scene
  feed(TouchPhase::Moved, {400, 60});     // off the button: still its touch
  feed(TouchPhase::Ended, {400, 80});
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].phase, TouchPhase::Began);
  EXPECT_EQ(seen[0].location, QPointF(10, 10));
  EXPECT_EQ(seen[0].movement, QPointF(0, 0));
  EXPECT_EQ(seen[1].phase, TouchPhase::Moved);
  EXPECT_EQ(seen[1].previous, QPointF(10, 10));
  EXPECT_EQ(seen[1].location, QPointF(20, 30));
  EXPECT_EQ(seen[1].movement, QPointF(10, 20));  // 20x40 on the stage, halved by the board's scale
  EXPECT_EQ(seen[2].location, QPointF(150, 30));
  EXPECT_EQ(seen[3].phase, TouchPhase::Ended);
  EXPECT_EQ(seen[3].movement, QPointF(0, 10));
  EXPECT_EQ(stage->currentTouch(), nullptr);

  // Finished: the next touch picks its target afresh.
  feed(TouchPhase::Began, {600, 600});
  // The point lies outside the button, so its log stays at 4 and the stage itself becomes the
  // target.
  EXPECT_EQ(seen.size(), 4u);
  ASSERT_NE(stage->currentTouch(), nullptr);
  EXPECT_EQ(stage->currentTouch()->target, stage.get());
}

TEST_F(TouchTest, TouchEventsBubbleAndGetTouchFindsTheTouchFromAnAncestor) {
  int boardHeard = 0;
  auto elsewhere = std::make_shared<vesto::Quad>(10, 10);
  stage->addChild(elsewhere);
  board->addEventListener(TouchEvent::TOUCH, nullptr, "b", [&](core::Event& e) {
    const auto& te = static_cast<TouchEvent&>(e);
    EXPECT_NE(te.getTouch(board.get()), nullptr);
    EXPECT_NE(te.getTouch(stage.get()), nullptr);
    EXPECT_NE(te.getTouch(board.get(), TouchPhase::Began), nullptr);
    EXPECT_EQ(te.getTouch(board.get(), TouchPhase::Ended), nullptr);
    EXPECT_EQ(te.getTouch(elsewhere.get()), nullptr);
    ++boardHeard;
  });
  feed(TouchPhase::Began, {120, 20});
  // The checks inside the listener prove nothing unless it ran, so the count is checked too.
  EXPECT_EQ(boardHeard, 1);
}

TEST_F(TouchTest, AHandlerDisposingTheTargetMidDispatch) {
  int boardHeard = 0;
  board->addEventListener(TouchEvent::TOUCH, nullptr, "b", [&](core::Event&) { ++boardHeard; });
  button->addEventListener(TouchEvent::TOUCH, nullptr, "gone", [this](core::Event&) {
    button->removeFromParent(true);
    button.reset();  // the board held the last reference
  });
  // A weak pointer watches the button without keeping it alive.
  std::weak_ptr<vesto::Quad> watch = button;
  feed(TouchPhase::Began, {120, 20});
  EXPECT_EQ(boardHeard, 1);  // the bubble chain was kept for the dispatch
  EXPECT_TRUE(watch.expired());
  ASSERT_NE(stage->currentTouch(), nullptr);
  EXPECT_EQ(stage->currentTouch()->target, nullptr);
  // The touch is not given a new target when its own is gone: both phases go unheard, yet the last
  // one still ends the touch.
  feed(TouchPhase::Moved, {130, 20});
  feed(TouchPhase::Ended, {130, 20});
  EXPECT_EQ(boardHeard, 1);
  EXPECT_EQ(stage->currentTouch(), nullptr);
}

}  // namespace
