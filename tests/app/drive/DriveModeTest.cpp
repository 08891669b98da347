/*
 * Checks the drive mode screen: its layout, the mascot that follows the tilt, the stop picture
 * that follows the speed, the sharing of a mood and the closing of the screen. Tests open it from
 * the booted menu and drive it with fake sensor readings, taps and frames. The screen also
 * controls the rule engine SME_Manager, which is created on first use, outlives the screen and is
 * paused, resumed and reset along with it. Time passes just through frames(), where 200 frames are
 * 5 s.
 */
#include <cmath>

#include "DriveFixture.h"
#include "SME_Manager.h"
#include "button/PictureButton.h"
#include "controls/ScrollContainer.h"
#include "core/Random.h"
#include "device/DataStorage.h"
#include "drivemode/DriveMode.h"
#include "drivemode/Mood.h"
#include "drivemode/MoodItem.h"
#include "events/VideoEvents.h"
#include "recommendationTemplates/TemplateGenerator.h"
#include "synchro/rules/MediaVo.h"
#include "synchro/rules/ProductRecVo.h"
#include "synchro/rules/RuleVo.h"
#include "synchro/rules/SmeRuleVo.h"
#include "tween/Tween.h"
#include "vesto/FrameClip.h"
#include "vesto/Image.h"
#include "vesto/Shape.h"

namespace {

// A constant draw takes chance out of the screen, so the tests can name the exact mascot frame
// they expect.
class HalfRandom : public core::Random {
 public:
  double next() override { return 0.5; }
};

class DriveModeTest : public DriveTest {
 protected:
  void SetUp() override {
    DriveTest::SetUp();
    core::Random::install(std::make_shared<HalfRandom>());
  }
  void TearDown() override {
    // The screens are torn down while the fixed random source is still installed; after that the
    // default comes back.
    DriveTest::TearDown();
    core::Random::install(nullptr);
  }
  std::shared_ptr<DriveMode> openDriveMode() {
    auto d = open<DriveMode>(NavEvents::NavEvent_DRIVEMODE_START, "DriveMode");
    EXPECT_TRUE(d && d->mascot) << "drive mode is built";
    return d;
  }
  // Gives the name of the mascot's current picture, or a null string while it has none, so that a
  // missing picture fails the comparison instead of crashing the test.
  static QString shown(const DriveMode& d) { return d.mascot->texture() ? d.mascot->texture()->name() : QString(); }
  void tapOn(vesto::DisplayObject* o) { tap(o->getBounds(nullptr).center()); }
};

}  // namespace

// Checks positions in stage coordinates, with W and H as the stage size, so the expected values
// follow from shares of the stage rather than from fixed pixels.
TEST_F(DriveModeTest, RoadMascotAndButtonsInPlace) {
  bootMenu();
  auto d = openDriveMode();
  ASSERT_TRUE(d);
  EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "[class DriveMode]");
  ASSERT_GE(d->road->numFrames(), 12);
  EXPECT_TRUE(d->road->isPlaying());
  EXPECT_EQ(d->road->fps(), 24);
  // The names must rise strictly, which rules out both a wrong order and a picture that is used
  // twice.
  for (int i = 1; i < d->road->numFrames(); ++i)
    EXPECT_LT(d->road->frames()[i - 1]->name(), d->road->frames()[i]->name());
  EXPECT_NEAR(d->road->getBounds(&stage2D()).height(), H, 0.01);
  EXPECT_EQ(d->stopPicture->alpha(), 1);

  // The mascot starts upright, 754 design pixels high, centred, its top at a quarter height.
  EXPECT_EQ(shown(*d), "SK8correction_00026");
  const QRectF m = d->mascot->getBounds(&stage2D());
  EXPECT_NEAR(m.height(), 754, 0.01);
  EXPECT_NEAR(m.center().x(), W / 2, 0.01);
  EXPECT_NEAR(m.top(), H / 4, 0.01);

  // Stacking: road, stop, the base layers, mascot, share and calibrate, back.
  EXPECT_EQ(d->getChildAt(0), d->road);
  EXPECT_EQ(d->getChildAt(1), d->stopPicture);
  // The base layers lie between the stop picture and the mascot. Their number is left open, so the
  // mascot is checked against the header instead of a fixed index.
  const int mascotAt = d->getChildIndex(d->mascot.get());
  EXPECT_GT(mascotAt, d->getChildIndex(d->header.get()));
  EXPECT_EQ(d->getChildAt(d->numChildren() - 1), d->backButton);

  // Buttons 6 % of the stage high; back 0.75 of its size in from the bottom left corner; the row
  // of share and calibrate centred, level with its top.
  const QRectF back = d->backButton->getBounds(&stage2D());
  const QRectF share = d->shareButton->getBounds(&stage2D());
  const QRectF calibrate = d->calibrateButton->getBounds(&stage2D());
  EXPECT_NEAR(back.height(), 0.06 * H, 0.01);
  EXPECT_NEAR(back.center().x(), 0.75 * back.width(), 0.01);
  EXPECT_NEAR(back.center().y(), H - 0.75 * back.height(), 0.01);
  EXPECT_NEAR(share.top(), back.top(), 0.01);
  EXPECT_NEAR(calibrate.top(), back.top(), 0.01);
  EXPECT_NEAR(calibrate.left() - share.right(), 0.05 * W, 0.01);
  // Equal margins on the left and on the right mean that the pair is centred as a whole.
  EXPECT_NEAR(share.left(), W - calibrate.right(), 0.01);
}

TEST_F(DriveModeTest, TiltPicksTheFrameAndCalibrateStartsAgain) {
  bootMenu();
  auto d = openDriveMode();
  ASSERT_TRUE(d);
  tilt(0.2, 1, 0);  // the reference: upright
  EXPECT_EQ(shown(*d), "SK8correction_00024");
  hold(1.2, 1, 0);  // leaning far to one side: the jitter at the low end
  EXPECT_EQ(shown(*d), "SK8correction_0002");
  // Calibrating shows the starting picture at once and drops the reference. The same lean that
  // gave the low end before is then the new upright position and gives frame 00024 again.
  tapOn(d->calibrateButton.get());
  EXPECT_EQ(shown(*d), "SK8correction_00026");
  tilt(1.2, 1, 0);  // the new reference
  EXPECT_EQ(shown(*d), "SK8correction_00024");
}

TEST_F(DriveModeTest, StopPictureFadesOnlyWhenTheStateChanges) {
  bootMenu();
  auto d = openDriveMode();
  ASSERT_TRUE(d);
  auto source = geo->last();
  ASSERT_TRUE(source);
  // Below 2 km/h the car counts as standing, negative speeds included. NaN is not below 2, so it
  // counts as moving. Each step builds on the state left by the one before, and a fade is expected
  // just where that state changes.
  const struct {
    const char* name;
    double kmh;
    bool fades;
    double alpha;
  } steps[] = {
      {"slow while standing", 1, false, 1},     {"2 km/h moves", 2, true, 0},        {"faster", 50, false, 0},
      {"1.99 km/h stands", 1.99, true, 1},      {"negative stands", -3.6, false, 1}, {"no number moves", NAN, true, 0},
      {"negative stands again", -3.6, true, 1},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    // The source takes metres per second: 2 km/h is sent as about 0.56, and -3.6 km/h as -1.
    source->sendSpeed(s.kmh / 3.6);
    // The tween is checked before a frame passes, since the fade has to start with the speed
    // reading itself.
    EXPECT_EQ(tween::isTweening(d->stopPicture.get()), s.fades);
    frames(20);  // 0.5 s: any fade is over
    EXPECT_EQ(d->stopPicture->alpha(), s.alpha);
  }
}

TEST_F(DriveModeTest, RuleVideoGoesToTheHostWithThePrivateFolder) {
  QString played;
  bool fromDrive = false;
  // Stands in for the host's video player: it notes the file and the flag and returns an empty
  // sprite as the display object.
  KorvelWendrix::setStageVideoFactory([&](const QString& file, bool isFromDriveMode, const QString&, const QString&,
                                          const QString&, bool) -> vesto::DisplayObjectPtr {
    played = file;
    fromDrive = isFromDriveMode;
    return std::make_shared<vesto::Sprite>();
  });
  bootMenu();
  auto d = openDriveMode();
  ASSERT_TRUE(d);
  VideoEvents video(VideoEvents::VideoEvents_PLAY_STAGE);
  video.isFromDriveMode = true;
  video.url = "17.mp4";
  // The event goes through the engine, as a rule's video does, and carries the bare file name. The
  // screen has to put the private folder in front of it.
  SME_Manager::instance().dispatchEvent(video);
  EXPECT_EQ(played, QDir(DataStorage::filePrivate()).filePath("17.mp4"));
  EXPECT_TRUE(fromDrive);
  // The factory is held globally and refers to the local variables played and fromDrive, so it is
  // removed before they go out of scope.
  KorvelWendrix::setStageVideoFactory({});
}

TEST_F(DriveModeTest, ShareOpensThePickerOverTheScreenAndItsCloseRemovesIt) {
  bootMenu();
  auto d = openDriveMode();
  ASSERT_TRUE(d);
  tapOn(d->shareButton.get());
  ASSERT_TRUE(d->mood);
  EXPECT_EQ(d->getChildAt(d->numChildren() - 1), d->mood);
  // The backing lies directly below the picker and above the rest of the screen, back button
  // included.
  EXPECT_EQ(d->getChildAt(d->numChildren() - 2), d->moodBacking);
  EXPECT_NEAR(d->moodBacking->getBounds(&stage2D()).width(), W, 1.01);
  frames(1);
  // Index 2 is the third row, and its mood is the one named in the share subject below.
  auto row = std::dynamic_pointer_cast<MoodItem>(d->mood->list->itemAt(2));
  ASSERT_TRUE(row);
  tapOn(row->band.get());
  // One tap on a row both shares the mood and closes the picker, and the backing has to go with
  // it.
  EXPECT_FALSE(d->mood);
  EXPECT_FALSE(d->moodBacking);
  EXPECT_EQ(d->getChildAt(d->numChildren() - 1), d->backButton);
  ASSERT_EQ(social->shares.size(), 1u);
  EXPECT_EQ(social->shares[0].subject, "KORVEL Wendrix App - My Mood : ANGRY");
}

TEST_F(DriveModeTest, BackAndReturnFromBackgroundClose) {
  bootMenu();
  auto d = openDriveMode();
  ASSERT_TRUE(d);
  tapOn(d->backButton.get());
  frames(1);
  EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "NONE");
  EXPECT_FALSE(manager().getObjClass("DriveMode"));
  // d keeps the closed screen alive, so this shows that closing stops the road animation and does
  // not leave that to destruction.
  EXPECT_FALSE(d->road->isPlaying());
  EXPECT_FALSE(SensorManager::instance().hasAccelerometer());

  d = openDriveMode();
  ASSERT_TRUE(d);
  // The picker is left open on purpose: the return from the background has to close the screen
  // from this state too.
  tapOn(d->shareButton.get());  // the picker goes with the screen
  backgroundAndBack();
  EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "NONE");
  EXPECT_FALSE(manager().getObjClass("DriveMode"));
  EXPECT_TRUE(d->isDisposed());
  EXPECT_FALSE(SensorManager::instance().hasGeolocation());
}

namespace {

// A valid priority-1 video rule and a weather group already known: the engine plays the rule at
// its first tick after creation or reset.
void oneWeatherRule() {
  GlobalVars::WEATHER_CODE = 500;
  // The media key 101 is the id that the rule below refers to, so the two have to match.
  GlobalVars::MEDIAS_DICT[101] = std::make_shared<MediaVo>("mp4", "vid101", "", 1, 101, "Video");
  auto rule = std::make_shared<RuleVo>();
  rule->type = QStringLiteral("SME_RULE");
  rule->smeRule = std::make_shared<SmeRuleVo>(101, 1, "rain ahead");
  rule->priority = 1;
  // The list is empty but not null: the rule has no conditions of its own to meet.
  rule->clauses = std::make_shared<ClauseList>();
  GlobalVars::RULES = std::make_shared<RuleList>(RuleList{rule});
}

}  // namespace

TEST_F(DriveModeTest, EngineRunsWhileOpenPausesForThePickerAndResetsOnReopening) {
  bootMenu();
  // The rule is in place before the screen opens, because opening it starts the engine.
  oneWeatherRule();
  int videos = 0;
  stage2D().addEventListener(VideoEvents::VideoEvents_PLAY_STAGE, nullptr, "v", [&](core::Event&) { ++videos; });
  // The engine does not exist before drive mode opens. DriveTest drops it after each test, so an
  // earlier test cannot have left one behind.
  EXPECT_FALSE(SME_Manager::hasInstance());
  auto d = openDriveMode();
  ASSERT_TRUE(d);
  ASSERT_TRUE(SME_Manager::hasInstance());
  SME_Manager& engine = SME_Manager::instance();
  EXPECT_FALSE(engine.paused);
  frames(200);  // 5 s: the first tick plays the rule
  EXPECT_EQ(videos, 1);
  ASSERT_TRUE(engine.lastPlay());
  // The time is copied here, so it can be compared after the pause; a reset would have cleared it.
  const double played = *engine.lastPlay();
  EXPECT_EQ(engine.currentWeatherCode(), 500);

  // The picker pauses the engine; its close resumes it without a reset.
  tapOn(d->shareButton.get());
  EXPECT_TRUE(engine.paused);
  frames(1);
  tapOn(std::dynamic_pointer_cast<MoodItem>(d->mood->list->itemAt(0))->band.get());
  EXPECT_FALSE(engine.paused);
  EXPECT_EQ(engine.lastPlay(), played);
  EXPECT_EQ(engine.currentWeatherCode(), 500);

  // Closing pauses it; the engine lives on.
  tapOn(d->backButton.get());
  frames(1);
  EXPECT_TRUE(engine.paused);
  // Another 10 s pass, twice the time in which the rule played before, and the paused engine plays
  // nothing.
  frames(400);
  EXPECT_EQ(videos, 1);

  // Opening again resumes and resets it: the rule plays again at the first tick.
  d = openDriveMode();
  ASSERT_TRUE(d);
  // It is the same engine object, so the empty play time and the weather code 0 below come from a
  // reset and not from a new instance.
  EXPECT_EQ(&SME_Manager::instance(), &engine);
  EXPECT_FALSE(engine.paused);
  EXPECT_FALSE(engine.lastPlay());
  EXPECT_EQ(engine.currentWeatherCode(), 0);
  frames(200);
  // The reset forgot the last play, so the rule is free to play again although it has already run
  // once.
  EXPECT_EQ(videos, 2);
}

TEST_F(DriveModeTest, ReturnFromBackgroundClosesARecommendationOverTheScreenToo) {
  // Makes the recommendation screen known to the app before it boots, so that launchTemplate can
  // open it later.
  registerScreen("ProductTemplate");
  bootMenu();
  auto d = openDriveMode();
  ASSERT_TRUE(d);
  // The key 7 is the id passed to launchTemplate below, which finds the product by it.
  GlobalVars::PRODUCT_VO_DICT[7] = std::make_shared<ProductRecVo>(7, -1, -1);
  ASSERT_TRUE(TemplateGenerator::launchTemplate("DRIVE", "PRODUCT_REC", 7));
  frames(1);
  EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "[class ProductTemplate]");
  backgroundAndBack();
  // Both layers have to go at once: the recommendation and the drive mode beneath it, together
  // with the flag that says a recommendation is on display.
  EXPECT_FALSE(GlobalVars::RECO_DISPLAYED);
  EXPECT_FALSE(manager().getObjClass("ProductTemplate"));
  EXPECT_FALSE(manager().getObjClass("DriveMode"));
  EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "NONE");
}
