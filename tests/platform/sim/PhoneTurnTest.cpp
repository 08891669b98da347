#include <gtest/gtest.h>

#include <cmath>

#include "sim/PhoneTurn.h"
#include "sim/SimOptions.h"

namespace {

using native::StageOrientation;

struct TurnCase {
  const char* name;
  const char* size;  // --size of the profile
  QSize area;        // the desktop's free area
};

// The phone window's size for the stage as it is now: what SimWindow takes for a frame.
QSize windowFor(const native::NativeStage& stage, double zoom) {
  return {static_cast<int>(std::lround(stage.stageWidth() * zoom)),
          static_cast<int>(std::lround(stage.stageHeight() * zoom))};
}

// A phone started in either orientation and turned with R, twice: the frame swaps its sides,
// orientation and shape agree, and the window fits the desktop in both positions.
TEST(PhoneTurnTest, TurningSwapsTheFrameAndTheWindowStillFits) {
  const TurnCase cases[] = {
      {"portrait on a wide desktop", "640x1136", QSize(1920, 1040)},
      {"landscape on a wide desktop", "1136x640", QSize(1920, 1040)},
      {"landscape on a small desktop", "1136x640", QSize(1280, 700)},
      {"landscape on a tall desktop", "960x640", QSize(1080, 1800)},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    QString error;
    const auto options = sim::parseOptions({"korvel", "--size", k.size}, {}, k.area, &error);
    ASSERT_TRUE(options) << error.toStdString();
    const QSize start = options->profile.stageSize;
    auto stage = sim::makePhoneStage(start);
    ASSERT_EQ(QSize(stage->stageWidth(), stage->stageHeight()), start);
    const QSize fits = k.area * 0.9;
    for (int turn = 0; turn <= 2; ++turn) {
      SCOPED_TRACE(testing::Message() << "after " << turn << " turns");
      const bool wide = stage->stageWidth() > stage->stageHeight();
      EXPECT_EQ(wide, !native::isPortrait(stage->orientation()));
      const QSize expected = turn % 2 ? start.transposed() : start;
      EXPECT_EQ(QSize(stage->stageWidth(), stage->stageHeight()), expected);
      const QSize window = windowFor(*stage, options->zoom);
      EXPECT_LE(window.width(), fits.width() + 1);
      EXPECT_LE(window.height(), fits.height() + 1);
      if (turn < 2) {
        ASSERT_TRUE(stage->deviceTurned(sim::quarterTurn(stage->orientation())));
      }
    }
  }
}

TEST(PhoneTurnTest, APortraitRequestTurnsAPhoneStartedInLandscape) {
  auto stage = sim::makePhoneStage(QSize(1136, 640));
  int resizes = 0;
  stage->addEventListener(vesto::ResizeEvent::RESIZE, nullptr, "r", [&](core::Event&) { ++resizes; });
  stage->setAspectRatio(native::StageAspectRatio::Portrait);
  EXPECT_EQ(QSize(stage->stageWidth(), stage->stageHeight()), QSize(640, 1136));
  EXPECT_EQ(resizes, 1);
  // Held in portrait, the phone refuses to lie down again.
  EXPECT_FALSE(stage->deviceTurned(sim::quarterTurn(stage->orientation())));
  EXPECT_EQ(QSize(stage->stageWidth(), stage->stageHeight()), QSize(640, 1136));
}

}  // namespace
