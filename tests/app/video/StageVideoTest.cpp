/*
 * Checks the full-screen video player from fitting its picture to its end. Tests start it through
 * start(), move the clock with advance() and count finished videos in ends. The end status, a skip
 * tap and the ten-second cap of drive mode all lead into one end sequence, which closes the stream
 * and must count once per video. The picture sits on the native video plane or, while that is
 * unavailable, on a video object at the bottom of the stage.
 */
#include <QDir>

#include "VideoFixture.h"
#include "strokePokko/VideoContour.h"
#include "strokePokko/VideoContourForDriveMode.h"

namespace {

TEST(FitRectTest, FitsAndPlacesTheVideoInWholePixels) {
  // The smaller of W / w and H / h sets the scale, and sizes are cut to whole pixels. 960 by 540
  // on 640 by 1136 gives 640 by 360, so "center" puts y at (1136 - 360) / 2 = 388 and "bottom" at
  // 1136 - 360 = 776. On 750 by 900 the height 421.875 becomes 421 and y becomes 239.
  struct Case {
    int w, h;
    double W, H;
    const char* location;
    QRect expected;
  } cases[] = {
      {960, 540, 640, 1136, "center", {0, 388, 640, 360}},
      {960, 540, 640, 1136, "bottom", {0, 776, 640, 360}},
      {960, 540, 640, 1136, "top", {0, 0, 640, 360}},   // any other placement: the top
      {960, 540, 640, 1136, "", {0, 0, 640, 360}},
      {540, 960, 640, 1136, "center", {0, 0, 639, 1136}},  // the height fills; x = floor(1 / 2)
      {960, 540, 750, 900, "center", {0, 239, 750, 421}},  // 421.875 truncates
      {960, 540, 1136, 640, "center", {0, 0, 1136, 639}},
      {0, 0, 640, 1136, "center", {320, 568, 0, 0}},  // size unknown: empty, no division by zero
      {0, 0, 640, 1136, "bottom", {320, 1136, 0, 0}},
      {960, 0, 640, 1136, "center", {320, 568, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " on " + std::to_string(int(c.W)) + "x" +
                 std::to_string(int(c.H)) + " " + c.location);
    EXPECT_EQ(SimpleStageVideo::fitRect(c.w, c.h, c.W, c.H, c.location), c.expected);
  }
}

TEST_F(VideoTest, PlaysOnThePlaneFittedAndEndsOnceAtItsEndStatus) {
  // The arguments after the file are drive mode, skip button and placement.
  auto player = start("intro.mp4", false, true, "center");
  ASSERT_NE(stream(), nullptr);
  EXPECT_EQ(stream()->played, std::vector<QString>{"intro.mp4"});
  EXPECT_TRUE(player->onPlane());
  EXPECT_FALSE(player->onVideoObject());
  // The plane holds the very stream the kit opened, not a second one.
  EXPECT_EQ(native->videoPlane().stream().get(), stream());
  // The touch surface is the first child, covers the stage and shows nothing.
  ASSERT_GT(player->numChildren(), 0);
  EXPECT_EQ(player->getChildAt(0), player->touchSurface());
  EXPECT_EQ(player->touchSurface()->width(), 640);
  EXPECT_EQ(player->touchSurface()->height(), 1136);
  EXPECT_EQ(player->touchSurface()->alpha(), 0);
  EXPECT_EQ(player->overlay(), nullptr);  // the intro has no overlay

  advance(25);  // the first picture tells the size
  EXPECT_EQ(player->videoRect(), QRect(0, 388, 640, 360));
  EXPECT_EQ(native->videoPlane().viewport(), QRect(0, 388, 640, 360));

  // Still playing at 2925 ms and finished at 3025 ms, so the end status falls between these two
  // steps.
  advance(2900);
  EXPECT_EQ(ends, 0);
  advance(100);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(player->ended());
  EXPECT_EQ(stream()->closeCount, 1);
  EXPECT_EQ(stream()->seekCount, 0);  // an intro plays once
  EXPECT_EQ(native->videoPlane().stream(), nullptr);
  // A long wait, in case a timer left from playback would report the end a second time.
  advance(20000);
  EXPECT_EQ(ends, 1);
}

TEST_F(VideoTest, BeforeTheSizeIsKnownTheRectangleIsEmpty) {
  auto player = std::make_shared<SimpleStageVideo>("intro.mp4");
  native->addChild(player);
  // An unknown size fits as 0 by 0, which leaves the middle of the 640 by 1136 stage.
  EXPECT_EQ(player->videoRect(), QRect(320, 568, 0, 0));
  core::Loop::runPending();
  EXPECT_EQ(player->videoRect(), QRect(320, 568, 0, 0));
}

TEST_F(VideoTest, SkipControlAppearsAfterOneSecondAndATapAnywhereEndsTheVideo) {
  // Long enough that the end status cannot be what ends the video in this test.
  kit->durationMs = 60000;
  auto player = start();
  ASSERT_TRUE(player->skipOffBmp && player->skipOnBmp);
  // Pressed picture below the normal one, both invisible until the control appears.
  EXPECT_LT(player->getChildIndex(player->skipOnBmp.get()), player->getChildIndex(player->skipOffBmp.get()));
  EXPECT_EQ(player->skipOffBmp->alpha(), 0);
  EXPECT_EQ(player->skipOnBmp->alpha(), 0);

  advance(900);
  // An early tap is dropped, not remembered: the video does not end when the control appears 100
  // ms later.
  tap({20, 20});
  EXPECT_EQ(ends, 0);  // within the first second taps do nothing
  EXPECT_EQ(player->skipOffBmp->alpha(), 0);
  EXPECT_EQ(player->skipOnBmp->alpha(), 0);
  advance(100);
  EXPECT_EQ(player->skipOffBmp->alpha(), 1);
  EXPECT_EQ(player->skipOnBmp->alpha(), 0);

  // Press shows the pressed picture, moving off the player or lifting the normal one.
  touch(vesto::TouchPhase::Began, {320, 100});
  EXPECT_EQ(player->skipOnBmp->alpha(), 1);
  EXPECT_EQ(player->skipOffBmp->alpha(), 0);
  // The stage is 1136 high, so y 2000 lies outside the player and the press no longer counts as
  // one on it.
  touch(vesto::TouchPhase::Moved, {320, 2000});
  EXPECT_EQ(player->skipOnBmp->alpha(), 0);
  EXPECT_EQ(player->skipOffBmp->alpha(), 1);
  touch(vesto::TouchPhase::Ended, {320, 2000});
  advance(500);
  EXPECT_EQ(ends, 0);  // a drag away is no tap

  tap({20, 20});  // far from the skip picture
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(stream()->closeCount, 1);
  advance(60000);
  EXPECT_EQ(ends, 1);
}

TEST_F(VideoTest, WithoutSkipButtonOnlyTheEndStatusEndsTheVideo) {
  auto player = start("intro.mp4", false, false);
  EXPECT_EQ(player->skipOffBmp, nullptr);
  EXPECT_EQ(player->skipOnBmp, nullptr);
  // Past the first second, when a player with a skip button would react to the tap.
  advance(1500);
  tap({320, 568});
  EXPECT_EQ(ends, 0);
  advance(1500);
  EXPECT_EQ(ends, 1);
}

TEST_F(VideoTest, DriveModeReplaysTwiceAndIsCutAtTenSeconds) {
  // Drive mode seeks back at the first two end statuses and ends at the third, or at 10000 ms if
  // that comes first. At 3000 ms per play the third end falls at 9000. At 4000 ms it seeks at 4000
  // and 8000, and the cap comes before the third end at 12000.
  struct Case {
    double duration;
    double endAt;  // ms after arrival
    int loops;
  } cases[] = {
      {3000, 9000, 2},    // three plays, then its end status
      {4000, 10000, 2},   // cut by the cap during its third play
      {12000, 10000, 0},  // cut during its first play
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.duration);
    kit->durationMs = c.duration;
    // The counter runs on across players, so each row starts it from zero.
    ends = 0;
    auto player = start("rule.mp4", true, true);
    advance(c.endAt - 1);
    EXPECT_EQ(ends, 0);
    advance(1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(player->loop, c.loops);
    EXPECT_EQ(stream()->seekCount, c.loops);
    advance(30000);
    EXPECT_EQ(ends, 1);
    player->removeFromParent();
  }
}

TEST_F(VideoTest, OverlayFollowsTheVideo) {
  struct Case {
    QString file;
    bool driveMode;
    bool drive;  // a drive-mode overlay
    bool reward;
    unsigned color;
  } cases[] = {
      {QDir(KORVEL_INSTALL_DIR).filePath(SimpleStageVideo::REWARD_VIDEO), false, false, true, 0xEDC71A},
      {"rule.mp4", true, true, false, 0x58A4DE},
      // The drive-mode test wins over the reward file.
      {QDir(KORVEL_INSTALL_DIR).filePath(SimpleStageVideo::REWARD_VIDEO), true, true, false, 0x58A4DE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    auto player = start(c.file, c.driveMode, true, "bottom");
    ASSERT_NE(player->overlay(), nullptr);
    auto* drive = dynamic_cast<VideoContourForDriveMode*>(player->overlay().get());
    EXPECT_EQ(drive != nullptr, c.drive);
    EXPECT_EQ(player->getChildAt(1), player->overlay());  // above the touch surface
    EXPECT_EQ(player->overlay()->titleField()->color(), c.color);
    EXPECT_EQ(player->overlay()->blinkTimer() != nullptr, c.reward);
    if (drive) {
      EXPECT_EQ(drive->subtitleField()->text(), "Rule text");
    }
    // Held here so that the overlay can be examined after the end sequence, whatever the player
    // does with its own pointer.
    auto overlay = player->overlay();
    // This tap falls within the first second and does nothing; the one after advance(1000) ends
    // the video.
    tap({0, 0});
    advance(1000);
    tap({0, 0});
    EXPECT_EQ(overlay->blinkTimer(), nullptr);  // frozen by the end sequence
    player->removeFromParent();
  }
}

TEST_F(VideoTest, PlaneAvailabilityMovesThePictureWithoutInterruptingPlay) {
  // Set before the player starts, so it begins on the video object and not on the plane.
  native->setVideoPlaneAvailable(false);
  kit->durationMs = 60000;
  auto player = start();
  EXPECT_FALSE(player->onPlane());
  EXPECT_TRUE(player->onVideoObject());
  ASSERT_NE(player->videoObject(), nullptr);
  EXPECT_EQ(native->getChildAt(0), player->videoObject());  // beneath everything else
  EXPECT_TRUE(player->videoObject()->smoothing());
  advance(25);
  EXPECT_EQ(player->videoObject()->x(), 0);
  EXPECT_EQ(player->videoObject()->y(), 388);
  EXPECT_EQ(player->videoObject()->displayWidth(), 640);
  EXPECT_EQ(player->videoObject()->displayHeight(), 360);

  native->setVideoPlaneAvailable(true);
  EXPECT_TRUE(player->onPlane());
  EXPECT_FALSE(player->onVideoObject());
  // Moving to the plane takes the video object off the stage but the player keeps it, and it
  // returns to the lowest place when the plane goes away again.
  EXPECT_EQ(player->videoObject()->parent(), nullptr);
  EXPECT_EQ(native->videoPlane().stream().get(), stream());
  EXPECT_EQ(native->videoPlane().viewport(), QRect(0, 388, 640, 360));

  native->setVideoPlaneAvailable(false);
  EXPECT_TRUE(player->onVideoObject());
  EXPECT_EQ(native->videoPlane().stream(), nullptr);
  EXPECT_EQ(native->getChildAt(0), player->videoObject());
  // Moving the picture hands over the same stream; a second entry in played would mean that the
  // video had started again.
  EXPECT_EQ(stream()->played.size(), 1u);  // play went on throughout
  EXPECT_EQ(ends, 0);

  advance(1000);
  tap({10, 10});
  EXPECT_EQ(ends, 1);
  // The end sequence has to take the video object off the stage too, as this video ended while it
  // was in use.
  EXPECT_EQ(player->videoObject()->parent(), nullptr);
}

TEST_F(VideoTest, ResizeRefitsVideoTouchSurfaceAndSkipPictures) {
  auto player = start();
  advance(25);
  const double pic = player->skipOffBmp->texture()->width() / player->skipOffBmp->texture()->height();
  struct Case {
    // The second row returns to the starting size and expects the starting rectangle, so refitting
    // must not build on the previous result.
    double W, H;
    QRect video;
  } cases[] = {{1136, 640, {0, 0, 1136, 639}}, {640, 1136, {0, 388, 640, 360}}, {750, 900, {0, 239, 750, 421}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.W)) + "x" + std::to_string(int(c.H)));
    setStage(c.W, c.H);
    EXPECT_EQ(player->videoRect(), c.video);
    EXPECT_EQ(native->videoPlane().viewport(), c.video);
    EXPECT_DOUBLE_EQ(player->touchSurface()->width(), c.W);
    EXPECT_DOUBLE_EQ(player->touchSurface()->height(), c.H);
    const double shorter = std::min(c.W, c.H);
    for (const auto& bmp : {player->skipOffBmp, player->skipOnBmp}) {
      // At 1136 by 640 the picture is 0.15 * 640 = 96 wide and its x is 1136 - 96 - 22.72 =
      // 1017.28. The size follows the shorter side, while the margins follow the width and the
      // height separately. Both pictures share one place, so a press only has to swap their alpha.
      EXPECT_NEAR(bmp->width(), 0.15 * shorter, 1e-9);
      EXPECT_NEAR(bmp->height(), 0.15 * shorter / pic, 1e-9);
      EXPECT_NEAR(bmp->x(), c.W - bmp->width() - 0.02 * c.W, 1e-9);
      EXPECT_NEAR(bmp->y(), c.H - bmp->height() - 0.02 * c.H, 1e-9);
    }
  }
}

TEST_F(VideoTest, AnUnplayableFileSendsNoEndAndEndsByTheSkipTapOrTheCap) {
  kit->failing = true;
  auto player = start();
  advance(5000);
  EXPECT_EQ(ends, 0);
  tap({100, 100});  // the skip timer started with the play attempt
  EXPECT_EQ(ends, 1);

  ends = 0;
  // The kit is still failing and this player has no skip button, which leaves the cap as the one
  // thing that can end it.
  auto rule = start("rule.mp4", true, false);
  advance(9999);
  EXPECT_EQ(ends, 0);
  advance(1);
  EXPECT_EQ(ends, 1);
}

TEST_F(VideoTest, TheEndSequenceRunsOnceWhateverFiresIt) {
  // A skip tap, then the cap and the stream's end status would all end a drive-mode video.
  kit->durationMs = 3000;
  auto player = start("rule.mp4", true, true);
  advance(1000);
  tap({300, 300});
  EXPECT_EQ(ends, 1);
  // Kept so that the closed stream can still be made to send a picture and an end status by hand,
  // as a late device message would.
  auto* s = stream();
  s->sendFrame(QImage(QSize(10, 10), QImage::Format_ARGB32_Premultiplied));
  s->dispatchEventWith(device::VideoStream::PLAYBACK_END);
  // Takes the clock to 13000 ms, beyond the cap at 10000 and beyond three plays of 3000 ms.
  advance(12000);
  tap({300, 300});
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(s->closeCount, 1);
}

}  // namespace
