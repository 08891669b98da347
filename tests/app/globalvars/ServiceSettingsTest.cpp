/*
 * Checks where the service settings come from: built-in defaults, then the ini file in the install
 * folder, then environment variables on top. load() writes its results to static variables of
 * GlobalVars and ServiceSettings, so the fixture clears the environment, redirects the install
 * folder and resets GlobalVars around each test.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/Files.h"
#include "globalvars/GlobalVars.h"
#include "globalvars/InstallFolder.h"
#include "globalvars/ServiceSettings.h"

namespace {

class ServiceSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    InstallFolder::setOverride(dir.path());
    // Variables inherited from the developer's shell would override the file and break the
    // expected values.
    for (const char* name : kEnv) qunsetenv(name);
  }
  void TearDown() override {
    for (const char* name : kEnv) qunsetenv(name);
    InstallFolder::setOverride({});
    GlobalVars::reset();
  }
  // Used for clearing both before and after a test, so a variable newly read by load() belongs in
  // this list too.
  static constexpr const char* kEnv[] = {"KORVEL_SERVER_URL", "KORVEL_USER", "KORVEL_PASSWORD", "KORVEL_APP_ID",
                                         "KORVEL_WEATHER_KEY"};
  QTemporaryDir dir;
};

TEST_F(ServiceSettingsTest, InstalledFileThenEnvironment) {
  ASSERT_TRUE(core::files::writeAtomic(ServiceSettings::filePath(),
                                       "[server]\nurl=https://content.example/wendrix/rest/\nuser=driver\n"
                                       "password=abcd\n[facebook]\nappId=123456\n[weather]\nkey=k1,k2\n"));
  ServiceSettings::load();
  EXPECT_EQ(GlobalVars::SERVER_URL, "https://content.example/wendrix/rest/");
  EXPECT_EQ(GlobalVars::USER, "driver");
  EXPECT_EQ(GlobalVars::PASSWORD, "abcd");
  EXPECT_EQ(GlobalVars::APP_ID, "123456");
  // The comma does not split the entry: both keys arrive as one string.
  EXPECT_EQ(ServiceSettings::WEATHER_KEY, "k1,k2");

  qputenv("KORVEL_SERVER_URL", "http://127.0.0.1:9999/wendrix/rest/");
  qputenv("KORVEL_PASSWORD", "wxyz");
  qputenv("KORVEL_USER", "");  // set but empty: the file's entry stays
  // Loading again applies the environment over the file entry by entry, so APP_ID, which has no
  // variable set, keeps the file's value.
  ServiceSettings::load();
  EXPECT_EQ(GlobalVars::SERVER_URL, "http://127.0.0.1:9999/wendrix/rest/");
  EXPECT_EQ(GlobalVars::PASSWORD, "wxyz");
  EXPECT_EQ(GlobalVars::USER, "driver");
  EXPECT_EQ(GlobalVars::APP_ID, "123456");
}

TEST_F(ServiceSettingsTest, WithoutAFileTheDefaultsApply) {
  ServiceSettings::load();
  EXPECT_EQ(GlobalVars::SERVER_URL, "http://127.0.0.1:8765/wendrix/rest/");
  EXPECT_EQ(GlobalVars::USER, "korvel");
  EXPECT_TRUE(GlobalVars::PASSWORD.isEmpty());
  EXPECT_TRUE(GlobalVars::APP_ID.isEmpty());
}

TEST_F(ServiceSettingsTest, TheShippedTemplateHoldsUsableValues) {
  // KORVEL_SOURCE_DIR has to be defined by the build as a quoted string literal, since
  // QStringLiteral accepts nothing else.
  ServiceSettings::load(QStringLiteral(KORVEL_SOURCE_DIR) + "/config/services.ini");
  EXPECT_EQ(GlobalVars::SERVER_URL, "http://127.0.0.1:8765/wendrix/rest/");
  EXPECT_EQ(GlobalVars::USER, "korvel");
  // Only the form is checked, so the template's value may change without touching this test.
  EXPECT_TRUE(QRegularExpression("^[a-z]{4}$").match(GlobalVars::PASSWORD).hasMatch());
  EXPECT_TRUE(QRegularExpression("^[0-9]+$").match(GlobalVars::APP_ID).hasMatch());
}

}  // namespace
