#include "BasicView.h"
#include "ColorHeader.h"
#include "app/shell/ShellFixture.h"
#include "button/PictureButton.h"
#include "events/NavEvents.h"
#include "events/VideoEvents.h"
#include "strokePokko/StrokePokko.h"
#include "vesto/FrameClip.h"
#include "vesto/Image.h"
#include "vesto/ParticleSystem.h"

namespace {

// The app at the menu, then the stroke game opened as its menu page opens it, on the test clock
// with the app's own frame ticks.
class StrokeGameTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    KorvelWendrix::setStageVideoFactory([this](const QString& file, bool driveMode, const QString&, const QString&,
                                               const QString& location, bool skip) {
      hostPlays.push_back({file, driveMode, location, skip});
      return std::make_shared<vesto::Sprite>();
    });
    GlobalVars::DEBUG_MODE = true;  // no first-run screens
    boot();
    pump();
    doc->root()->addEventListener(VideoEvents::VideoEvents_PLAY_STAGE, nullptr, "req",
                                  [this](core::Event& e) { requests.push_back(static_cast<VideoEvents&>(e).url); });
    NavEvents open(NavEvents::NavEvent_STROKE_POKKO_START);
    stage2D().dispatchEvent(open);
    game = std::dynamic_pointer_cast<StrokePokko>(manager().getObjClass("StrokePokko"));
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(loopdrain::until([this] { return game->pokko != nullptr; }));
    ASSERT_TRUE(loopdrain::settle());
    native->startFrames();
  }
  void TearDown() override {
    KorvelWendrix::setStageVideoFactory(nullptr);
    game.reset();
    ShellTest::TearDown();
  }

  // One frame of the app's frame ticks (40 ms at 25 frames a second).
  void frame() { clock->advance(1000.0 / native->frameRate()); }
  // Frames until the idle clip shows the given frame.
  void untilIdleFrame(int f) {
    for (int i = 0; i < 4 && game->pokko->currentFrame() != f; ++i) frame();
    ASSERT_EQ(game->pokko->currentFrame(), f);
  }
  void touch(vesto::TouchPhase phase, QPointF at) {
    finger = at;
    stage2D().processTouch({1, phase, at, clock->now()});
  }
  void move(double dx, double dy) { touch(vesto::TouchPhase::Moved, finger + QPointF(dx, dy)); }
  // A stroke's worth of movement, then a frame: to the upper right and back to the lower left
  // (both measure 10), so the finger stays in place.
  void strokeFrame() {
    const double d = (strokes++ % 2) ? -10 : 10;
    move(d, -d);
    frame();
  }
  QString shown() const {
    const auto& t = game->pokko->texture();
    return t ? t->name() : QString();
  }

  struct HostPlay {
    QString file;
    bool driveMode;
    QString location;
    bool skip;
  };
  std::shared_ptr<StrokePokko> game;
  std::vector<QString> requests;
  std::vector<HostPlay> hostPlays;
  QPointF finger{320, 700};
  int strokes = 0;
};

TEST_F(StrokeGameTest, OpensAt25FramesBuildsItsSceneAndTheAppReturnsTo40WhenItCloses) {
  EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "[class StrokePokko]");
  EXPECT_EQ(native->frameRate(), 25);
  const std::vector<const vesto::DisplayObject*> order = {game->header.get(),     game->pokko.get(),
                                                          game->bar.get(),        game->hand.get(),
                                                          game->backButton.get(), game->particles.get()};
  ASSERT_EQ(game->numChildren(), int(order.size()));
  for (int i = 0; i < game->numChildren(); ++i) EXPECT_EQ(game->getChildAt(i).get(), order[i]) << i;
  EXPECT_TRUE(game->isPlaying);
  EXPECT_TRUE(game->hand->visible() && game->hand->isPlaying());
  EXPECT_EQ(game->hand->numFrames(), 17);
  EXPECT_EQ(shown(), "HUGtime_0000");
  EXPECT_EQ(game->barFill->scaleY(), 0);
  EXPECT_FALSE(game->counting());
  // The bar sits inside the header frame, the mascot below it.
  const QRectF frameBox = game->header->header->getBounds(game.get());
  EXPECT_TRUE(frameBox.contains(game->bar->getBounds(game.get())));
  EXPECT_GT(game->pokko->y(), frameBox.bottom());

  // The back button closes the game; the app is back at 40 frames a second.
  const QPointF back = game->backButton->localToGlobal(QPointF(game->backButton->pivotX(), game->backButton->pivotY()));
  touch(vesto::TouchPhase::Began, back);
  frame();
  touch(vesto::TouchPhase::Ended, back);
  EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "NONE");
  EXPECT_EQ(native->frameRate(), 40);
  EXPECT_EQ(game->parent(), nullptr);
  EXPECT_TRUE(game->isDisposed());
}

TEST_F(StrokeGameTest, AReturnFromTheBackgroundClosesTheGame) {
  app->notifyDeactivate();
  app->notifyActivate();
  EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "NONE");
  EXPECT_EQ(native->frameRate(), 40);
  EXPECT_TRUE(game->isDisposed());
}

TEST_F(StrokeGameTest, SixtySevenFramesOfStrokesReachTheRewardOnce) {
  // The stroke's first frame takes the counter from the idle clip (its first frame: 0); from
  // there 67 frames of strokes are 67 steps.
  untilIdleFrame(0);
  touch(vesto::TouchPhase::Began, finger);
  strokeFrame();
  ASSERT_EQ(game->strokeValue, 0);
  ASSERT_FALSE(game->isPlaying);
  for (int i = 1; i <= 66; ++i) {
    strokeFrame();
    ASSERT_EQ(game->strokeValue, i);
  }
  EXPECT_EQ(shown(), "HUGtime_00066");
  EXPECT_EQ(game->barFill->scaleY(), -1) << "66 of 67 shows a full bar";
  EXPECT_TRUE(requests.empty());
  EXPECT_FALSE(game->hand->visible());

  strokeFrame();  // the 67th
  ASSERT_EQ(requests, std::vector<QString>{"assets/strokePokko/lickScreen.mp4"});
  ASSERT_EQ(hostPlays.size(), 1u);
  EXPECT_EQ(hostPlays[0].file, QDir(KORVEL_INSTALL_DIR).filePath("assets/strokePokko/lickScreen.mp4"));
  EXPECT_FALSE(hostPlays[0].driveMode);
  EXPECT_EQ(hostPlays[0].location, "bottom");
  EXPECT_TRUE(hostPlays[0].skip);
  EXPECT_TRUE(GlobalVars::STAGE_VIDEO_PLAYING);
  EXPECT_EQ(game->strokeValue, 0);
  EXPECT_EQ(shown(), "HUGtime_0000");
  EXPECT_EQ(game->barFill->scaleY(), 0);
  EXPECT_TRUE(game->isPlaying);
  EXPECT_TRUE(game->hand->visible() && game->hand->isPlaying());
  EXPECT_FALSE(game->counting());

  // The video ends; strokes of the same touch do not count: the finger must touch again.
  native->dispatchEventWith(KorvelWendrix::END_STAGE_VIDEO);
  EXPECT_FALSE(GlobalVars::STAGE_VIDEO_PLAYING);
  for (int i = 0; i < 5; ++i) strokeFrame();
  EXPECT_EQ(game->strokeValue, 0);
  touch(vesto::TouchPhase::Ended, finger);
  touch(vesto::TouchPhase::Began, finger);
  EXPECT_TRUE(game->counting());
  strokeFrame();
  strokeFrame();
  EXPECT_GT(game->strokeValue, 0);
  EXPECT_EQ(requests.size(), 1u);
}

TEST_F(StrokeGameTest, TheIdleClipsFrameDecidesTheStartTheCounterDecaysAndTheHandReturnsAtZero) {
  // A stroke on the idle clip's second frame jumps to 3.
  untilIdleFrame(1);
  touch(vesto::TouchPhase::Began, finger);
  strokeFrame();
  EXPECT_EQ(game->strokeValue, 3);
  EXPECT_EQ(shown(), "HUGtime_0003");
  EXPECT_FALSE(game->isPlaying);
  EXPECT_FALSE(game->hand->visible());

  // Holding still: one less each frame, the idle clip back at 0; the finger is still down.
  for (int expected : {2, 1}) {
    frame();
    EXPECT_EQ(game->strokeValue, expected);
    EXPECT_EQ(shown(), StrokePokko::pictureName(expected));
  }
  frame();
  EXPECT_EQ(game->strokeValue, 0);
  EXPECT_TRUE(game->isPlaying);
  EXPECT_FALSE(game->hand->visible());
  EXPECT_TRUE(game->counting());
  frame();
  EXPECT_TRUE(game->counting());

  // Lifted at 0: the hand returns and the counting stops.
  touch(vesto::TouchPhase::Ended, finger);
  frame();
  EXPECT_TRUE(game->hand->visible() && game->hand->isPlaying());
  EXPECT_FALSE(game->counting());

  // A stroke on the first frame starts from 0.
  untilIdleFrame(0);
  touch(vesto::TouchPhase::Began, finger);
  strokeFrame();
  EXPECT_EQ(game->strokeValue, 0);
  EXPECT_EQ(shown(), "HUGtime_0000");
  EXPECT_FALSE(game->isPlaying);
  strokeFrame();
  EXPECT_EQ(game->strokeValue, 1);
}

TEST_F(StrokeGameTest, TheMoveMeasureIsTheSizeOfTheLargerSignedComponent) {
  struct Case {
    double dx, dy;
    int measure;
    bool counts;
  };
  const Case cases[] = {
      {-10, 1, 1, false},  // mainly leftward with a little downward: |max| is 1
      {-10, -5, 5, true}, {2, 2, 2, false},    {0, 3, 3, true},
      {-3, -3, 3, true},  {10, -20, 10, true}, {-0.5, -3.9, 0, false},
  };
  touch(vesto::TouchPhase::Began, finger);
  for (int i = 0; i < 5; ++i) strokeFrame();  // off the idle clip, at 5
  for (const Case& c : cases) {
    const double before = game->strokeValue;
    move(c.dx, c.dy);
    EXPECT_EQ(game->moveValue, c.measure) << c.dx << "," << c.dy;
    frame();
    EXPECT_EQ(game->strokeValue, before + (c.counts ? 1 : -1)) << c.dx << "," << c.dy;
  }
}

TEST_F(StrokeGameTest, AtTheTopWhileAVideoPlaysNoSecondRequestIsSent) {
  GlobalVars::STAGE_VIDEO_PLAYING = true;
  touch(vesto::TouchPhase::Began, finger);
  for (int i = 0; i < 75; ++i) strokeFrame();
  EXPECT_EQ(game->strokeValue, 67);
  EXPECT_EQ(shown(), "HUGtime_00067");
  EXPECT_EQ(game->barFill->scaleY(), -1);
  EXPECT_TRUE(requests.empty());
  GlobalVars::STAGE_VIDEO_PLAYING = false;
  strokeFrame();
  EXPECT_EQ(requests.size(), 1u);
}

TEST_F(StrokeGameTest, ParticlesEmitAtTheFingerWhileItMovesAndStopWhenItLifts) {
  touch(vesto::TouchPhase::Began, finger);
  frame();
  EXPECT_EQ(game->particles->numParticles(), 0) << "nothing before the first move";
  strokeFrame();
  strokeFrame();
  EXPECT_TRUE(game->particles->isEmitting());
  EXPECT_GT(game->particles->numParticles(), 0);
  EXPECT_EQ(QPointF(game->particles->emitterX(), game->particles->emitterY()), finger);
  touch(vesto::TouchPhase::Ended, finger);
  EXPECT_FALSE(game->particles->isEmitting());
  for (int i = 0; i < 100 && game->particles->numParticles() > 0; ++i) frame();
  EXPECT_EQ(game->particles->numParticles(), 0);
}

}  // namespace
