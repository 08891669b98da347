/*
 * Covers the text bundles from single lines up to the queue that loads them. The parser tests call
 * parseBundle directly on strings; the manager tests write files below a temporary install folder,
 * add requests and then step the loop and a manual clock, since reading happens outside the call.
 * Lookups depend on GlobalVars::languageValue, which the tests change and the fixture puts back.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/Clock.h"
#include "core/Loop.h"
#include "globalvars/GlobalVars.h"
#include "globalvars/InstallFolder.h"
#include "locale/LanguageValue.h"
#include "locale/LocaleManager.h"

namespace {

// Each case: one bundle line, with line-break conversion on.
struct LineCase {
  // Becomes part of the generated test name, so it has to be unique and made of letters and digits
  // only.
  const char* name;
  const char* line;
  const char* key;
  const char* text;  // nullptr: the line defines nothing
};

class BundleLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(BundleLines, ParseToTheirEntry) {
  const LineCase& c = GetParam();
  const auto texts = LocaleManager::parseBundle(QString::fromUtf8(c.line), true);
  if (!c.text) {
    EXPECT_TRUE(texts.empty());
    return;
  }
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts.begin()->first, QString::fromUtf8(c.key));
  EXPECT_EQ(texts.begin()->second, QString::fromUtf8(c.text));
  // Blank text must be empty but not null, because a null string is how a lookup reports a missing
  // key.
  EXPECT_FALSE(texts.begin()->second.isNull());
}

// A line counts as an entry when it has an "=", so "//" is no protection by itself: "// a = b"
// defines the key "// a". With a second "=", the text ends there. Escaped breaks are converted
// before trimming, which is why "T=one\\n\\ntwo\\n" keeps the two inner breaks and loses the last
// one.
INSTANTIATE_TEST_SUITE_P(
    Format, BundleLines,
    ::testing::Values(LineCase{"Plain", "HAPPY=Glücklich", "HAPPY", "Glücklich"},
                      LineCase{"TwoEqualsKeepsTheMiddle", "A=first=second", "A", "first"},
                      LineCase{"BlankTextIsEmpty", "EMPTY= \t ", "EMPTY", ""},
                      LineCase{"NoEqualsDefinesNothing", "JUST_A_KEY", "", nullptr},
                      LineCase{"CommentWithoutEqualsIsIgnored", "// ALERTS", "", nullptr},
                      LineCase{"CommentWithEqualsIsAnEntry", "// a = b", "// a", "b"},
                      LineCase{"KeyAndTextAreTrimmed", " \tKEY \f= text \r", "KEY", "text"},
                      LineCase{"LeadingEscapedBreakIsTrimmed", "TEMPERATUR_IS= \\nAussentemperatur ist",
                               "TEMPERATUR_IS", "Aussentemperatur ist"},
                      LineCase{"InnerEscapedBreakBecomesABreak", "CALL_POLICE=POLIZEI\\nANRUFEN", "CALL_POLICE",
                               "POLIZEI\nANRUFEN"},
                      LineCase{"ParagraphBreaks", "T=one\\n\\ntwo\\n", "T", "one\n\ntwo"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BundleFile, CrLfGivesTheSameTextsAsLf) {
  // Five lines but two entries: the heading and the blank line define nothing, and A appears
  // twice.
  const QString lf = QStringLiteral("// HEAD\nA=1\n\nB = two words \nA=3\n");
  QString crlf = lf;
  crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  const auto texts = LocaleManager::parseBundle(lf, true);
  EXPECT_EQ(texts, LocaleManager::parseBundle(crlf, true));
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts.at("A"), "3");  // the later line wins
  EXPECT_EQ(texts.at("B"), "two words");
}

// With conversion off, the backslash and the n stay two separate characters.
TEST(BundleFile, WithoutConversionEscapesStayText) {
  const auto texts = LocaleManager::parseBundle(QStringLiteral("P=POLIZEI\\nANRUFEN"), false);
  EXPECT_EQ(texts.at("P"), "POLIZEI\\nANRUFEN");
}

class LocaleManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock = std::make_shared<core::ManualClock>();
    core::Clock::install(clock);
    ASSERT_TRUE(dir.isValid());
    InstallFolder::setOverride(dir.path());
    GlobalVars::languageValue = LanguageValue::de;
  }
  // The manager goes first, then the loop is drained while folder and clock are still the test's
  // own, so a read in progress can't reach a destroyed manager or the real install folder.
  void TearDown() override {
    manager.reset();
    core::Loop::runPending();
    InstallFolder::setOverride({});
    core::Clock::install(nullptr);
    GlobalVars::languageValue = LanguageValue::de;
  }

  void writeBundle(const QString& locale, const QString& bundle, const QByteArray& content) {
    // QFile does not create missing folders, so the language folder has to exist before the file
    // is opened.
    QDir().mkpath(dir.path() + "/locale/" + locale);
    QFile f(dir.path() + "/locale/" + locale + "/" + bundle + ".txt");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
  }

  // Delivers reads and start timers until the queue is done.
  void settle() {
    // Reads complete in runPending, and the clock step makes the timer for the next request due in
    // the following pass. The limit of 100 passes turns a queue that never empties into a failed
    // expectation instead of a hang.
    for (int i = 0; i < 100 && (manager->queueSize() > 0 || core::Loop::hasPending()); ++i) {
      core::Loop::runPending();
      clock->advance(1);
    }
  }

  static std::vector<LocaleManager::BundleRequest> bothLanguages() {
    return {{LanguageValue::en, "bundleName", true}, {LanguageValue::de, "bundleName", true}};
  }

  std::shared_ptr<core::ManualClock> clock;
  QTemporaryDir dir;
  // Created with the fixture, and so before SetUp installs the clock and folder. Tests add their
  // requests only after that.
  std::unique_ptr<LocaleManager> manager = std::make_unique<LocaleManager>();
};

TEST_F(LocaleManagerTest, LooksUpTheCurrentLanguage) {
  writeBundle("en_US", "bundleName", "// en_US\nTIRED=TIRED\nCALL_POLICE=CALL\\nPOLICE\n");
  writeBundle("de_DE", "bundleName", "// de_DE\nTIRED=MÜDE\n");
  manager->addRequiredBundles(bothLanguages());
  // The requests are merely queued at this point, which is why the files may be written at any
  // time before the loop runs.
  EXPECT_FALSE(manager->requiredBundlesReady());

  // Nothing is read inside the call: a lookup now answers the empty text.
  const QString early = manager->getString("bundleName", "TIRED");
  EXPECT_TRUE(early.isEmpty());
  EXPECT_FALSE(early.isNull());

  settle();
  EXPECT_EQ(manager->getString("bundleName", "TIRED"), "MÜDE");
  GlobalVars::languageValue = LanguageValue::en;
  EXPECT_EQ(manager->getString("bundleName", "TIRED"), "TIRED");
  EXPECT_EQ(manager->getString("bundleName", "CALL_POLICE"), "CALL\nPOLICE");
  EXPECT_FALSE(manager->requiredBundlesReady());  // no callback was given

  // A missing key or bundle gives a null text; an unknown language gives "".
  EXPECT_TRUE(manager->getString("bundleName", "NO_SUCH_KEY").isNull());
  EXPECT_TRUE(manager->getString("otherBundle", "TIRED").isNull());
  // Three outcomes are kept apart: a loaded language without the key gives null, a language with
  // nothing loaded gives "", and a hit gives the text.
  GlobalVars::languageValue = QStringLiteral("fr_FR");
  const QString unknown = manager->getString("bundleName", "TIRED");
  EXPECT_TRUE(unknown.isEmpty());
  EXPECT_FALSE(unknown.isNull());
}

TEST_F(LocaleManagerTest, RequiredBundlesGoAheadOfWaitingRequestsButBehindTheOneBeingRead) {
  writeBundle("en_US", "first", "K=first\n");
  writeBundle("en_US", "waiting", "K=waiting\n");
  writeBundle("en_US", "bundleName", "K=en\n");
  writeBundle("de_DE", "bundleName", "K=de\n");
  std::vector<std::string> completed;
  // Notes each finished bundle as "locale/bundle", with " failed" added on an error, so that one
  // comparison covers both order and success.
  auto record = [&](const QString& locale, const QString& bundle, bool ok) {
    completed.push_back((locale + "/" + bundle + (ok ? "" : " failed")).toStdString());
  };

  manager->addBundle("en_US", "first", false, record);  // starts reading at once
  manager->addBundle("en_US", "waiting", false, record);
  bool requiredOk = false;
  // At this point "first" is being read and "waiting" is queued. The required pair is put between
  // them, making the order first, de_DE, en_US, waiting.
  manager->addRequiredBundles({{LanguageValue::de, "bundleName", true}, {LanguageValue::en, "bundleName", true}},
                              [&](bool ok) {
                                requiredOk = ok;
                                completed.push_back("required");
                              });

  core::Loop::runPending();  // "first" arrives
  clock->advance(1);
  core::Loop::runPending();  // then the first required bundle, in the given order
  EXPECT_TRUE(manager->hasBundle("de_DE", "bundleName"));
  EXPECT_FALSE(manager->hasBundle("en_US", "bundleName"));

  settle();
  // The required callback fires once for the pair, after its second bundle and before "waiting" is
  // finished.
  EXPECT_EQ(completed, (std::vector<std::string>{"en_US/first", "required", "en_US/waiting"}));
  EXPECT_TRUE(requiredOk);
  EXPECT_TRUE(manager->requiredBundlesReady());
}

TEST_F(LocaleManagerTest, AFailedBundleLeavesTheOtherLanguageLoaded) {
  writeBundle("de_DE", "bundleName", "TIRED=MÜDE\n");
  // en_US has no file at all; a second request finds a folder where its file should be.
  QDir().mkpath(dir.path() + "/locale/en_US/broken.txt");
  // An optional tells a callback that never came from one that reported false.
  std::optional<bool> requiredOk;
  // One missing file makes the result for the whole group false, but the German bundle from the
  // same group is still kept and can be looked up.
  manager->addRequiredBundles(bothLanguages(), [&](bool ok) { requiredOk = ok; });
  std::optional<bool> brokenOk;
  manager->addBundle("en_US", "broken", false, [&](const QString&, const QString&, bool ok) { brokenOk = ok; });
  settle();

  ASSERT_TRUE(requiredOk.has_value());
  EXPECT_FALSE(*requiredOk);
  ASSERT_TRUE(brokenOk.has_value());
  EXPECT_FALSE(*brokenOk);
  EXPECT_EQ(manager->getString("bundleName", "TIRED"), "MÜDE");
  GlobalVars::languageValue = LanguageValue::en;
  // QString treats null and "" as equal in this comparison, so it shows only that no text is
  // found.
  EXPECT_EQ(manager->getString("bundleName", "TIRED"), "");
}

TEST_F(LocaleManagerTest, ABundleAlreadyHeldIsNotReadAgain) {
  writeBundle("en_US", "bundleName", "K=old\n");
  manager->addBundle("en_US", "bundleName");
  settle();
  // The file is changed on disk as a probe: a second read would bring "new". The repeated request
  // still gets its callback, with success.
  writeBundle("en_US", "bundleName", "K=new\n");
  std::optional<bool> ok;
  manager->addBundle("en_US", "bundleName", false, [&](const QString&, const QString&, bool r) { ok = r; });
  settle();
  EXPECT_EQ(ok, std::optional<bool>(true));
  GlobalVars::languageValue = LanguageValue::en;
  EXPECT_EQ(manager->getString("bundleName", "K"), "old");
}

TEST_F(LocaleManagerTest, DestroyedWhileReadingDropsTheRead) {
  writeBundle("en_US", "bundleName", "K=v\n");
  bool called = false;
  manager->addBundle("en_US", "bundleName", false, [&](const QString&, const QString&, bool) { called = true; });
  // Destroyed after the read was requested but before the loop delivers it. The delivery has to
  // notice this and neither touch the manager nor call back.
  manager.reset();
  core::Loop::runPending();
  clock->advance(10);
  EXPECT_FALSE(called);
  manager = std::make_unique<LocaleManager>();
}

}  // namespace
