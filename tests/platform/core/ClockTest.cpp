/*
 * Checks delayed calls, repeating timers and frame tickers on a clock the tests move by hand. The
 * fixture installs a new ManualClock as the process-wide clock; work scheduled through the core
 * classes then runs inside advance(), so due times can be compared exactly and no real waiting is
 * needed. Teardown uninstalls the clock again, so the next test starts with its own.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/Clock.h"
#include "core/FrameTicker.h"
#include "core/Timer.h"

namespace {

class ClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock = std::make_shared<core::ManualClock>();
    core::Clock::install(clock);
  }
  void TearDown() override { core::Clock::install(nullptr); }
  std::shared_ptr<core::ManualClock> clock;
};

TEST_F(ClockTest, TimersRunInDueOrderAtTheirDueTime) {
  std::vector<std::pair<int, double>> runs;
  core::callLater(30, nullptr, [&] { runs.push_back({3, clock->now()}); });
  core::callLater(10, nullptr, [&] {
    runs.push_back({1, clock->now()});
    // Scheduled from inside a running callback at time 10, so due at 15: the same advance(100)
    // must still reach it, ahead of the timer due at 30.
    core::callLater(5, nullptr, [&] { runs.push_back({2, clock->now()}); });
  });
  const auto cancelled = core::callLater(20, nullptr, [&] { runs.push_back({9, clock->now()}); });
  core::cancelLater(cancelled);
  clock->advance(100);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0], std::make_pair(1, 10.0));
  EXPECT_EQ(runs[1], std::make_pair(2, 15.0));
  EXPECT_EQ(runs[2], std::make_pair(3, 30.0));
  EXPECT_EQ(clock->now(), 100.0);
}

TEST_F(ClockTest, RepeatingTimerCountsAndCompletes) {
  auto t = std::make_shared<core::Timer>(5000, 3);
  int ticks = 0, completes = 0;
  t->addEventListener(core::Timer::TIMER, nullptr, "t", [&](core::Event&) { ++ticks; });
  t->addEventListener(core::Timer::TIMER_COMPLETE, nullptr, "c", [&](core::Event&) { ++completes; });
  t->start();
  // Time for 24 periods of 5000, but the repeat count of 3 ends the timer at 15000.
  clock->advance(120000);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(t->running());
  // Without the reset the used-up count of 3 would still stand; after it one more period gives
  // tick 4.
  t->reset();
  t->start();
  clock->advance(5000);
  EXPECT_EQ(ticks, 4);
}

TEST_F(ClockTest, FrameTickerFollowsItsRate) {
  int frames = 0;
  double passed = 0;
  core::FrameTicker ticker([&](double s) {
    ++frames;
    passed += s;
  });
  ticker.start();
  clock->advance(1000);
  // 40 frames in 1000 ms means one every 25 ms, the rate before setFrameRate() is called.
  EXPECT_EQ(frames, 40);
  ticker.setFrameRate(25);
  frames = 0;
  clock->advance(1000);
  EXPECT_EQ(frames, 25);
  ticker.stop();
  clock->advance(1000);
  EXPECT_EQ(frames, 25);
  // The callback gets seconds: two running spans of 1 s add up to 2, and the stopped span adds
  // nothing.
  EXPECT_NEAR(passed, 2.0, 0.05);
}

TEST_F(ClockTest, FrameTickerBroughtForwardTicksAtOnceAndKeepsItsRateFromThere) {
  std::vector<double> at;
  core::FrameTicker ticker([&](double) { at.push_back(clock->now()); });
  ticker.tickSoon();  // stopped: no tick
  clock->advance(30);
  ticker.start();  // at 30: a tick every 25 ms
  clock->advance(35);
  ticker.tickSoon();  // at 65, between the ticks at 55 and 80
  // A zero advance runs what is due now, the tick at 65. The following ones count from there: 65 +
  // 25 = 90, then 115, just inside the last advance.
  clock->advance(0);
  clock->advance(50);
  EXPECT_EQ(at, (std::vector<double>{55, 65, 90, 115}));
}

}  // namespace
