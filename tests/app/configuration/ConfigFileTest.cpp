/*
 * These tests cover the settings file in both directions: WriteXmlConfig turns the static
 * GlobalVars into XML, and ConfigReader turns XML back into GlobalVars, with fallbacks for missing
 * or unknown values. Each test works in its own temporary folder, which serves as the install
 * folder and also holds the settings file. Because the settings are process-wide statics, tests
 * overwrite or reset them between a write and a read, so that a match can only come from the file.
 * A read completes on the loop, so it needs a loop run before its result can be checked.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <vector>

#include "WarningLog.h"
#include "configuration/ConfigReader.h"
#include "configuration/CountryTableLoader.h"
#include "configuration/WriteXmlConfig.h"
#include "core/Clock.h"
#include "core/Files.h"
#include "core/Loop.h"
#include "globalvars/GlobalVars.h"
#include "globalvars/InstallFolder.h"

namespace {

class ConfigFileTest : public ::testing::Test {
 protected:
  // A failed ASSERT in here makes GoogleTest skip the test body, so no test runs without a valid
  // folder.
  void SetUp() override {
    core::Clock::install(std::make_shared<core::ManualClock>());
    ASSERT_TRUE(dir.isValid());
    InstallFolder::setOverride(dir.path());
    GlobalVars::CONFIG_FILE = dir.path() + "/public/config.xml";
    installVersion("1.0.0");
  }
  void TearDown() override {
    // Tasks still queued run before the globals are reset; left over, they would run in the next
    // test and change its settings.
    core::Loop::runPending();
    GlobalVars::reset();
    InstallFolder::setOverride({});
    core::Clock::install(nullptr);
  }

  // Replaces the application descriptor in the install folder, from which writeXml() takes the
  // version it records. A failed ASSERT leaves only this helper, not the calling test.
  void installVersion(const char* version) {
    const QByteArray descriptor = QByteArray("<application xmlns=\"urn:korvel:application:1\"><versionNumber>") +
                                  version + "</versionNumber></application>";
    ASSERT_TRUE(core::files::writeAtomic(dir.path() + "/app.xml", descriptor));
  }

  void writeConfig(const QByteArray& content) { ASSERT_TRUE(core::files::writeAtomic(GlobalVars::CONFIG_FILE, content)); }

  // Runs the start-up read to its end; the result tells whether the file counted as read.
  bool readConfig() {
    // Empty means the callback has not run, which is different from a callback that reported
    // false. The callback holds a reference to this local, so the loop has to run before the
    // function returns.
    std::optional<bool> result;
    ConfigReader::read([&](bool fileRead) { result = fileRead; });
    EXPECT_FALSE(result.has_value()) << "completion ran inside read()";
    core::Loop::runPending();
    EXPECT_TRUE(result.has_value()) << "the read never completed";
    return result.value_or(false);
  }

  // Equality compares all four texts, but a null QString equals an empty one. Tests that care
  // about the difference check APP_VERSION_NUMBER.isNull() separately.
  struct Settings {
    QString version, disclaimer, country, language;
    bool operator==(const Settings&) const = default;
  };
  static Settings current() {
    return {GlobalVars::APP_VERSION_NUMBER, GlobalVars::disclaimerDontShowAgainValue, GlobalVars::countryValue,
            GlobalVars::languageValue};
  }

  QTemporaryDir dir;
};

TEST_F(ConfigFileTest, WritesTheExactFormat) {
  ASSERT_TRUE(WriteXmlConfig::writeXml());
  const QByteArray expected =
      "<data><appVersionNumber>1.0.0</appVersionNumber><disclaimerDontShowAgain>false</disclaimerDontShowAgain>"
      "<country>DE</country><language>de_DE</language></data>";
  // Fixes the length as well: one line with no XML declaration, no spaces between elements and no
  // final line break.
  EXPECT_EQ(expected.size(), 158);
  EXPECT_EQ(core::files::readAll(GlobalVars::CONFIG_FILE).data, expected);
}

// writeXml() changes the globals too: 0.9.0 is replaced by the installed 2.1.3, both in memory and
// in the file.
TEST_F(ConfigFileTest, WriteRecordsTheInstalledVersionAndReadsBackTheSameValues) {
  GlobalVars::APP_VERSION_NUMBER = "0.9.0";  // as read from an older file
  GlobalVars::disclaimerDontShowAgainValue = "true";
  GlobalVars::countryValue = "AT";
  GlobalVars::languageValue = "en_US";
  installVersion("2.1.3");
  ASSERT_TRUE(WriteXmlConfig::writeXml());
  EXPECT_EQ(GlobalVars::APP_VERSION_NUMBER, "2.1.3");
  const Settings written = current();

  // Clears the values so that the read has to supply them, then sets the path again so that it
  // finds the file just written.
  GlobalVars::reset();
  GlobalVars::CONFIG_FILE = dir.path() + "/public/config.xml";
  EXPECT_TRUE(readConfig());
  EXPECT_EQ(current(), written);
}

TEST_F(ConfigFileTest, ValuesAreEscapedAndReadBackUnchanged) {
  GlobalVars::disclaimerDontShowAgainValue = "a<b & \"c\"";
  ASSERT_TRUE(WriteXmlConfig::writeXml());
  const QByteArray bytes = core::files::readAll(GlobalVars::CONFIG_FILE).data;
  EXPECT_TRUE(bytes.contains("<disclaimerDontShowAgain>a&lt;b &amp; &quot;c&quot;</disclaimerDontShowAgain>"));
  // A different value is put in first; otherwise the check below would pass even if the read
  // changed nothing.
  GlobalVars::disclaimerDontShowAgainValue = "false";
  EXPECT_TRUE(readConfig());
  EXPECT_EQ(GlobalVars::disclaimerDontShowAgainValue, "a<b & \"c\"");
}

// Files whose values must survive being read, written back and read again.
TEST_F(ConfigFileTest, EveryValueReadIsWrittenBackUnchanged) {
  // An XML parser turns a literal carriage return into a line feed, so the writer has to emit it
  // as a character reference for the value to survive the second read.
  const std::vector<QByteArray> files = {
      // A carriage return inside a value, given as a character reference.
      "<data><appVersionNumber>1.0.0</appVersionNumber><disclaimerDontShowAgain>aimerDot&#xD;rue"
      "</disclaimerDontShowAgain><country>AT</country><language>en_US</language></data>",
      "<data><disclaimerDontShowAgain>a&#13;&#10;b&#13;c</disclaimerDontShowAgain></data>",
      // Runs of "=" that the reader takes in only because "<" breaks them up.
      "<data><appVersionNumber><![CDATA[<" + QByteArray(200, '=') + "<" + QByteArray(200, '=') + "]]></appVersionNumber></data>",
  };
  for (const QByteArray& file : files) {
    SCOPED_TRACE(file.constData());
    ASSERT_TRUE(ConfigReader::apply(file));
    const Settings read = current();
    // content() has to give back the version that was read, unlike writeXml(), which puts the
    // installed one in its place.
    const QByteArray written = WriteXmlConfig::content();
    GlobalVars::reset();
    ASSERT_TRUE(ConfigReader::apply(written)) << written.constData();
    const Settings again = current();
    // Going through the members one by one names the differing text in a failure, instead of
    // reporting only that the structs differ.
    for (auto field : {&Settings::version, &Settings::disclaimer, &Settings::country, &Settings::language})
      EXPECT_EQ((again.*field).toStdString(), (read.*field).toStdString()) << written.constData();
  }
}

TEST_F(ConfigFileTest, AFailedWriteIsReportedWithThePathAndTheReasonAndKeepsTheOldFile) {
  writeConfig("<data><country>AT</country></data>");
  const QString good = GlobalVars::CONFIG_FILE;
  // A file stands where the folder of the settings file would have to be.
  ASSERT_TRUE(core::files::writeAtomic(dir.path() + "/blocked", "x"));
  ASSERT_TRUE(QDir().mkpath(dir.path() + "/folder/config.xml"));
  // Three ways to fail: the parent folder cannot be made, the target is itself a folder, and the
  // path is empty.
  const struct {
    QString path;
    const char* reason;
  } cases[] = {{dir.path() + "/blocked/config.xml", "cannot create the folder"},
               {dir.path() + "/folder/config.xml", "directory"},
               {QString(), "no file name"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    GlobalVars::CONFIG_FILE = c.path;
    GlobalVars::countryValue = "FR";
    bool written;
    QStringList warnings;
    {
      // The log lives only for the write, so the previous message handler is back before the
      // checks run. Its lines are copied out because they are static and the next log clears them.
      WarningLog log;
      written = WriteXmlConfig::writeXml();
      warnings = WarningLog::lines();
    }
    EXPECT_FALSE(written);
    ASSERT_EQ(warnings.size(), 1);
    // For the empty path this looks for just ": ".
    EXPECT_TRUE(warnings[0].contains(c.path + ": ")) << warnings[0].toStdString();
    EXPECT_TRUE(warnings[0].contains(c.reason)) << warnings[0].toStdString();
    EXPECT_EQ(GlobalVars::countryValue, "FR");  // kept for the run
  }
  EXPECT_TRUE(QFileInfo(dir.path() + "/folder/config.xml").isDir());
  EXPECT_EQ(core::files::readAll(good).data, "<data><country>AT</country></data>");
}

TEST_F(ConfigFileTest, WithoutAFileTheLanguageFollowsTheDevice) {
  // Only "de" selects German; other languages and an empty one give en_US. The country stays DE in
  // each case.
  const std::pair<const char*, const char*> cases[] = {{"de", "de_DE"}, {"en", "en_US"}, {"fr", "en_US"}, {"", "en_US"}};
  for (const auto& [device, language] : cases) {
    GlobalVars::DEVICE_LANGUAGE = device;
    EXPECT_FALSE(readConfig()) << device;
    EXPECT_EQ(current(), (Settings{QString(), "false", "DE", language})) << device;
    // Null marks a first run. A file that was read but has no version element gives an empty,
    // non-null text instead.
    EXPECT_TRUE(GlobalVars::APP_VERSION_NUMBER.isNull());
  }
}

// One settings file and what reading it must give. A null version means that APP_VERSION_NUMBER
// has to stay null, while "" means empty but not null.
struct FileCase {
  const char* name;
  const char* content;  // nullptr: a folder stands at the file's path
  bool read;            // counts as a read file (otherwise as a first run)
  const char* version;
  const char* disclaimer;
  const char* country;
  const char* language;
};

class ConfigFiles : public ConfigFileTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(ConfigFiles, ReadToTheirSettings) {
  const FileCase& c = GetParam();
  // With "fr" the two language fallbacks can be told apart: without a usable file the device
  // decides and gives en_US, while a file that was read but lacks a valid language gives de_DE.
  GlobalVars::DEVICE_LANGUAGE = "fr";
  if (c.content)
    writeConfig(c.content);
  else
    ASSERT_TRUE(QDir().mkpath(GlobalVars::CONFIG_FILE));
  EXPECT_EQ(readConfig(), c.read);
  const Settings expected{c.version ? QString::fromUtf8(c.version) : QString(), c.disclaimer, c.country, c.language};
  EXPECT_EQ(current(), expected);
  EXPECT_EQ(GlobalVars::APP_VERSION_NUMBER.isNull(), c.version == nullptr);
}

// Surrounding white space is trimmed and the root's name does not matter, but codes are
// case-sensitive. In NotWellFormedCountsAsNoFile the country AT stands complete before the error,
// yet DE is expected: a broken file must not be applied in part. The last argument names each test
// after its case, so the names may hold only letters, digits and underscores and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Files, ConfigFiles,
    ::testing::Values(
        FileCase{"Complete",
                 "<data><appVersionNumber>1.0.0</appVersionNumber><disclaimerDontShowAgain>true"
                 "</disclaimerDontShowAgain><country>Other</country><language>en_US</language></data>",
                 true, "1.0.0", "true", "Other", "en_US"},
        FileCase{"ForeignRootAndWhiteSpace",
                 "<?xml version=\"1.0\"?>\n<settings>\n <language> en_US </language>\n <country>\tCH\n</country>\n"
                 " <appVersionNumber> 1.2 </appVersionNumber>\n</settings>\n",
                 true, "1.2", "", "CH", "en_US"},
        FileCase{"MissingElementsGiveEmptyTexts", "<data><country>AT</country></data>", true, "", "", "AT", "de_DE"},
        FileCase{"EmptyElements", "<data><appVersionNumber/><disclaimerDontShowAgain></disclaimerDontShowAgain></data>",
                 true, "", "", "DE", "de_DE"},
        FileCase{"UnknownLanguageAndCountryFallBack",
                 "<data><disclaimerDontShowAgain>true</disclaimerDontShowAgain><country>germany</country>"
                 "<language>fr_FR</language></data>",
                 true, "", "true", "DE", "de_DE"},
        FileCase{"LowerCaseCodeIsUnknown", "<data><country>at</country><language>EN_US</language></data>", true, "",
                 "", "DE", "de_DE"},
        FileCase{"NotWellFormedCountsAsNoFile", "<data><country>AT</country>", false, nullptr, "false", "DE", "en_US"},
        FileCase{"EmptyFileCountsAsNoFile", "", false, nullptr, "false", "DE", "en_US"},
        FileCase{"UnreadableCountsAsNoFile", nullptr, false, nullptr, "false", "DE", "en_US"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigFileTest, CountryIsCheckedAgainstTheLoadedTable) {
  // The table holds a header and a single record, AT. DE has no record either, so the fallback to
  // DE does not depend on the table. The ForeignRootAndWhiteSpace case fills no table, and there
  // CH is accepted.
  CountryTableLoader::fill("header\r1;AT;Österreich;Austria;144;133;122;1;2;Care;3;4;\r");
  writeConfig("<data><country>CH</country></data>");
  EXPECT_TRUE(readConfig());
  EXPECT_EQ(GlobalVars::countryValue, "DE");  // CH has the right form but no record
  writeConfig("<data><country>AT</country></data>");
  EXPECT_TRUE(readConfig());
  EXPECT_EQ(GlobalVars::countryValue, "AT");
}

}  // namespace
