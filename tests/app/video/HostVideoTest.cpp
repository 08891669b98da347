/*
 * Runs the app's stage player and looping player in a booted shell on top of a fake stream kit. A
 * request is a VideoEvents object dispatched on the document root. The tests then read the result
 * from the document's player pointers, the host's first GPU layer and the fake streams. Time
 * passes only through pump(), so playback ends and skip taps happen at chosen moments.
 */
#include "app/shell/ShellFixture.h"
#include "device/Fakes.h"
#include "NativeOverlays.h"
#include "drivemode/ClassicVideoPlayer.h"
#include "events/VideoEvents.h"
#include "video/SimpleStageVideo.h"

namespace {

// The native layer host with the app's real players on the fake stream.
class HostVideoTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    kit = std::make_shared<device::fake::FakeVideoStreamKit>();
    device::Services::install<device::VideoStreamKit>(kit);
    SimpleStageVideo::registerWithHost();
    ClassicVideoPlayer::registerWithHost();
    boot();
    pump();
  }
  void TearDown() override {
    // Both hooks are static and would otherwise still be set when the next test starts.
    KorvelWendrix::setStageVideoFactory({});
    NativeOverlays::loopingVideo = {};
    ShellTest::TearDown();
  }
  void play(const QString& url, bool skip = true) {
    VideoEvents e(VideoEvents::VideoEvents_PLAY_STAGE);
    e.url = url;
    e.skipButton = skip;
    doc->root()->dispatchEvent(e);
    pump(25);
  }
  // Nothing is pumped after the finger lifts, so what a test checks next must have happened during
  // the Ended touch itself.
  void tap(QPointF p) {
    native->processTouch({1, vesto::TouchPhase::Began, p, clock->now()});
    pump(50);
    native->processTouch({1, vesto::TouchPhase::Ended, p, clock->now()});
  }

  std::shared_ptr<device::fake::FakeVideoStreamKit> kit;
};

TEST_F(HostVideoTest, IntroPlaysOverTheHiddenSceneAndTheSceneReturnsAtItsEndOrOnASkipTap) {
  for (bool skipTap : {false, true}) {
    SCOPED_TRACE(skipTap ? "skip tap" : "end status");
    kit->durationMs = 8000;
    play("assets/video/introVideo.mp4");
    ASSERT_NE(kit->last(), nullptr);
    EXPECT_EQ(kit->last()->played.front(),
              QDir(InterfaceManager::installationFolder()).filePath("assets/video/introVideo.mp4"));
    ASSERT_NE(doc->stageVideoPlayer, nullptr);
    EXPECT_EQ(doc->stageVideoPlayer->parent(), native.get());
    EXPECT_FALSE(native->gpuLayers().front()->visible());
    EXPECT_FALSE(stage2D().touchable());
    if (skipTap) {
      // The skip control does not react during the first second of a video.
      pump(1000);
      tap({50, 50});  // through the host's gestures on the native stage
    } else {
      // play() has already pumped 25 ms, so this brings the total to 8025, past the duration of
      // 8000.
      pump(8000);
    }
    EXPECT_EQ(doc->stageVideoPlayer, nullptr);
    EXPECT_TRUE(native->gpuLayers().front()->visible());
    EXPECT_TRUE(stage2D().touchable());
    EXPECT_FALSE(GlobalVars::STAGE_VIDEO_PLAYING);
    EXPECT_EQ(kit->last()->closeCount, 1);
  }
}

TEST_F(HostVideoTest, AVideoRequestWhileOnePlaysIsRefused) {
  play("assets/video/introVideo.mp4");
  // Kept in a local so that the same player can still be examined after the document has let go of
  // it.
  auto first = doc->stageVideoPlayer;
  play("assets/strokePokko/lickScreen.mp4");
  EXPECT_EQ(doc->stageVideoPlayer, first);
  // A single stream shows that the second request was turned down before it opened one.
  EXPECT_EQ(kit->streams.size(), 1u);
  pump(3000);
  EXPECT_EQ(doc->stageVideoPlayer, nullptr);
  EXPECT_EQ(first->parent(), nullptr);
}

TEST_F(HostVideoTest, LoopingVideoPlaysTheInstalledFileAboveTheVisibleScene) {
  VideoEvents e(VideoEvents::VideoEvents_PLAY_CLASSIC);
  e.url = "assets/video/introVideo.mp4";
  doc->root()->dispatchEvent(e);
  ASSERT_NE(doc->classicVideoPlayer, nullptr);
  EXPECT_EQ(doc->classicVideoPlayer->parent(), native.get());
  ASSERT_NE(kit->last(), nullptr);
  EXPECT_TRUE(kit->last()->played.front().endsWith("assets/video/introVideo.mp4"));
  EXPECT_TRUE(native->gpuLayers().front()->visible());
}

}  // namespace
