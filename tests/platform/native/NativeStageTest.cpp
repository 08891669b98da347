/*
 * Runs a 640x1136 stage on a hand-driven clock and records its orientation, resize and exit-frame
 * events as text in a log. The tests act on the stage and compare that log with the exact order
 * they expect, clearing it first where an earlier turn is only preparation. A cancel flag lets the
 * same listener veto a device turn, so refusal and acceptance run through one recording path.
 */
#include <gtest/gtest.h>

#include "core/Clock.h"
#include "core/FrameHub.h"
#include "native/NativeStage.h"

namespace {

using native::NativeStage;
using native::StageAspectRatio;
using native::StageOrientation;
using native::StageOrientationEvent;

class NativeStageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock is installed before the stage is built, so the stage lives its whole life under
    // manual time.
    clock = std::make_shared<core::ManualClock>();
    core::Clock::install(clock);
    stage = std::make_shared<NativeStage>(640, 1136);
    for (const auto& type : {StageOrientationEvent::ORIENTATION_CHANGING, StageOrientationEvent::ORIENTATION_CHANGE,
                             vesto::ResizeEvent::RESIZE, NativeStage::EXIT_FRAME})
      stage->addEventListener(type, nullptr, "log", [this](core::Event& e) {
        // A resize is logged with its size, as "resize 1136x640", so a log comparison checks the
        // dimensions too; other events leave only their type.
        if (auto* r = dynamic_cast<vesto::ResizeEvent*>(&e))
          log.push_back(e.type() + " " + std::to_string(int(r->width)) + "x" + std::to_string(int(r->height)));
        else
          log.push_back(e.type());
        // preventDefault is called only on the changing event, the one sent before the turn is
        // carried out.
        if (cancel && e.type() == StageOrientationEvent::ORIENTATION_CHANGING) e.preventDefault();
      });
  }
  void TearDown() override {
    // The stage is destroyed while its clock is still installed.
    stage.reset();
    core::Clock::install(nullptr);
  }
  using Log = std::vector<std::string>;

  std::shared_ptr<core::ManualClock> clock;
  std::shared_ptr<NativeStage> stage;
  Log log;
  bool cancel = false;
};

TEST_F(NativeStageTest, DeviceTurnGoesThroughChangingThenChangeAndResize) {
  EXPECT_TRUE(stage->deviceTurned(StageOrientation::RotatedRight));
  EXPECT_EQ(log, (Log{"orientationChanging", "orientationChange", "resize 1136x640"}));
  EXPECT_EQ(stage->orientation(), StageOrientation::RotatedRight);
  EXPECT_EQ(stage->stageWidth(), 1136);
  EXPECT_EQ(stage->stageHeight(), 640);
  // Landscape to the other landscape keeps the size.
  log.clear();
  EXPECT_TRUE(stage->deviceTurned(StageOrientation::RotatedLeft));
  EXPECT_EQ(log, (Log{"orientationChanging", "orientationChange", "resize 1136x640"}));
}

TEST_F(NativeStageTest, CancelledChangeLeavesTheStageAsItWas) {
  cancel = true;
  EXPECT_FALSE(stage->deviceTurned(StageOrientation::RotatedRight));
  EXPECT_EQ(log, Log{"orientationChanging"});
  EXPECT_EQ(stage->orientation(), StageOrientation::Default);
  // The width is still 640, so the veto stopped the change of size along with the change of
  // orientation.
  EXPECT_EQ(stage->stageWidth(), 640);
}

TEST_F(NativeStageTest, AutoOrientsOffOrAHeldAspectIgnoresTheDevice) {
  stage->setAutoOrients(false);
  EXPECT_FALSE(stage->deviceTurned(StageOrientation::RotatedRight));
  stage->setAutoOrients(true);
  stage->setAspectRatio(StageAspectRatio::Portrait);
  EXPECT_FALSE(stage->deviceTurned(StageOrientation::RotatedRight));
  EXPECT_TRUE(log.empty());
  // Upside down is still a portrait position, so a held portrait aspect lets it through while it
  // refuses RotatedRight.
  EXPECT_TRUE(stage->deviceTurned(StageOrientation::UpsideDown));
}

TEST_F(NativeStageTest, AspectRequestTurnsAtOnceWithoutAskingListeners) {
  // The stage has to lie in landscape first, or the portrait request below would have nothing to
  // turn.
  ASSERT_TRUE(stage->deviceTurned(StageOrientation::RotatedLeft));
  log.clear();
  // Even a listener that cancels every device turn cannot hold an explicit request back.
  cancel = true;
  stage->setAspectRatio(StageAspectRatio::Portrait);
  EXPECT_EQ(log, (Log{"orientationChange", "resize 640x1136"}));
  EXPECT_EQ(stage->orientation(), StageOrientation::Default);
  log.clear();
  // Lifting the hold turns nothing by itself, so no event follows.
  stage->setAspectRatio(StageAspectRatio::Any);
  EXPECT_TRUE(log.empty());
}

TEST_F(NativeStageTest, DispatchResizeIsSynchronousEvenWithAnUnchangedSize) {
  stage->dispatchResize();
  EXPECT_EQ(log, Log{"resize 640x1136"});
}

TEST_F(NativeStageTest, FrameRateDrivesTheFrameHubAndEndsEachFrameWithExitFrame) {
  core::Lifetime sub;
  int hubTicks = 0;
  core::FrameHub::get().subscribe(&sub, [&](double) {
    ++hubTicks;
    log.push_back("hub");
  });
  EXPECT_EQ(stage->frameRate(), 40);
  stage->startFrames();
  // At 40 frames a second one frame lasts 25 ms, so 1000 ms give exactly 40 ticks.
  clock->advance(1000);
  EXPECT_EQ(hubTicks, 40);
  // Guards the two index reads below; the hub's subscribers run first and the exit-frame event
  // closes the frame.
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0], "hub");
  EXPECT_EQ(log[1], NativeStage::EXIT_FRAME);

  // The new rate applies to frames already running: 1000 ms at 40 ms each give 25 ticks, without
  // another startFrames.
  stage->setFrameRate(25);
  hubTicks = 0;
  clock->advance(1000);
  EXPECT_EQ(hubTicks, 25);

  stage->stopFrames();
  hubTicks = 0;
  clock->advance(1000);
  EXPECT_EQ(hubTicks, 0);
}

}  // namespace
