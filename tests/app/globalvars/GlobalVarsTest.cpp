/*
 * Checks the life cycle of the global state: init() creates the asset managers and queues both
 * language bundles, and reset() returns the variables to their launch values so that init() can
 * run again. The fixture supplies a manual clock and a temporary install folder, because the
 * bundles are read later, by the loop and by timers, and not inside init().
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <set>

#include "core/Clock.h"
#include "core/Files.h"
#include "core/Loop.h"
#include "globalvars/GlobalVars.h"
#include "globalvars/InstallFolder.h"
#include "locale/LocaleManager.h"

namespace {

class GlobalVarsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock = std::make_shared<core::ManualClock>();
    core::Clock::install(clock);
    ASSERT_TRUE(dir.isValid());
    InstallFolder::setOverride(dir.path());
  }
  // The order matters. reset() drops the locale manager first, then the loop is drained while the
  // folder override and manual clock are still in place, so leftover work can't run against the
  // real ones.
  void TearDown() override {
    GlobalVars::reset();
    core::Loop::runPending();
    InstallFolder::setOverride({});
    core::Clock::install(nullptr);
  }
  std::shared_ptr<core::ManualClock> clock;
  QTemporaryDir dir;
};

TEST_F(GlobalVarsTest, InitCreatesTheManagersAndReadsEnglishThenGerman) {
  // In the file, "\\n" is a backslash followed by an n, which the lookup below returns as a real
  // line break. The final "\n" merely ends the line.
  ASSERT_TRUE(core::files::writeAtomic(dir.path() + "/locale/en_US/bundleName.txt", "CALL_POLICE=CALL\\nPOLICE\n"));
  ASSERT_TRUE(core::files::writeAtomic(dir.path() + "/locale/de_DE/bundleName.txt", "CALL_POLICE=POLIZEI\\nANRUFEN\n"));
  EXPECT_FALSE(GlobalVars::isInitialised());
  GlobalVars::init();
  EXPECT_TRUE(GlobalVars::isInitialised());

  // A set folds duplicates, so a size of 7 proves the managers are distinct. One null would still
  // count as an entry, hence the separate check for nullptr.
  const std::set<vesto::AssetManager*> managers = {
      GlobalVars::ASSETS_MANAGER_NAVIGATION.get(), GlobalVars::ASSETS_MANAGER_DRIVEMODE.get(),
      GlobalVars::ASSETS_MANAGER_PHOTOBOOTH.get(), GlobalVars::ASSETS_MANAGER_STROKEPOKKO.get(),
      GlobalVars::ASSETS_MANAGER_CONFIG.get(),     GlobalVars::ASSETS_MANAGER_DASHBOARD.get(),
      GlobalVars::ASSETS_MANAGER_MEDIAS_SYNC.get()};
  EXPECT_EQ(managers.size(), 7u);
  EXPECT_EQ(managers.count(nullptr), 0u);
  ASSERT_NE(GlobalVars::locales, nullptr);
  EXPECT_EQ(GlobalVars::locales->queueSize(), 2u);

  const auto* firstLocales = GlobalVars::locales.get();
  GlobalVars::init();  // a later call changes nothing
  EXPECT_EQ(GlobalVars::locales.get(), firstLocales);

  core::Loop::runPending();
  EXPECT_TRUE(GlobalVars::locales->hasBundle("en_US", "bundleName"));
  EXPECT_FALSE(GlobalVars::locales->hasBundle("de_DE", "bundleName"));
  // One bundle is read at a time, and the next starts from a timer. Each pass moves the clock on
  // and then runs what has become due, until German is in as well.
  for (int i = 0; i < 5; ++i) {
    clock->advance(1);
    core::Loop::runPending();
  }
  EXPECT_EQ(GlobalVars::locales->getString("bundleName", "CALL_POLICE"), "POLIZEI\nANRUFEN");
  // The language is looked up on each getString call, so switching it needs no reload.
  GlobalVars::languageValue = "en_US";
  EXPECT_EQ(GlobalVars::locales->getString("bundleName", "CALL_POLICE"), "CALL\nPOLICE");
}

// Each variable gets a value unlike its launch value first; otherwise a reset that skipped it
// would go unnoticed.
TEST_F(GlobalVarsTest, ResetRestoresTheLaunchValues) {
  GlobalVars::init();
  GlobalVars::SCALEX = 2;
  GlobalVars::blockAutoOrientInt = 3;
  GlobalVars::deviceAutoOrientBool = false;
  GlobalVars::countryValue = "AT";
  GlobalVars::languageValue = "en_US";
  GlobalVars::disclaimerDontShowAgainValue = "true";
  GlobalVars::APP_VERSION_NUMBER = "1.0.0";
  GlobalVars::countryDe << "Andere";
  GlobalVars::CURRENT_SCREEN = "NONE";
  GlobalVars::RECO_DISPLAYED = true;
  GlobalVars::TEMPERATURE = 21;
  GlobalVars::NAV_COLOR_ARRAY.push_back(0xBB1B23);
  GlobalVars::PASSWORD = "secret";

  GlobalVars::reset();
  EXPECT_FALSE(GlobalVars::isInitialised());
  EXPECT_TRUE(std::isnan(GlobalVars::SCALEX));
  EXPECT_EQ(GlobalVars::blockAutoOrientInt, 0);
  EXPECT_TRUE(GlobalVars::deviceAutoOrientBool);
  EXPECT_EQ(GlobalVars::countryValue, "DE");
  EXPECT_EQ(GlobalVars::languageValue, "de_DE");
  EXPECT_EQ(GlobalVars::disclaimerDontShowAgainValue, "false");
  EXPECT_TRUE(GlobalVars::APP_VERSION_NUMBER.isNull());
  EXPECT_TRUE(GlobalVars::countryDe.isEmpty());
  EXPECT_TRUE(GlobalVars::CURRENT_SCREEN.isNull());
  EXPECT_FALSE(GlobalVars::RECO_DISPLAYED);
  EXPECT_TRUE(std::isnan(GlobalVars::TEMPERATURE));
  EXPECT_TRUE(GlobalVars::NAV_COLOR_ARRAY.empty());
  EXPECT_TRUE(GlobalVars::PASSWORD.isNull());
  EXPECT_EQ(GlobalVars::locales, nullptr);
  EXPECT_EQ(GlobalVars::ASSETS_MANAGER_NAVIGATION, nullptr);

  GlobalVars::init();  // and can be set up again
  EXPECT_NE(GlobalVars::locales, nullptr);
}

}  // namespace
