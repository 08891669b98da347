#include <QDomDocument>
#include <QFile>

#include "VideoFixture.h"
#include "drivemode/ClassicVideoPlayer.h"
#include "strokePokko/VideoContour.h"
#include "strokePokko/VideoContourForDriveMode.h"
#include "vesto/Renderer.h"

namespace {

using Contour = VideoContour;
using DriveContour = VideoContourForDriveMode;

TEST_F(VideoTest, FrameLiesAlongTheEdgesAndFollowsResizesWithItsFirstThickness) {
  auto overlay = std::make_shared<Contour>("NICE", "", 0xEDC71A, false);
  native->addChild(overlay);
  EXPECT_DOUBLE_EQ(overlay->thickness(), 25);
  EXPECT_EQ(overlay->getChildAt(0), overlay->frame());  // always the lowest child
  QImage frame;
  vesto::Renderer::render(*native, frame, QSize(640, 1136));
  const QRgb yellow = qRgb(0xED, 0xC7, 0x1A);
  // The points sit on both sides of the inner edge. On a 640 by 1136 stage a 25 pixel frame covers
  // x 0 to 24 and x 615 to 639, and at the bottom it starts at y 1111, so 24 and 615 are yellow
  // while y 1110 is still black.
  for (QPoint p : {QPoint(0, 600), QPoint(24, 600), QPoint(639, 600), QPoint(615, 600), QPoint(320, 0),
                   QPoint(320, 24), QPoint(320, 1135), QPoint(0, 0), QPoint(639, 1135)})
    EXPECT_EQ(frame.pixel(p), yellow) << p.x() << "," << p.y();
  for (QPoint p : {QPoint(26, 600), QPoint(613, 600), QPoint(320, 1110)})
    EXPECT_EQ(frame.pixel(p), qRgb(0, 0, 0)) << p.x() << "," << p.y();

  // A resize redraws the frame to the new stage, as thick as before.
  setStage(1136, 640);
  EXPECT_DOUBLE_EQ(overlay->thickness(), 25);
  vesto::Renderer::render(*native, frame, QSize(1136, 640));
  // On the turned stage the right band starts at 1136 - 25 = 1111 and the bottom band at 640 - 25
  // = 615, so x 1130 and y 620 are inside the frame and x 1100 is not.
  EXPECT_EQ(frame.pixel(1130, 320), yellow);
  EXPECT_EQ(frame.pixel(1100, 320), qRgb(0, 0, 0));
  EXPECT_EQ(frame.pixel(600, 620), yellow);
}

TEST_F(VideoTest, TitlesSitByOrientationAndScale) {
  // With t = 25 SX, the titles sit at x = t + 40 SX and y = t + 70 SY, apart from the reward title
  // in landscape. In the second row y is 25 + 105 = 130, and the sizes are 50 * 1.5 = 75 and 42 *
  // 1.5 = 63. In the last row x is 12.5 + 20 = 32.5 and the drive title's y is 12.5 + 35 = 47.5.
  struct Case {
    double W, H;
    double rewardX, rewardY, rewardSize;
    double driveX, driveY, driveSize;
  } cases[] = {
      // SX = SY = 1 in portrait: reward (65, 95) size 50; drive (65, 95) size 42.
      {640, 1136, 65, 95, 50, 65, 95, 42},
      // Portrait with SY = 1.5: both move down with SY.
      {640, 1704, 65, 130, 75, 65, 130, 63},
      // Landscape with SX = 1, SY = 1.5: the reward title moves up to t + 50 SY and takes 50 SX.
      {1136, 960, 65, 100, 50, 65, 130, 63},
      // Landscape at half size (thickness 12.5).
      {568, 320, 32.5, 37.5, 25, 32.5, 47.5, 21},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.W)) + "x" + std::to_string(int(c.H)));
    setStage(c.W, c.H);
    auto reward = std::make_shared<Contour>("NICE JOB", "ignored", 0xEDC71A, true);
    auto drive = std::make_shared<DriveContour>("Slow down, it is raining", "ignored", 0x58A4DE, false, "500");
    native->addChild(reward);
    native->addChild(drive);
    const double t = 25 * GlobalVars::SCALEX;
    EXPECT_DOUBLE_EQ(reward->thickness(), t);
    EXPECT_EQ(reward->titleField()->text(), "NICE JOB");
    EXPECT_EQ(reward->titleField()->color(), 0xEDC71Au);
    EXPECT_TRUE(reward->titleField()->bold());
    EXPECT_EQ(reward->titleField()->fontName(), "korvelHd");
    EXPECT_DOUBLE_EQ(reward->titleField()->x(), c.rewardX);
    EXPECT_DOUBLE_EQ(reward->titleField()->y(), c.rewardY);
    EXPECT_DOUBLE_EQ(reward->titleField()->fontSize(), c.rewardSize);

    // The drive-mode overlay has a fixed title and shows the text it was given in the subtitle
    // field. The second argument appears in neither overlay.
    EXPECT_EQ(drive->titleField()->text(), "DRIVE");
    EXPECT_EQ(drive->titleField()->color(), 0x58A4DEu);
    EXPECT_DOUBLE_EQ(drive->titleField()->x(), c.driveX);
    EXPECT_DOUBLE_EQ(drive->titleField()->y(), c.driveY);
    EXPECT_DOUBLE_EQ(drive->titleField()->fontSize(), c.driveSize);
    auto sub = drive->subtitleField();
    EXPECT_EQ(sub->text(), "Slow down, it is raining");
    EXPECT_EQ(sub->color(), 0xFFFFFFu);
    EXPECT_DOUBLE_EQ(sub->fontSize(), 28 * GlobalVars::SCALEY);
    EXPECT_DOUBLE_EQ(sub->x(), t + 50 * GlobalVars::SCALEX);
    // The box leaves the same margin on both sides: at a width of 640 it starts at 75 and is 640 -
    // 150 = 490 wide.
    EXPECT_DOUBLE_EQ(sub->boxWidth(), c.W - 2 * (t + 50 * GlobalVars::SCALEX));
    // Under the title by 10 plus SY pixels (a sum, not a product).
    EXPECT_DOUBLE_EQ(sub->y(), c.driveY + drive->titleField()->height() + 10 + GlobalVars::SCALEY);
    ASSERT_NE(drive->pictogram(), nullptr);
    EXPECT_DOUBLE_EQ(drive->pictogram()->x(), sub->x());
    // The 30 is not scaled; the half-size row expects the same distance.
    EXPECT_DOUBLE_EQ(drive->pictogram()->y(), sub->y() + 30);

    // A later layout moves neither the drive-mode text nor its pictogram.
    const QPointF subAt(sub->x(), sub->y());
    // Swapping the sides turns the stage, which would give other coordinates if the text were laid
    // out again.
    setStage(c.H, c.W);
    EXPECT_EQ(QPointF(sub->x(), sub->y()), subAt);
    reward->removeFromParent();
    drive->removeFromParent();
    setStage(c.W, c.H);
  }
}

// The pictogram sits 30 px below the top of the rule's text, so a second line would run into
// it: every video rule of the sample content keeps its text to one line on a 640 px stage.
TEST_F(VideoTest, EverySampleRuleTextFitsOneLineAboveThePictogram) {
  QFile file(QString(KORVEL_SOURCE_DIR) + "/tools/standin/content/rules.xml");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QDomDocument rules;
  ASSERT_TRUE(rules.setContent(&file));
  const QDomNodeList videoRules = rules.elementsByTagName("smeRule");
  ASSERT_GE(videoRules.size(), 3);
  auto textHeight = [this](const QString& text) {
    auto drive = std::make_shared<DriveContour>(text, "", 0x58A4DE, false, "500");
    native->addChild(drive);
    const double h = drive->subtitleField()->textBounds().height();
    drive->removeFromParent();
    return h;
  };
  const double oneLine = textHeight("Rain");
  ASSERT_GT(oneLine, 0);
  for (int i = 0; i < videoRules.size(); ++i) {
    const QString text = videoRules.at(i).firstChildElement("subtitle").text();
    EXPECT_DOUBLE_EQ(textHeight(text), oneLine) << text.toStdString();
  }
}

// The code is matched as a whole text, not as a number or a prefix: "80" and " 800" give no
// picture although "800" does. A code without a picture leaves the pictogram null and the rest of
// the overlay intact.
TEST_F(VideoTest, WeatherCodeChoosesThePictogram) {
  struct Case {
    const char* code;
    const char* picture;  // "" for none
  } cases[] = {
      {"200", "thunderstormCls"}, {"300", "rainCls"},  {"500", "rainCls"},       {"502", "showerRainCls"},
      {"600", "snowCls"},         {"700", "mistCls"},  {"800", "skyIsClearCls"}, {"801", "fewCloudsCls"},
      {"802", "scatteredCloudsCls"}, {"803", "fewCloudsCls"}, {"", ""}, {"804", ""}, {"80", ""}, {" 800", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    auto drive = std::make_shared<DriveContour>("Rule", "", 0x58A4DE, false, c.code);
    native->addChild(drive);
    if (*c.picture) {
      ASSERT_NE(drive->pictogram(), nullptr);
      EXPECT_EQ(drive->pictogram()->texture(), EmbeddedPictures::texture(c.picture));
      EXPECT_GT(drive->pictogram()->texture()->width(), 1);  // the installed picture, not the blank
      EXPECT_EQ(drive->numChildren(), 4);
    } else {
      EXPECT_EQ(drive->pictogram(), nullptr);
      EXPECT_EQ(drive->numChildren(), 3);  // frame, title and text are there all the same
    }
    drive->removeFromParent();
  }
}

TEST_F(VideoTest, BlinkShowsAndHidesFrameAndTitleEvery250ms) {
  auto blinking = std::make_shared<Contour>("NICE", "", 0xEDC71A, true);
  auto steady = std::make_shared<Contour>("NICE", "", 0xEDC71A, false);
  auto drive = std::make_shared<DriveContour>("Rule", "", 0x58A4DE, true, "800");
  // The casts give the three pointers one common type, which the braced list needs.
  for (const auto& o : {std::static_pointer_cast<Contour>(blinking), steady, std::static_pointer_cast<Contour>(drive)})
    native->addChild(o);
  EXPECT_EQ(steady->titleField()->color(), 0xFFFFFFu);  // white without blinking
  EXPECT_EQ(steady->blinkTimer(), nullptr);
  auto shown = [](const Contour& o) { return o.frame()->visible() && o.titleField()->visible(); };
  auto hidden = [](const Contour& o) { return !o.frame()->visible() && !o.titleField()->visible(); };
  EXPECT_TRUE(shown(*blinking));
  advance(249);
  EXPECT_TRUE(shown(*blinking));
  // The switch comes exactly at 250 ms: still shown at 249, hidden at 250, shown again at 500 and
  // hidden at 750.
  advance(1);
  EXPECT_TRUE(hidden(*blinking));
  EXPECT_TRUE(hidden(*drive));
  EXPECT_TRUE(drive->subtitleField()->visible());  // the rule text and pictogram do not blink
  EXPECT_TRUE(drive->pictogram()->visible());
  advance(250);
  EXPECT_TRUE(shown(*blinking));
  advance(250);
  EXPECT_TRUE(hidden(*blinking));
  EXPECT_TRUE(shown(*steady));

  // Stopping does not bring the frame and title back, so an overlay stopped in its hidden half
  // stays hidden. The same call also ends its reaction to resizes.
  blinking->removeEvents();  // frozen as it is
  advance(1000);
  EXPECT_TRUE(hidden(*blinking));
  const QPointF at(blinking->titleField()->x(), blinking->titleField()->y());
  setStage(1136, 640);
  EXPECT_EQ(QPointF(blinking->titleField()->x(), blinking->titleField()->y()), at);  // no longer follows resizes
}

TEST_F(VideoTest, LoopingPlayerReplaysEndlesslyStretchedOverTheScreen) {
  kit->durationMs = 2000;
  auto player = std::make_shared<ClassicVideoPlayer>(native.get(), "loop.mp4");
  EXPECT_EQ(kit->last(), nullptr);  // nothing before init
  // The constructor opens no stream; init() does, and it may run before the player is on the
  // stage.
  player->init();
  native->addChild(player);
  ASSERT_NE(stream(), nullptr);
  EXPECT_EQ(stream()->played, std::vector<QString>{"loop.mp4"});
  // A 16:9 video fills the 9:16 screen, distorted.
  advance(25);
  EXPECT_EQ(player->videoObject()->videoWidth(), 960);
  EXPECT_EQ(player->videoObject()->displayWidth(), 640);
  EXPECT_EQ(player->videoObject()->displayHeight(), 1136);
  EXPECT_EQ(player->videoObject()->x(), 0);
  EXPECT_EQ(player->videoObject()->y(), 0);
  // The clock is 25 ms ahead of the round count, so each step of 2000 ms crosses one end of the
  // video. After round 20 it stands at 40025 ms with 20 seeks.
  for (int round = 1; round <= 20; ++round) {
    advance(2000);
    ASSERT_EQ(stream()->seekCount, round);
  }
  // Replaying seeks within the one open stream, and none of the twenty ends is reported as the end
  // of the video.
  EXPECT_EQ(stream()->closeCount, 0);
  EXPECT_EQ(ends, 0);
  // Its size is taken once: a rotation does not change it.
  setStage(1136, 640);
  EXPECT_EQ(player->videoObject()->displayWidth(), 640);
}

}  // namespace
