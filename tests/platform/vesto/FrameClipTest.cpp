#include <gtest/gtest.h>

#include <QImage>
#include <vector>

#include "vesto/FrameClip.h"
#include "vesto/Renderer.h"
#include "vesto/Stage.h"

namespace {

using vesto::FrameClip;
using vesto::TexturePtr;

TexturePtr solid(int w, int h, QRgb colour) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(colour);
  return vesto::Texture::fromImage(image);
}

// A stage at 40 frames a second with a clip of four distinct frames on it.
class FrameClipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (QRgb c : {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu}) frames.push_back(solid(8, 8, c));
  }
  std::shared_ptr<FrameClip> onStage(std::vector<TexturePtr> list, double fps) {
    auto clip = std::make_shared<FrameClip>(std::move(list), fps);
    stage->addChild(clip);
    return clip;
  }
  // Frames of the stage at 40 a second; the clip's frame after each one.
  std::vector<int> run(const FrameClip& clip, int n) {
    std::vector<int> seen;
    for (int i = 0; i < n; ++i) {
      stage->advanceTime(0.025);
      seen.push_back(clip.currentFrame());
    }
    return seen;
  }

  std::shared_ptr<vesto::Stage> stage = std::make_shared<vesto::Stage>(100, 100);
  std::vector<TexturePtr> frames;
};

TEST_F(FrameClipTest, StepsAtItsOwnRateAndLoops) {
  auto clip = onStage(frames, 20);  // one step every second stage frame
  EXPECT_EQ(run(*clip, 4), (std::vector<int>{0, 0, 0, 0})) << "nothing moves before play";
  clip->play();
  EXPECT_TRUE(clip->isPlaying());
  EXPECT_EQ(run(*clip, 10), (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 0, 0, 1}));
  EXPECT_EQ(clip->texture(), frames[1]);

  // At the app's 25 frames a second a 25 fps clip steps on every frame.
  auto same = onStage(frames, 25);
  same->play();
  for (int i = 1; i <= 9; ++i) {
    stage->advanceTime(0.04);
    ASSERT_EQ(same->currentFrame(), i % 4) << "frame " << i;
  }
  // A long frame skips what it covered: 2.5 frames of time, from frame 1.
  stage->advanceTime(0.1);
  EXPECT_EQ(same->currentFrame(), 3);
}

TEST_F(FrameClipTest, PauseHoldsStopRewindsAndOneWithoutLoopEndsOnceOnItsLastFrame) {
  auto clip = onStage(frames, 40);
  clip->play();
  run(*clip, 2);
  clip->pause();
  EXPECT_EQ(run(*clip, 3), (std::vector<int>{2, 2, 2}));
  clip->play();
  EXPECT_EQ(run(*clip, 1), (std::vector<int>{3}));
  clip->stop();
  EXPECT_FALSE(clip->isPlaying());
  EXPECT_EQ(clip->currentFrame(), 0);
  EXPECT_EQ(clip->texture(), frames[0]);
  EXPECT_EQ(run(*clip, 2), (std::vector<int>{0, 0}));

  int completes = 0;
  clip->addEventListener(vesto::DisplayObject::COMPLETE, nullptr, "c", [&](core::Event&) { ++completes; });
  clip->setLoop(false);
  clip->setCurrentFrame(1);
  clip->play();
  EXPECT_EQ(run(*clip, 4), (std::vector<int>{2, 3, 3, 3}));
  EXPECT_FALSE(clip->isPlaying());
  EXPECT_EQ(completes, 1);

  // Off the stage the clip hears no frames.
  clip->setLoop(true);
  clip->stop();
  clip->play();
  clip->removeFromParent();
  run(*clip, 3);
  EXPECT_EQ(clip->currentFrame(), 0);
}

TEST_F(FrameClipTest, MarksTheTreeOnlyWhenThePictureShownChanges) {
  // Two frames with one picture, then another: only the step to the other picture is a change.
  auto clip = onStage({frames[0], frames[0], frames[1]}, 10);  // a step every 4 stage frames
  clip->play();
  std::vector<int> changedAt;
  for (int i = 1; i <= 12; ++i) {
    const auto before = stage->treeChanges();
    stage->advanceTime(0.025);
    if (stage->treeChanges() != before) changedAt.push_back(i);
  }
  EXPECT_EQ(changedAt, (std::vector<int>{8, 12}));  // to frame 2, then back to frame 0

  const auto before = stage->treeChanges();
  clip->showStill(frames[0]);  // what shows already
  clip->setCurrentFrame(1);    // the same picture again
  EXPECT_EQ(stage->treeChanges(), before);
  clip->showStill(frames[3]);
  EXPECT_NE(stage->treeChanges(), before);
}

TEST_F(FrameClipTest, FramesAndStillPicturesDrawIntoTheFirstFramesBox) {
  auto clip = onStage({frames[0], solid(4, 4, 0xFF00FF00u)}, 10);
  clip->setPosition(10, 10);
  EXPECT_EQ(clip->width(), 8);
  QImage target;
  auto pixel = [&](int x, int y) {
    vesto::Renderer::render(*stage, target, QSize(100, 100), true);
    return target.pixel(x, y) & 0xFFFFFF;
  };
  EXPECT_EQ(pixel(17, 17), 0xFF0000u);
  clip->setCurrentFrame(1);  // a smaller frame fills the same box
  EXPECT_EQ(clip->width(), 8);
  EXPECT_EQ(pixel(14, 14), 0x00FF00u);
  clip->showStill(solid(16, 16, 0xFF0000FFu));
  EXPECT_EQ(clip->currentFrame(), 1);
  EXPECT_EQ(pixel(14, 14), 0x0000FFu);
  EXPECT_EQ(pixel(19, 19), 0x000000u) << "the still picture is drawn into the clip's box";
  clip->play();  // the frame is back at once
  EXPECT_EQ(clip->texture(), clip->frames()[1]);
}

}  // namespace
