/*
 * Tests for tap recognition, driven by scripted touches on a real stage and a clock that moves
 * when a test advances it. The touch() helper sends each touch through Stage::processTouch, the
 * gestures judge it, and a recognised tap reaches the listener added by watch(), which appends to
 * taps and locations. The page and the button inside it each carry a gesture, so a touch on the
 * button makes the two compete. The parameterised cases vary distance, time and place for one
 * touch on the page; the later tests cover priority, other listeners, disposal and rebinding.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "gestures/GestureEvent.h"
#include "gestures/GestureManager.h"
#include "gestures/TapGesture.h"
#include "vesto/Stage.h"

namespace {

using gestures::GestureEvent;
using gestures::TapGesture;
using vesto::TouchPhase;

// A touchable rectangle without pixels.
class Box : public vesto::DisplayObject {
 public:
  Box(double w, double h) : w_(w), h_(h) {}

 protected:
  // The area is in the box's own coordinates, with its position applied on top, and is what makes
  // a box without pixels hittable.
  QRectF localRect() const override { return {0, 0, w_, h_}; }

 private:
  double w_, h_;
};

// A page (400x400 at 100,100) with a button (100x50 at 50,50 in the page: 150..250, 150..200 on
// the stage), each with a tap gesture that logs its name.
class TapTest : public ::testing::Test {
 public:
  // These members are public because the scripts in kTapCases are lambdas outside the class that
  // reach in through a TapTest reference.
  void SetUp() override {
    clock = std::make_shared<core::ManualClock>();
    core::Clock::install(clock);
    stage = std::make_shared<vesto::Stage>(640, 1136);
    manager = std::make_unique<gestures::GestureManager>(stage);
    page = std::make_shared<vesto::Sprite>();
    page->setPosition(100, 100);
    // This box gives the page its touchable area. The button is added after it and so lies in
    // front where they overlap.
    page->addChild(std::make_shared<Box>(400, 400));
    button = std::make_shared<Box>(100, 50);
    button->setPosition(50, 50);
    page->addChild(button);
    stage->addChild(page);
    pageTap = watch(page.get(), "page");
    buttonTap = watch(button.get(), "button");
  }
  void TearDown() override {
    stage->dispose();
    // The installed clock is shared by the whole process, so it is taken out again before the next
    // test.
    core::Clock::install(nullptr);
  }

  std::shared_ptr<TapGesture> watch(vesto::DisplayObject* target, std::string name) {
    auto g = TapGesture::create(target);
    // The name is copied into the listener, so it stays with the gesture even when the gesture is
    // given another target.
    g->addEventListener(GestureEvent::GESTURE_RECOGNIZED, nullptr, "log", [this, name](core::Event& e) {
      taps.push_back(name);
      locations.push_back(static_cast<GestureEvent&>(e).location);
    });
    return g;
  }

  void touch(TouchPhase phase, double x, double y, int id = 0) {
    // The touch carries the clock's current time, so advancing the clock between two calls is how
    // a test makes a finger rest.
    stage->processTouch({id, phase, QPointF(x, y), clock->now()});
  }
  void tap(double x, double y) {
    touch(TouchPhase::Began, x, y);
    touch(TouchPhase::Ended, x, y);
  }

  // Members are destroyed in reverse order: the gestures go first, then the display objects, the
  // manager, the stage and last the clock.
  std::shared_ptr<core::ManualClock> clock;
  std::shared_ptr<vesto::Stage> stage;
  std::unique_ptr<gestures::GestureManager> manager;
  std::shared_ptr<vesto::Sprite> page;
  std::shared_ptr<Box> button;
  std::shared_ptr<TapGesture> pageTap, buttonTap;
  std::vector<std::string> taps;
  std::vector<QPointF> locations;
};

TEST_F(TapTest, TapOnTheTargetOrInsideItIsRecognisedOnce) {
  touch(TouchPhase::Began, 300, 400);
  touch(TouchPhase::Moved, 305, 402);
  // A tap is reported at the lift, not while the finger is still down.
  EXPECT_TRUE(taps.empty());
  touch(TouchPhase::Ended, 306, 404);
  ASSERT_EQ(taps, std::vector<std::string>{"page"});
  // The reported place is where the finger lifted, not where it began at (300, 400).
  EXPECT_EQ(locations[0], QPointF(306, 404));
  touch(TouchPhase::Ended, 306, 404);  // a stray end adds nothing
  tap(600, 1000);                      // off the page
  EXPECT_EQ(taps.size(), 1u);
}

// Each script runs one touch on the page (away from the button), starting at (300, 400).
struct TapCase {
  const char* name;
  bool recognised;
  // Runs after the test has sent the Began touch, and has to send the Ended one itself. Lambdas
  // converted to this plain pointer cannot capture, hence the parameter.
  void (*script)(TapTest&);
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failures instead of
// the struct's raw bytes.
void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

const TapCase kTapCases[] = {
    {"wobble_within_the_slop", true,
     [](TapTest& t) {
       // The offset is (12, 9), and sqrt(144 + 81) = 15 is still allowed; 16 in the next case is
       // not.
       t.touch(TouchPhase::Moved, 312, 409);  // 15 px away
       t.touch(TouchPhase::Ended, 300, 400);
     }},
    {"drag_past_the_slop_and_back", false,
     [](TapTest& t) {
       // Once the finger has gone too far the touch stays failed, even though it lifts exactly
       // where it began.
       t.touch(TouchPhase::Moved, 316, 400);
       t.touch(TouchPhase::Ended, 300, 400);
     }},
    {"lift_past_the_slop_without_a_move_report", false, [](TapTest& t) { t.touch(TouchPhase::Ended, 300, 430); }},
    {"lift_just_inside_the_time_limit", true,
     [](TapTest& t) {
       t.clock->advance(399);
       t.touch(TouchPhase::Ended, 300, 400);
     }},
    {"held_to_the_time_limit", false,
     [](TapTest& t) {
       // The limit itself is already too long: 399 passes, 400 does not.
       t.clock->advance(400);
       t.touch(TouchPhase::Ended, 300, 400);
     }},
    {"lift_off_the_target_within_the_slop", false,
     [](TapTest& t) {
       // The page's left edge is now at 350, right of the finger at 300. The finger has not moved,
       // so it is the place check at the lift that fails the tap.
       t.page->setX(350);  // the page slides away under the finger
       t.touch(TouchPhase::Ended, 300, 400);
     }},
    {"second_finger", false,
     [](TapTest& t) {
       // Another finger spoils the tap although it has lifted again before the first one does.
       t.touch(TouchPhase::Began, 350, 400, 1);
       t.touch(TouchPhase::Ended, 350, 400, 1);
       t.touch(TouchPhase::Ended, 300, 400);
     }},
    {"disabled_mid_touch", false,
     [](TapTest& t) {
       // Disabling drops the touch in progress, and enabling again does not pick it up halfway.
       t.pageTap->setEnabled(false);
       t.pageTap->setEnabled(true);
       t.touch(TouchPhase::Ended, 300, 400);
     }},
};

class TapCases : public TapTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapCases, SlopTimeAndPlace) {
  touch(TouchPhase::Began, 300, 400);
  GetParam().script(*this);
  EXPECT_EQ(taps, GetParam().recognised ? std::vector<std::string>{"page"} : std::vector<std::string>{});
}

// The case name becomes part of the test name, so it must be unique and hold just letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Tap, TapCases, ::testing::ValuesIn(kTapCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TapTest, SlopAndTimeLimitAreSettable) {
  pageTap->setSlop(40);
  pageTap->setMaxDuration(1000);
  touch(TouchPhase::Began, 300, 400);
  touch(TouchPhase::Moved, 330, 400);
  // 30 px and 900 would each fail under the default limits, so both setters have to work.
  clock->advance(900);
  touch(TouchPhase::Ended, 330, 400);
  EXPECT_EQ(taps, std::vector<std::string>{"page"});
}

TEST_F(TapTest, TheNextTouchStartsAfresh) {
  touch(TouchPhase::Began, 300, 400);
  touch(TouchPhase::Moved, 350, 400);
  touch(TouchPhase::Ended, 350, 400);
  // If the failed touch's start time were kept, this pause would make the following tap look too
  // long.
  clock->advance(1000);
  tap(300, 400);
  EXPECT_EQ(taps, std::vector<std::string>{"page"});
}

TEST_F(TapTest, InnermostGestureWinsUnlessOutranked) {
  tap(200, 175);
  EXPECT_EQ(taps, std::vector<std::string>{"button"});

  // Began on the button, lifted beside it: the button fails, the page still sees a tap.
  taps.clear();
  // The button ends at x = 250, so 255 is beside it yet on the page, and the 10 px moved are
  // within the slop.
  touch(TouchPhase::Began, 245, 175);
  touch(TouchPhase::Ended, 255, 175);
  EXPECT_EQ(taps, std::vector<std::string>{"page"});

  taps.clear();
  // A higher priority beats depth. Setting it back to 0 below makes the disabled button the sole
  // reason the page wins.
  pageTap->setPriority(1);
  tap(200, 175);
  EXPECT_EQ(taps, std::vector<std::string>{"page"});

  taps.clear();
  pageTap->setPriority(0);
  buttonTap->setEnabled(false);
  tap(200, 175);
  EXPECT_EQ(taps, std::vector<std::string>{"page"});
}

TEST_F(TapTest, CoexistsWithStageAndTargetTouchListeners) {
  std::vector<TouchPhase> stagePhases, buttonPhases;
  // Recognition must not swallow touches: both listeners still get the three phases in order.
  stage->addEventListener(vesto::TouchEvent::TOUCH, nullptr, "s", [&](core::Event& e) {
    stagePhases.push_back(static_cast<vesto::TouchEvent&>(e).touches()[0].phase);
  });
  button->addEventListener(vesto::TouchEvent::TOUCH, nullptr, "b", [&](core::Event& e) {
    buttonPhases.push_back(static_cast<vesto::TouchEvent&>(e).touches()[0].phase);
  });
  touch(TouchPhase::Began, 200, 175);
  touch(TouchPhase::Moved, 201, 175);
  touch(TouchPhase::Ended, 201, 175);
  const std::vector<TouchPhase> all{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended};
  EXPECT_EQ(stagePhases, all);
  EXPECT_EQ(buttonPhases, all);
  EXPECT_EQ(taps, std::vector<std::string>{"button"});
}

TEST_F(TapTest, HiddenOrUntouchableTargetsAreNotTapped) {
  // An untouchable button lets the touch through to the page's box behind it.
  button->setTouchable(false);
  tap(200, 175);
  EXPECT_EQ(taps, std::vector<std::string>{"page"});
  taps.clear();
  page->setVisible(false);
  tap(200, 175);
  // The stage is closed before the page is shown again, so the last tap tests the stage's flag
  // alone.
  stage->setTouchable(false);
  page->setVisible(true);
  tap(200, 175);
  EXPECT_TRUE(taps.empty());
}

TEST_F(TapTest, GestureDiesWithItsTargetOrOwner) {
  button->dispose();
  EXPECT_TRUE(buttonTap->isDisposed());
  EXPECT_EQ(buttonTap->target(), nullptr);

  auto owner = std::make_unique<core::Lifetime>();
  auto extra = std::make_shared<Box>(50, 50);
  extra->setPosition(400, 800);
  stage->addChild(extra);
  auto owned = TapGesture::create(extra.get(), owner.get());
  bool ownedFired = false;
  owned->addEventListener(GestureEvent::GESTURE_RECOGNIZED, nullptr, "o", [&](core::Event&) { ownedFired = true; });
  // The target is still on the stage, so the end of the owner alone must silence the gesture.
  owner.reset();
  tap(420, 820);
  EXPECT_FALSE(ownedFired);
  EXPECT_TRUE(owned->isDisposed());

  std::weak_ptr<TapGesture> weakPage = pageTap;
  // With the fixture's own references to the gesture and page gone, the weak pointer shows whether
  // anything else still holds the gesture.
  pageTap.reset();
  page->removeFromParent();
  page.reset();
  tap(300, 400);
  EXPECT_TRUE(weakPage.expired());  // the registry let go of the destroyed target's gesture
}

TEST_F(TapTest, HandlersMayDisposeTheGestureTargetOrManager) {
  // The handler gives up the gesture and its target while the event is still being delivered, so
  // delivery must survive both vanishing.
  buttonTap->addEventListener(GestureEvent::GESTURE_RECOGNIZED, nullptr, "close", [this](core::Event&) {
    buttonTap->dispose();
    buttonTap.reset();
    button->removeFromParent(true);
  });
  tap(200, 175);
  EXPECT_EQ(taps, std::vector<std::string>{"button"});
  tap(200, 175);
  EXPECT_EQ(taps, (std::vector<std::string>{"button", "page"}));

  pageTap->addEventListener(GestureEvent::GESTURE_RECOGNIZED, nullptr, "quit",
                            [this](core::Event&) { manager.reset(); });
  // The first tap is logged and destroys the manager from inside its handler; the second finds
  // none, so taps grows from two to three.
  tap(300, 400);
  tap(300, 400);
  EXPECT_EQ(taps.size(), 3u);  // no manager, no more taps
}

TEST_F(TapTest, RebindingMovesTheGestureToAnotherTarget) {
  auto other = std::make_shared<Box>(50, 50);
  other->setPosition(400, 800);
  stage->addChild(other);
  buttonTap->setTarget(other.get());
  tap(200, 175);
  tap(420, 820);
  EXPECT_EQ(taps, (std::vector<std::string>{"page", "button"}));
}

}  // namespace
