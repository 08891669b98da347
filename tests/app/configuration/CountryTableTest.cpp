/*
 * Checks how the text of the country table becomes records and then sorted name lists. parse
 * returns the records in file order, fill stores them in GlobalVars and builds one list of names
 * for German and one for English, and load reads the file from the installation folder and reports
 * through a callback. The parse tests look at the return value alone, while fill and load leave
 * global state behind that TearDown has to clear.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "configuration/CountryTableLoader.h"
#include "configuration/countryVo.h"
#include "core/Clock.h"
#include "core/Files.h"
#include "core/Loop.h"
#include "globalvars/GlobalVars.h"
#include "globalvars/InstallFolder.h"

namespace {

const char* kHeader = "id;code;de;us;ambulance;police;fire;lokalCare;interCare;namingCare;lokalHotline;interHotline;";

// Lists the fields in column order, so one comparison covers a whole record and a swapped column
// shows up at once.
QStringList fieldsOf(const countryVo& c) {
  return {c.id,        c.countryCode, c.countryDe,  c.countryUs,    c.amabulance,  c.police,
          c.fireBrigade, c.lokalCare, c.interCare, c.namingCare, c.lokalHotline, c.interHotline};
}

// Joins header and records and ends the last one too: table({"a", "b"}) gives the header, CR, a,
// CR, b, CR.
QString table(const QStringList& records, const QString& end = "\r") {
  return QString::fromLatin1(kHeader) + end + records.join(end) + end;
}

class CountryTableTest : public ::testing::Test {
 protected:
  // The queued work runs first, so a load that is still waiting cannot fill the lists again after
  // they were reset.
  void TearDown() override {
    core::Loop::runPending();
    GlobalVars::reset();
    InstallFolder::setOverride({});
  }
};

TEST_F(CountryTableTest, TwelveTerminatedFieldsInFileOrder) {
  // A semicolon ends a field rather than separating two. The second record therefore has two empty
  // fields at its end, and the text after the twelfth semicolon is not taken over.
  const auto rows = CountryTableLoader::parse(table({"1;DE;Deutschland;Germany;112;110;112;0800 1;+49 800 1;Korvel Care;0800 2;+49 800 2;",
                                                     "2;AT;Österreich;Austria;144;133;122;none;none;Korvel Hilfe;;;ignored"}));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(fieldsOf(*rows[0]), (QStringList{"1", "DE", "Deutschland", "Germany", "112", "110", "112", "0800 1",
                                             "+49 800 1", "Korvel Care", "0800 2", "+49 800 2"}));
  EXPECT_EQ(fieldsOf(*rows[1]), (QStringList{"2", "AT", "Österreich", "Austria", "144", "133", "122", "none", "none",
                                             "Korvel Hilfe", "", ""}));
}

TEST_F(CountryTableTest, SpacesNextToSemicolonsBelongToTheFields) {
  const auto rows = CountryTableLoader::parse(table({"1; DE; Deutschland; Germany; 1; 2; 3; 4; 5; 6; 7; 8; "}));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(fieldsOf(*rows[0]),
            (QStringList{"1", " DE", " Deutschland", " Germany", " 1", " 2", " 3", " 4", " 5", " 6", " 7", " 8"}));
}

TEST_F(CountryTableTest, LineEndsAndQuotes) {
  const QString row = "1;DE;Deutschland;Germany;1;2;3;4;5;6;7;8;";
  // With CR LF the LF is left over after each CR, yet it neither adds a record nor spoils the next
  // one.
  EXPECT_EQ(CountryTableLoader::parse(table({row, row}, "\r\n")).size(), 2u);
  // With LF alone the whole table is one record: the header.
  EXPECT_TRUE(CountryTableLoader::parse(table({row, row}, "\n")).empty());

  // A CR inside quotes does not end the record and is dropped; the quotes stay.
  const auto quoted = CountryTableLoader::parse(table({"1;AT;\"Öster\rreich\";Austria;1;2;3;4;5;6;7;8;"}));
  ASSERT_EQ(quoted.size(), 1u);
  EXPECT_EQ(quoted[0]->countryDe, "\"Österreich\"");

  // White space around a comma is dropped, the comma stays.
  const auto comma = CountryTableLoader::parse(table({"9;KR;Korea , Republik;Korea,\tRepublic of;1;2;3;4;5;6;7;8;"}));
  ASSERT_EQ(comma.size(), 1u);
  EXPECT_EQ(comma[0]->countryDe, "Korea,Republik");
  EXPECT_EQ(comma[0]->countryUs, "Korea,Republic of");
}

TEST_F(CountryTableTest, RecordsWithFewerThanTwelveFieldsAreDropped) {
  // The first record has twelve values but just eleven semicolons, so its last field is not
  // terminated. The second has seven terminated fields. Record 3 alone reaches twelve.
  const auto rows = CountryTableLoader::parse(
      table({"1;DE;Deutschland;Germany;1;2;3;4;5;6;7;8", "2;AT;Österreich;Austria;1;2;3;", "3;CH;Schweiz;Switzerland;1;2;3;4;5;6;7;8;"}));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]->countryCode, "CH");
}

TEST_F(CountryTableTest, FillSortsTheNamesByLanguageAndAddsOther) {
  CountryTableLoader::fill(table({"1;AT;Österreich;Austria;1;2;3;4;5;6;7;8;", "2;ZM;Sambia;Zambia;1;2;3;4;5;6;7;8;",
                                  "3;EG;Ägypten;Egypt;1;2;3;4;5;6;7;8;", "4;AL;Albanien;Albania;1;2;3;4;5;6;7;8;",
                                  "5;NL;Niederlande;netherlands;1;2;3;4;5;6;7;8;"})
                               .toUtf8());
  // The order is that of a language, not of character codes: Ä sorts with A, so Ägypten stands
  // before Albanien, and the lower-case netherlands stands before Zambia. Andere and Other are
  // added after sorting; otherwise Andere would follow Albanien.
  EXPECT_EQ(GlobalVars::countryDe, (QStringList{"Ägypten", "Albanien", "Niederlande", "Österreich", "Sambia", "Andere"}));
  EXPECT_EQ(GlobalVars::countryUs, (QStringList{"Albania", "Austria", "Egypt", "netherlands", "Zambia", "Other"}));
  ASSERT_EQ(GlobalVars::countries.size(), 5u);
  EXPECT_EQ(GlobalVars::countries[0]->countryCode, "AT");  // file order
  EXPECT_EQ(GlobalVars::countries[4]->countryCode, "NL");
}

TEST_F(CountryTableTest, HeaderOnlyGivesOnlyTheOtherEntries) {
  CountryTableLoader::fill(QByteArray(kHeader) + "\r");
  EXPECT_TRUE(GlobalVars::countries.empty());
  EXPECT_EQ(GlobalVars::countryDe, QStringList{"Andere"});
  EXPECT_EQ(GlobalVars::countryUs, QStringList{"Other"});
}

TEST_F(CountryTableTest, LoadsFromTheInstallationFolderAndLeavesListsEmptyWhenUnreadable) {
  core::Clock::install(std::make_shared<core::ManualClock>());
  // The folder is empty at first, so the first load finds no file and must report false without
  // adding even the Andere and Other entries.
  QTemporaryDir dir;
  InstallFolder::setOverride(dir.path());
  std::optional<bool> ok;
  CountryTableLoader::load([&](bool r) { ok = r; });
  core::Loop::runPending();
  EXPECT_EQ(ok, std::optional<bool>(false));
  EXPECT_TRUE(GlobalVars::countryDe.isEmpty());
  EXPECT_TRUE(GlobalVars::countryUs.isEmpty());

  ASSERT_TRUE(core::files::writeAtomic(dir.path() + "/assets/countryNewGen.csv",
                                       table({"1;DE;Deutschland;Germany;1;2;3;4;5;6;7;8;"}).toUtf8()));
  // Clears the first answer, so that the next check can tell a new callback from the old one.
  ok.reset();
  CountryTableLoader::load([&](bool r) { ok = r; });
  // The answer does not come from within load but when the loop runs. The callback holds ok by
  // reference, so the loop has to run while ok still exists.
  EXPECT_FALSE(ok.has_value());
  core::Loop::runPending();
  EXPECT_EQ(ok, std::optional<bool>(true));
  EXPECT_EQ(GlobalVars::countryDe, (QStringList{"Deutschland", "Andere"}));
  core::Clock::install(nullptr);
}

}  // namespace
