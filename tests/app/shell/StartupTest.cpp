/*
 * Checks the app's start-up: the gate that holds back the 2D root, the choice of first-run
 * screens, the intro video, the font names, the text catalogue and the first menu frame. Tests set
 * the device language, settings file or globals before boot(), because the document acts on them
 * from there on. After boot() only the synchronous part has run; pump() or a hand-driven clock
 * delivers the rest, so checks placed between the two see the half-started state. appCanStartValue
 * counts the fulfilled conditions, and the root starts at 2.
 */
#include "ShellFixture.h"
#include "events/NavEvents.h"
#include "events/VideoEvents.h"
#include "locale/LocaleManager.h"
#include "vesto/Fonts.h"

namespace {

TEST_F(ShellTest, FirstRunOpensTheGateOnceTheContextExists) {
  boot();
  EXPECT_EQ(doc->appCanStartValue, 1);  // no settings file: the first condition counts at once
  EXPECT_FALSE(doc->vesto()->isStarted());
  EXPECT_TRUE(SplashScreen::getInstance().parent() != nullptr);
  pump();
  EXPECT_EQ(doc->appCanStartValue, 2);
  EXPECT_TRUE(doc->vesto()->isStarted());
  // The native launch picture leaves when the root starts.
  EXPECT_EQ(SplashScreen::getInstance().parent(), nullptr);
  EXPECT_EQ(GlobalVars::languageValue, "en_US");
  EXPECT_EQ(GlobalVars::countryValue, "DE");
}

// Unlike a first run, which stands at 1 right after boot(), an existing file leaves the gate at 0
// until its asynchronous read completes.
TEST_F(ShellTest, GateWaitsForTheSettingsReadInEitherOrder) {
  for (bool contextFirst : {false, true}) {
    SCOPED_TRACE(contextFirst ? "context first" : "settings first");
    writeConfig("1.0.0", "true", "AT", "de_DE");
    boot();
    EXPECT_EQ(doc->appCanStartValue, 0);
    int starts = 0;
    // Added before the context is announced by hand, so a second announcement during pump() would
    // make the count 2.
    doc->vesto()->layer().addEventListener(vesto::GpuLayer::CONTEXT3D_CREATE, nullptr, "count",
                                           [&](core::Event&) { ++starts; });
    if (contextFirst) {
      doc->vesto()->layer().notifyContextCreated();
      EXPECT_EQ(doc->appCanStartValue, 1);
      EXPECT_FALSE(doc->vesto()->isStarted());
    }
    pump();
    EXPECT_EQ(doc->appCanStartValue, 2);
    EXPECT_TRUE(doc->vesto()->isStarted());
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(GlobalVars::languageValue, "de_DE");
    EXPECT_EQ(GlobalVars::countryValue, "AT");
    // Rebuilds the shell for the next pass. Ending on SetUp() leaves a complete fixture for the
    // TearDown() that the test framework runs itself.
    TearDown();
    SetUp();
  }
}

TEST_F(ShellTest, UnreadableSettingsFileCountsAsAFirstRun) {
  const QString dir = QDir(folders->documents).filePath("Wendrix");
  QDir().mkpath(dir);
  QFile f(QDir(dir).filePath("config.xml"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("<data><country>AT</country");  // not well-formed
  // Closing flushes the buffered bytes, so the document finds the broken text on disk when it
  // boots.
  f.close();
  // Differs from the fixture's "en" and is absent from the file, so de_DE below can only come from
  // the device.
  caps->languageCode = "de";
  boot();
  pump();
  EXPECT_TRUE(doc->vesto()->isStarted());
  EXPECT_EQ(GlobalVars::languageValue, "de_DE");
  EXPECT_TRUE(doc->displayUserMessageBool);
}

// One row of the decision table: the fields up to debug are inputs, the last two the expected
// outcome. Without a config, version and dontShow are ignored.
struct FirstRunCase {
  const char* name;
  bool config;
  const char* version;  // nullptr: the installed one
  const char* dontShow;
  bool debug;
  bool disclaimer;
  bool configAndVideoAfter;
};

TEST_F(ShellTest, FirstRunDecision) {
  const FirstRunCase cases[] = {
      {"no settings file", false, nullptr, "true", false, true, true},
      {"no settings file, debug", false, nullptr, "true", true, false, false},
      {"other version", true, "0.9.0", "true", false, true, true},
      {"same version, show again", true, nullptr, "false", false, true, false},
      {"same version, don't show", true, nullptr, "true", false, false, false},
  };
  // The temporary folder outlives TearDown(), so the rows without a settings file must come before
  // those that write one. A stored 0.9.0 brings the disclaimer back despite "true".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.config) writeConfig(c.version ? c.version : KORVEL_APP_VERSION, c.dontShow);
    GlobalVars::DEBUG_MODE = c.debug;
    boot();
    pump();  // context, settings and the navigation assets
    EXPECT_EQ(doc->root()->launchConfigAndVideoAfter, c.configAndVideoAfter);
    EXPECT_EQ(InterfaceManager::getInstance().contextRebootCreatedTypeHandler == NavEvents::NavEvent_DISCLAIMER_START,
              c.disclaimer);
    TearDown();
    SetUp();
  }
}

TEST_F(ShellTest, AcceptedDisclaimerPlaysTheIntroAndOpensTheSettings) {
  registerScreen("LegalDisclaimer");
  registerScreen("ConfigComponent");
  QString playedFile;
  // The factory is static and captures a local by reference, so it is cleared at the end of the
  // test.
  KorvelWendrix::setStageVideoFactory([&](const QString& file, bool, const QString&, const QString&, const QString&,
                                          bool skip) {
    playedFile = file;
    EXPECT_TRUE(skip);
    return std::make_shared<vesto::Sprite>();
  });
  boot();
  pump();
  EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "[class LegalDisclaimer]");
  NavEvents stop(NavEvents::NavEvent_DISCLAIMER_STOP);
  stage2D().dispatchEvent(stop);
  EXPECT_TRUE(playedFile.endsWith("assets/video/introVideo.mp4"));
  EXPECT_TRUE(playedFile.startsWith(QString(KORVEL_INSTALL_DIR)));
  EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "[class ConfigComponent]");
  // While the video plays the 2D scene is hidden and untouchable.
  EXPECT_FALSE(native->gpuLayers().front()->visible());
  EXPECT_FALSE(stage2D().touchable());
  native->dispatchEventWith(KorvelWendrix::END_STAGE_VIDEO);
  EXPECT_TRUE(native->gpuLayers().front()->visible());
  EXPECT_TRUE(stage2D().touchable());
  EXPECT_EQ(doc->stageVideoPlayer, nullptr);
  KorvelWendrix::setStageVideoFactory({});
}

}  // namespace

namespace {

TEST_F(ShellTest, FontNamesAreAliasesOfTheInstalledFaces) {
  boot();
  EXPECT_EQ(vesto::Fonts::font("korvelHd", 20).family(), "DejaVu Sans");
  // Only the start is compared, so a longer family name beginning the same way passes too.
  EXPECT_TRUE(vesto::Fonts::font("korvelHdLow", 20).family().startsWith("DejaVu Sans"));
  EXPECT_EQ(vesto::Fonts::font("digit", 20).family(), "DejaVu Sans Mono");
}

}  // namespace

namespace {

TEST_F(ShellTest, StartWaitsForTheTextCatalogueBeforeItsFirstMessages) {
  caps->languageCode = "de";
  boot();
  // Runs the loop without advancing the test clock, so the timer cannot fire yet.
  core::Loop::runPending();  // the gate opens; the German bundle waits for its start timer
  ASSERT_TRUE(doc->vesto()->isStarted());
  ASSERT_GT(GlobalVars::locales->queueSize(), 0u);
  EXPECT_EQ(SplashScreenVesto::getInstance().parent(), doc->root().get());
  EXPECT_FALSE(GlobalVars::IS_LOADING_SUB_APP);  // nothing of the start sequence ran yet
  pump();
  EXPECT_EQ(GlobalVars::locales->getString("bundleName", "NO_NETWORK"), "Bitte überprüfe deine Internetverbindung");
  EXPECT_EQ(SplashScreenVesto::getInstance().parent(), nullptr);  // and the start went on
}

}  // namespace

namespace {

// The frame that shows the built menu comes when the menu is ready, not up to a frame
// interval later.
TEST_F(ShellTest, TheReadyMenuIsDrawnWithoutWaitingForTheNextFrameTime) {
  // The installed version with "true" skips the disclaimer, so the start reaches the menu without
  // input.
  writeConfig(KORVEL_APP_VERSION, "true");
  boot();
  native->startFrames();
  std::vector<double> frames;
  native->addEventListener(native::NativeStage::EXIT_FRAME, nullptr, "frames",
                           [&](core::Event&) { frames.push_back(clock->now()); });
  // Steps of 1 ms catch the moment of readiness exactly, where pump() would jump 25 ms; the limit
  // ends a start that never gets ready.
  for (int ms = 0; ms < 3000 && !app->isReady(); ++ms) {
    clock->advance(1);
    EXPECT_TRUE(loopdrain::settle());
  }
  ASSERT_TRUE(app->isReady());
  const double readyAt = clock->now();
  frames.clear();
  // Runs what is due now without moving time. Were the menu ready at 1010 and its frame due only
  // at 1025, the list would stay empty.
  clock->advance(0);
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(frames.front(), readyAt);
  native->stopFrames();
}

}  // namespace
