/*
 * Checks the lookups between country codes and country names against a small table that is loaded
 * before each test. SetUp passes the text through CountryTableLoader::fill, which stores the
 * records in GlobalVars, and ConfigHelper answers from them together with languageValue. This
 * state is global, so TearDown resets it and each test sets the language before it asks.
 */
#include <gtest/gtest.h>

#include "configuration/ConfigHelper.h"
#include "configuration/CountryTableLoader.h"
#include "globalvars/GlobalVars.h"

namespace {

class ConfigHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Records 1 and 3 share the code AT, and records 2 and 4 share the name Deutschland, so both
    // lookup directions meet a duplicate.
    CountryTableLoader::fill(
        "header\r"
        "1;AT;Oesterreich;Austria;1;2;3;4;5;6;7;8;\r"
        "2;DE;Deutschland;Germany;1;2;3;4;5;6;7;8;\r"
        "3;AT;Österreich;Austria (new);1;2;3;4;5;6;7;8;\r"
        "4;LI;Deutschland;Liechtenstein;1;2;3;4;5;6;7;8;\r");
  }
  void TearDown() override { GlobalVars::reset(); }
};

TEST_F(ConfigHelperTest, NameFromCodeFollowsTheLanguageAndTheLastRecord) {
  GlobalVars::languageValue = "de_DE";
  EXPECT_EQ(ConfigHelper::getCountryNameFromCode("AT"), "Österreich");
  GlobalVars::languageValue = "en_US";
  EXPECT_EQ(ConfigHelper::getCountryNameFromCode("AT"), "Austria (new)");
  EXPECT_TRUE(ConfigHelper::getCountryNameFromCode("Other").isNull());
  EXPECT_TRUE(ConfigHelper::getCountryNameFromCode("at").isNull());
  EXPECT_TRUE(ConfigHelper::getCountryNameFromCode(QString()).isNull());
  // A language that is neither German nor English gives a null string even for a known code; there
  // is no fallback to one of the two names.
  GlobalVars::languageValue = "fr_FR";
  EXPECT_TRUE(ConfigHelper::getCountryNameFromCode("AT").isNull());
}

TEST_F(ConfigHelperTest, CodeFromNameMatchesEitherNameAndTheLastRecord) {
  GlobalVars::languageValue = "en_US";
  EXPECT_EQ(ConfigHelper::getcountryCodeFromName("Germany"), "DE");
  EXPECT_EQ(ConfigHelper::getcountryCodeFromName("Oesterreich"), "AT");  // the German name also matches
  EXPECT_EQ(ConfigHelper::getcountryCodeFromName("Deutschland"), "LI");  // later record wins
  EXPECT_TRUE(ConfigHelper::getcountryCodeFromName("Other").isNull());
  EXPECT_TRUE(ConfigHelper::getcountryCodeFromName("Andere").isNull());
  EXPECT_TRUE(ConfigHelper::getcountryCodeFromName().isNull());
  EXPECT_TRUE(ConfigHelper::getcountryCodeFromName(QString()).isNull());
  GlobalVars::languageValue = "";
  EXPECT_TRUE(ConfigHelper::getcountryCodeFromName("Germany").isNull());
}

}  // namespace
