/*
 * Checks the tween engine by starting tweens, pushing frames through the process-wide
 * core::FrameHub with frame(), and reading the target's properties after each step. Progress comes
 * from the seconds or frame count handed to the hub; only the FrameTicker test lets the
 * ManualClock produce the frames. Hub and clock are shared across tests, so the fixture installs
 * its own clock and cleans up afterwards. The later tests cover what happens when tweens compete
 * for a property, are killed, wait out a delay, or lose their target.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/Clock.h"
#include "core/FrameHub.h"
#include "core/FrameTicker.h"
#include "tween/Tween.h"
#include "vesto/DisplayObjectContainer.h"

namespace {

using tween::Ease;

void frame(double seconds = 0.025) { core::FrameHub::get().tick(seconds); }

// The delay is counted in the unit of the tween it is given to: seconds for tween::seconds, frames
// for tween::frames.
tween::Options eased(Ease ease, std::function<void()> done = {}, double delay = 0) {
  return tween::Options().ease(ease).onComplete(std::move(done)).delay(delay);
}

tween::Options onDone(std::function<void()> done) { return tween::Options().onComplete(std::move(done)); }

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock = std::make_shared<core::ManualClock>();
    core::Clock::install(clock);
    obj = std::make_shared<vesto::Sprite>();
  }
  void TearDown() override {
    // Some tests end with a tween still running, for example one that stops at y 50 of 100. The
    // hub outlives the test, so the tween has to go before obj does.
    tween::killTweensOf(obj.get());
    core::Clock::install(nullptr);
  }
  std::shared_ptr<core::ManualClock> clock;
  std::shared_ptr<vesto::Sprite> obj;
};

// QuadOut is 1 - (1 - t)^2, so t = 0.25 gives 1 - 0.5625 = 0.4375; SineOut is sin(t * pi / 2).
// Inputs outside 0..1 are clamped first, and NaN counts as 0.
TEST(Easing, CurvesAndClamping) {
  struct Case {
    Ease ease;
    double t;
    double expected;
  };
  const Case cases[] = {
      {Ease::QuadOut, 0.5, 0.75},
      {Ease::QuadOut, 0.25, 0.4375},
      {Ease::SineOut, 0.5, std::sin(M_PI / 4)},
      {Ease::SineOut, 0.1, std::sin(M_PI / 20)},
      {Ease::Linear, 0.3, 0.3},
      {Ease::QuadOut, 1, 1},
      {Ease::SineOut, 1, 1},
      {Ease::QuadOut, -2, 0},
      {Ease::SineOut, 3, 1},
      {Ease::Linear, std::nan(""), 0},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(tween::applyEase(c.ease, c.t), c.expected) << static_cast<int>(c.ease) << " at " << c.t;
}

TEST_F(TweenTest, SecondsFollowPassedTimeWithQuadOutByDefault) {
  int completes = 0;
  obj->setX(0);
  ASSERT_TRUE(tween::to(obj.get(), tween::seconds(1), {{"x", 100}}, onDone([&] { ++completes; })));
  // A quarter of the way, QuadOut gives 1 - 0.75^2 = 0.4375, hence 43.75. At 0.75 s it gives 1 -
  // 0.25^2 = 0.9375, which is the 0.75 * 1.25 below.
  frame(0.25);
  EXPECT_DOUBLE_EQ(obj->x(), 43.75);
  frame(0.5);
  EXPECT_DOUBLE_EQ(obj->x(), 100 * 0.75 * 1.25);
  EXPECT_EQ(completes, 0);
  frame(0.4);  // overshoots the end
  EXPECT_EQ(obj->x(), 100);
  EXPECT_EQ(completes, 1);
  frame(1);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(tween::isTweening(obj.get()));
}

TEST_F(TweenTest, FramesCountFramesWhateverTheirLength) {
  int completes = 0;
  obj->setY(-200);
  tween::to(obj.get(), tween::frames(10), {{"y", 300}}, eased(Ease::SineOut, [&] { ++completes; }));
  // The lengths run from 1 ms to 2 s, yet each call moves the tween by exactly one tenth. Frame 5
  // gives -200 + 500 * sin(pi / 4), about 153.55.
  const double passed[] = {0.5, 0.001, 0.025, 2, 0.025, 0.025, 0.025, 0.025, 0.025};
  for (int t = 1; t <= 9; ++t) {
    frame(passed[t - 1]);
    EXPECT_NEAR(obj->y(), -200 + 500 * std::sin(t / 10.0 * M_PI / 2), 1e-9) << "frame " << t;
    EXPECT_TRUE(tween::isTweening(obj.get()));
  }
  EXPECT_EQ(completes, 0);
  // A frame of zero seconds still counts as the tenth frame and completes the tween.
  frame(0);
  EXPECT_EQ(obj->y(), 300);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(tween::isTweening(obj.get()));
}

TEST_F(TweenTest, EndValuesAreExactForEveryEase) {
  for (Ease ease : {Ease::QuadOut, Ease::SineOut, Ease::Linear}) {
    for (double end : {0.7, -1.0 / 3, 1e9 / 7}) {
      obj->setAlpha(0.1);
      obj->setScaleX(0.1);
      tween::to(obj.get(), tween::frames(3), {{"scaleX", end}, {"alpha", 0.7}}, eased(ease));
      for (int i = 0; i < 3; ++i) frame();
      // Exact comparison on purpose: start + (end - start) * 1 can miss the end in the last bit,
      // so the final step has to write the end value itself.
      EXPECT_EQ(obj->scaleX(), end);
      EXPECT_EQ(obj->alpha(), 0.7);
    }
  }
}

TEST_F(TweenTest, FrameTickerAtFortyFramesEndsBothUnitsTogether) {
  auto other = std::make_shared<vesto::Sprite>();
  core::FrameTicker ticker([](double s) { core::FrameHub::get().tick(s); });
  ticker.start();
  double secondsDoneAt = -1, framesDoneAt = -1;
  tween::to(obj.get(), tween::seconds(0.25), {{"x", 10}}, onDone([&] { secondsDoneAt = clock->now(); }));
  tween::to(other.get(), tween::frames(10), {{"x", 10}}, onDone([&] { framesDoneAt = clock->now(); }));
  // Nine ticks of 25 ms leave both tweens one step short; -1 still marks them as unfinished. The
  // tenth tick must end both, so ten steps of 25 ms have to count as the full 0.25 s.
  clock->advance(225);
  EXPECT_LT(secondsDoneAt, 0);
  EXPECT_LT(framesDoneAt, 0);
  clock->advance(25);
  EXPECT_EQ(secondsDoneAt, 250);
  EXPECT_EQ(framesDoneAt, 250);
}

TEST_F(TweenTest, NewTweenReplacesOnlyTheSameProperty) {
  int firstDone = 0, secondDone = 0;
  obj->setPosition(0, 0);
  tween::to(obj.get(), tween::frames(10), {{"x", 100}, {"y", 100}}, eased(Ease::Linear, [&] { ++firstDone; }));
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_DOUBLE_EQ(obj->x(), 30);
  // The first tween loses x at 30 but keeps y. The new one covers 30 to -50 in two frames, so its
  // first frame lands on -10 while y goes on to 40.
  tween::to(obj.get(), tween::frames(2), {{"x", -50}}, eased(Ease::Linear, [&] { ++secondDone; }));
  frame();
  EXPECT_DOUBLE_EQ(obj->x(), -10);  // from where it stood, not from the first tween's start
  EXPECT_DOUBLE_EQ(obj->y(), 40);
  frame();
  EXPECT_EQ(obj->x(), -50);
  EXPECT_EQ(secondDone, 1);
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(obj->x(), -50);  // the first tween no longer moves x
  EXPECT_EQ(obj->y(), 100);
  EXPECT_EQ(firstDone, 1);
}

TEST_F(TweenTest, TweenThatLosesAllItsPropertiesEndsWithoutCompleting) {
  int firstDone = 0;
  tween::to(obj.get(), tween::seconds(1), {{"x", 100}}, onDone([&] { ++firstDone; }));
  frame(0.5);
  // Taking over x leaves the first tween with nothing to move. The four frames below add up to 2
  // s, past the end of both, so a late completion of the first would be counted.
  tween::to(obj.get(), tween::seconds(1), {{"x", 0}});
  for (int i = 0; i < 4; ++i) frame(0.5);
  EXPECT_EQ(firstDone, 0);
  EXPECT_EQ(obj->x(), 0);
}

TEST_F(TweenTest, KillStopsInPlaceWithoutCompletingAndSparesOthers) {
  auto other = std::make_shared<vesto::Sprite>();
  int done = 0, otherDone = 0;
  tween::to(obj.get(), tween::frames(10), {{"x", 100}}, onDone([&] { ++done; }));
  tween::to(other.get(), tween::frames(10), {{"x", 100}}, onDone([&] { ++otherDone; }));
  for (int i = 0; i < 4; ++i) frame();
  const double stopped = obj->x();
  EXPECT_GT(stopped, 0);
  tween::killTweensOf(obj.get());
  EXPECT_FALSE(tween::isTweening(obj.get()));
  EXPECT_TRUE(tween::isTweening(other.get()));
  // Ten more frames take the other tween past its end, while a killed tween that still ran would
  // move x away from the stored value.
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(obj->x(), stopped);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(other->x(), 100);
  EXPECT_EQ(otherDone, 1);
}

TEST_F(TweenTest, KillFromAnotherTweensCompletionHoldsInTheSameFrame) {
  auto other = std::make_shared<vesto::Sprite>();
  // Started first, this tween has to be advanced first: its completion kills the other one before
  // that has moved in the same frame, which is why x is still 0.
  tween::to(obj.get(), tween::frames(1), {{"y", 5}}, onDone([&] { tween::killTweensOf(other.get()); }));
  tween::to(other.get(), tween::frames(5), {{"x", 100}});
  frame();
  EXPECT_EQ(other->x(), 0);
  EXPECT_FALSE(tween::isTweening(other.get()));
}

TEST_F(TweenTest, TweenStartedInOnCompleteRunsFromTheNextFrame) {
  tween::to(obj.get(), tween::frames(2), {{"alpha", 0.5}}, onDone([this] {
              tween::to(obj.get(), tween::frames(2), {{"y", 100}}, eased(Ease::Linear));
            }));
  frame();
  frame();
  EXPECT_EQ(obj->alpha(), 0.5);
  // The tween started inside the callback does not use up the frame that is being processed. Its
  // first step comes with the next one and gives half of 100.
  EXPECT_EQ(obj->y(), 0);
  EXPECT_TRUE(tween::isTweening(obj.get()));
  frame();
  EXPECT_DOUBLE_EQ(obj->y(), 50);
}

TEST_F(TweenTest, ZeroLengthIsImmediateAndReplacesARunningTween) {
  tween::to(obj.get(), tween::frames(10), {{"x", 100}});
  frame();
  int done = 0;
  // Value and completion both arrive inside to(), before any frame. The running tween must also
  // give up x, or the next frame would pull it back towards 100.
  tween::to(obj.get(), tween::frames(0), {{"x", -7}}, onDone([&] { ++done; }));
  EXPECT_EQ(obj->x(), -7);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(tween::isTweening(obj.get()));
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(obj->x(), -7);
  EXPECT_EQ(done, 1);

  tween::to(obj.get(), tween::seconds(-1), {{"y", 3}});  // a negative length counts as zero
  EXPECT_EQ(obj->y(), 3);
}

TEST_F(TweenTest, DelayWaitsAndReadsTheStartValueWhenItEnds) {
  tween::to(obj.get(), tween::seconds(1), {{"x", 100}}, eased(Ease::Linear, {}, 0.5));
  EXPECT_TRUE(tween::isTweening(obj.get()));
  frame(0.4);
  EXPECT_EQ(obj->x(), 0);
  obj->setX(50);  // moved by someone else while the tween waits
  // 0.4 s and 0.35 s make 0.75 s, less the 0.5 s delay. A quarter of the way from 50 to 100 is
  // 62.5; a start value read at the call would have given 25.
  frame(0.35);    // 0.25 s into the tween
  EXPECT_DOUBLE_EQ(obj->x(), 62.5);

  tween::to(obj.get(), tween::frames(2), {{"y", 10}}, eased(Ease::Linear, {}, 3));
  // Three frames are spent waiting; the fourth is the first of the tween's two, giving 5.
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(obj->y(), 0);
  frame();
  EXPECT_DOUBLE_EQ(obj->y(), 5);
  frame();
  EXPECT_EQ(obj->y(), 10);
}

TEST_F(TweenTest, DisposedOrDestroyedTargetDropsItsTweens) {
  int done = 0;
  auto disposed = std::make_shared<vesto::Sprite>();
  tween::to(disposed.get(), tween::frames(3), {{"x", 10}}, onDone([&] { ++done; }));
  frame();
  // The sprite is disposed but still alive, so its x can be read later to show that it stayed put.
  disposed->dispose();
  EXPECT_FALSE(tween::isTweening(disposed.get()));
  const double left = disposed->x();

  auto destroyed = std::make_shared<vesto::Sprite>();
  tween::to(destroyed.get(), tween::frames(3), {{"rotation", 1}, {"width", 10}}, onDone([&] { ++done; }));
  frame();
  destroyed.reset();
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(done, 0);
  EXPECT_EQ(disposed->x(), left);
}

TEST_F(TweenTest, RejectsUnknownPropertiesAndNullTargets) {
  // A zero-length tween applies at once, so x would already be 5 if names were checked one at a
  // time while applying.
  EXPECT_FALSE(tween::to(obj.get(), tween::frames(0), {{"x", 5}, {"colour", 1}}));
  EXPECT_EQ(obj->x(), 0);  // nothing of the call was applied
  EXPECT_FALSE(tween::to(nullptr, tween::frames(2), {{"x", 5}}));
  EXPECT_FALSE(tween::isTweening(nullptr));
  tween::killTweensOf(nullptr);
}

struct Gauge : core::Lifetime {
  double needle = 0;
  double glow = 0;
};

// The closures hold the gauge by reference and must not run after it is gone. The name is the key
// by which a later tween takes the value over.
tween::Value needleTo(Gauge& g, double end) {
  return {"needle", [&g] { return g.needle; }, [&g](double v) { g.needle = v; }, end};
}

TEST_F(TweenTest, ValuesOfAppObjectsTweenReplaceAndDieWithTheirOwner) {
  auto gauge = std::make_unique<Gauge>();
  Gauge& g = *gauge;
  ASSERT_TRUE(tween::toValues(gauge.get(), tween::frames(4),
                              {needleTo(g, 8), {"glow", [&g] { return g.glow; }, [&g](double v) { g.glow = v; }, 1}},
                              eased(Ease::Linear)));
  frame();
  EXPECT_DOUBLE_EQ(g.needle, 2);
  // Needle goes to the new one-frame tween; glow stays with the first, now at 2 of 4 frames, hence
  // 0.5.
  tween::toValues(gauge.get(), tween::frames(1), {needleTo(g, -1)});
  frame();
  EXPECT_EQ(g.needle, -1);
  EXPECT_DOUBLE_EQ(g.glow, 0.5);
  EXPECT_TRUE(tween::isTweening(gauge.get()));

  // Serves only as a lookup key once the gauge is gone; it is not dereferenced.
  const Gauge* key = gauge.get();
  gauge.reset();  // the setters would write into freed memory if they still ran
  for (int i = 0; i < 4; ++i) frame();
  EXPECT_FALSE(tween::isTweening(key));

  Gauge other;
  // Without a getter there is no start value to read, so the call is refused and nothing is left
  // running.
  EXPECT_FALSE(tween::toValues(&other, tween::frames(1), {{"needle", nullptr, [](double) {}, 1}}));
  EXPECT_FALSE(tween::isTweening(&other));
}

}  // namespace
