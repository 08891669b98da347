/*
 * Looks up emergency, care and accident numbers by country code through SafetyHelper, against a
 * small table that SetUp loads with CountryTableLoader. DE stands in two rows, so that the choice
 * between duplicates shows. The table lives in shared state, which TearDown resets.
 */
#include <gtest/gtest.h>

#include "configuration/CountryTableLoader.h"
#include "globalvars/GlobalVars.h"
#include "safety/SafetyHelper.h"

namespace {

class SafetyHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CountryTableLoader::fill(
        "header\r"
        "r1;DE;Deutschland;Germany;112;110;112;0800 11;+49 800 11;Korvel Care;0800 22;+49 800 22;\r"
        "r2;AT;Österreich;Austria;144;133;122;none;;Korvel Hilfe;0800 33;+43 800 33;\r"
        "r3;DE;Deutschland neu;Germany new;1120;1100;1121;0800 44;+49 800 44;Korvel Care Neu;0800 55;+49 800 55;\r");
  }
  void TearDown() override { GlobalVars::reset(); }
};

// DE matches r1 and r3 and the later row wins in every column: police is 1100, not 110.
TEST_F(SafetyHelperTest, NumbersOfTheLastRecordWithTheCode) {
  EXPECT_EQ(SafetyHelper::getPolice("DE"), "1100");
  EXPECT_EQ(SafetyHelper::getFire("DE"), "1121");
  EXPECT_EQ(SafetyHelper::getEmergency("DE"), "1120");
  EXPECT_EQ(SafetyHelper::getCareName("DE"), "Korvel Care Neu");
  EXPECT_EQ(SafetyHelper::getCare("DE"), (QStringList{"0800 44", "+49 800 44"}));
  EXPECT_EQ(SafetyHelper::getAccident("DE"), (QStringList{"0800 55", "+49 800 55"}));
  // Cells come back as they stand: the word none is not treated as a missing number, and the empty
  // second cell keeps its place in the list.
  EXPECT_EQ(SafetyHelper::getCare("AT"), (QStringList{"none", ""}));
  EXPECT_EQ(SafetyHelper::getPolice("AT"), "133");
}

// The lower-case de finds nothing, so codes match by case. The paired getters still return two
// null entries, so a caller may index both without checking the size.
TEST_F(SafetyHelperTest, NoMatchGivesNull) {
  for (const QString& code : {QString("CH"), QString("Other"), QString("de"), QString()}) {
    EXPECT_TRUE(SafetyHelper::getPolice(code).isNull()) << code.toStdString();
    EXPECT_TRUE(SafetyHelper::getFire(code).isNull());
    EXPECT_TRUE(SafetyHelper::getEmergency(code).isNull());
    EXPECT_TRUE(SafetyHelper::getCareName(code).isNull());
    const QStringList care = SafetyHelper::getCare(code);
    ASSERT_EQ(care.size(), 2);
    EXPECT_TRUE(care[0].isNull() && care[1].isNull());
    const QStringList accident = SafetyHelper::getAccident(code);
    ASSERT_EQ(accident.size(), 2);
    EXPECT_TRUE(accident[0].isNull() && accident[1].isNull());
  }
}

TEST_F(SafetyHelperTest, CodeFromNameOrRowInAnyLanguage) {
  // Neither of the table's name languages, yet both names of Austria must resolve.
  GlobalVars::languageValue = "fr_FR";
  EXPECT_EQ(SafetyHelper::getCountryCodeFromName("Austria"), "AT");
  EXPECT_EQ(SafetyHelper::getCountryCodeFromName("Österreich"), "AT");
  EXPECT_TRUE(SafetyHelper::getCountryCodeFromName("Andere").isNull());
  EXPECT_TRUE(SafetyHelper::getCountryCodeFromName("Other").isNull());
  EXPECT_TRUE(SafetyHelper::getCountryCodeFromName(QString()).isNull());
  EXPECT_EQ(SafetyHelper::getCountryCode("r2"), "AT");
  EXPECT_TRUE(SafetyHelper::getCountryCode("r9").isNull());
}

}  // namespace
