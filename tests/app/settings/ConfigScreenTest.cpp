/*
 * Drives the settings screen and the imprint screen by taps, from a stored settings file to the
 * file written on OK. Each test boots the app on a prepared file, opens a screen by an event on
 * the stage, and then compares the labels, the globals and the exact bytes on disk. Choices made
 * on the settings screen stay on that screen until OK, which is the step that moves them into the
 * globals and the file. Tests that go through several cases rebuild the fixture between them, so
 * that no stored setting leaks into the next case.
 */
#include "SettingsFixture.h"
#include "button/KorvelCustomButton.h"
#include "button/PictureButton.h"
#include "configuration/ConfigComponent.h"
#include "configuration/CountryChooser.h"
#include "configuration/CountryComponent.h"
#include "configuration/CountryTableLoader.h"
#include "controls/List.h"
#include "controls/ToggleGroup.h"
#include "events/MoodEvents.h"
#include "events/NavEvents.h"
#include "navigation/pages/Params/CopyrightScreen.h"
#include "controls/ScrollContainer.h"
#include "locale/CatalogueText.h"

namespace {

// openSettings must come first, as it fills config, on which the other helpers work. GoogleTest's
// ASSERT macros leave just the helper they stand in, so a test goes on after a failed helper.
class ConfigScreenTest : public SettingsTest {
 protected:
  // A later run with these settings, then the settings screen opened from the menu.
  void openSettings(const QString& country, const QString& language) {
    writeConfig(KORVEL_APP_VERSION, "true", country, language);
    boot();
    pump();
    NavEvents start(NavEvents::NavEvent_CONFIG_START);
    stage2D().dispatchEvent(start);
    pump();
    config = screen<ConfigComponent>("ConfigComponent");
    ASSERT_TRUE(config);
    ASSERT_TRUE(config->countryComponent);
  }
  QString shownCountry() const { return config->countryComponent->countryText->text(); }
  void pickCountry(const QString& name) {
    tapOn(config->countryComponent->arrow.get());
    ASSERT_TRUE(config->chooser);
    auto& list = *config->chooser->list;
    const int row = static_cast<int>(list.rows().indexOf(name));
    // A missing name gives -1, and the check stops the helper before that is used as a row number.
    ASSERT_GE(row, 0) << name.toStdString();
    // Rows further down may lie outside the visible part of the list, where a tap would miss them.
    // Scrolling to the row's own offset brings it into view first.
    list.setVerticalScrollPosition(list.rowField(row)->y());
    tapOn(list.rowField(row));
  }
  void ok() { tapOn(config->okButton.get()); }

  std::shared_ptr<ConfigComponent> config;
};

// A run with the country "Other" stored: the language it starts in, the label expected in the
// country box, whether the other language's flag is tapped before OK, and the language the file
// must hold afterwards.
struct OtherCase {
  const char* language;
  const char* shown;
  bool switchFlag;
  const char* storedLanguage;
};

TEST_F(ConfigScreenTest, OtherStaysOtherInBothLanguages) {
  const OtherCase cases[] = {{"de_DE", "Andere", false, "de_DE"},
                             {"de_DE", "Andere", true, "en_US"},
                             {"en_US", "Other", false, "en_US"},
                             {"en_US", "Other", true, "de_DE"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.language) + (c.switchFlag ? " switched" : ""));
    openSettings("Other", c.language);
    EXPECT_EQ(shownCountry(), c.shown);
    // Taps the flag of the language not in use: the English one on a German screen and the German
    // one on an English screen.
    if (c.switchFlag) tapOn(QString(c.language) == "de_DE" ? config->flagEn.get() : config->flagDe.get());
    ok();
    EXPECT_EQ(GlobalVars::countryValue, "Other");
    EXPECT_EQ(configBytes(), expectedConfig(KORVEL_APP_VERSION, "true", "Other", c.storedLanguage));
    EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "NONE");
    TearDown();
    SetUp();
  }
  // "Other" picked over a stored country counts by the language the screen was built in, also
  // when the flag is switched before OK.
  for (const char* language : {"de_DE", "en_US"}) {
    SCOPED_TRACE(std::string(language) + " picked, switched");
    const bool german = QString(language) == "de_DE";
    openSettings("AT", language);
    // The chooser's rows carry the names of the language on screen, so the entry has to be looked
    // up by its German or English name. Either one must end up stored as "Other".
    pickCountry(german ? "Andere" : "Other");
    tapOn(german ? config->flagEn.get() : config->flagDe.get());
    ok();
    EXPECT_EQ(GlobalVars::countryValue, "Other");
    EXPECT_EQ(configBytes(), expectedConfig(KORVEL_APP_VERSION, "true", "Other", german ? "en_US" : "de_DE"));
    TearDown();
    SetUp();
  }
}

TEST_F(ConfigScreenTest, PickThenSwitchLanguageStoresTheCodeAndTheNewLanguage) {
  // Counted by a listener on the stage, so it goes up only if the chooser's close event travels
  // that far.
  int closesOnStage = 0;
  openSettings("AT", "de_DE");
  stage2D().addEventListener(MoodEvents::MoodEvents_CLOSE, nullptr, "c", [&](core::Event&) { ++closesOnStage; });
  EXPECT_EQ(shownCountry(), "Österreich");
  EXPECT_TRUE(config->flagDe->isSelected());
  pickCountry("Deutschland");
  EXPECT_EQ(config->chooser, nullptr);
  EXPECT_EQ(shownCountry(), "Deutschland");
  EXPECT_EQ(closesOnStage, 1);  // the pick reaches the stage
  tapOn(config->flagEn.get());
  // The tapped language waits in workingLanguage. The global one still reads de_DE until OK copies
  // it over, which is how leaving without OK can discard it.
  EXPECT_EQ(config->workingLanguage, "en_US");
  EXPECT_EQ(GlobalVars::languageValue, "de_DE");  // nothing stored before OK
  ok();
  EXPECT_EQ(GlobalVars::countryValue, "DE");
  EXPECT_EQ(GlobalVars::languageValue, "en_US");
  EXPECT_EQ(configBytes(), expectedConfig(KORVEL_APP_VERSION, "true", "DE", "en_US"));
  EXPECT_TRUE(opener->opened.empty());  // the pick calls nobody
}

TEST_F(ConfigScreenTest, GermanFlagOkRewritesTheFileWithTheInstalledVersion) {
  openSettings("AT", "de_DE");
  // A file of another shape than the one written, with the same settings.
  QFile f(GlobalVars::CONFIG_FILE);
  // Replaces the file while the app is running. The language and country in it match those on the
  // screen, so the bytes can only come out as expected if OK writes the file anew even without a
  // change.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("<x><language>de_DE</language><country>AT</country></x>");
  f.close();
  // A stale number in memory must not reach the file. OK has to take the installed version and put
  // it back into the global as well.
  GlobalVars::APP_VERSION_NUMBER = "0.1";
  ok();
  EXPECT_EQ(configBytes(), expectedConfig(KORVEL_APP_VERSION, "true", "AT", "de_DE"));
  EXPECT_EQ(GlobalVars::APP_VERSION_NUMBER, KORVEL_APP_VERSION);
}

TEST_F(ConfigScreenTest, AStoredCodeWithoutARecordShowsAnEmptyBoxAndIsKept) {
  // No country in the table has this code, so there is no name to show. OK without a pick must
  // still keep the code and not store an empty one.
  openSettings("ZZ", "en_US");
  EXPECT_EQ(shownCountry(), "");
  ok();
  EXPECT_EQ(GlobalVars::countryValue, "ZZ");
  EXPECT_EQ(configBytes(), expectedConfig(KORVEL_APP_VERSION, "true", "ZZ", "en_US"));
}

TEST_F(ConfigScreenTest, BackKeyWhileTheChooserIsOpenStoresNothing) {
  openSettings("AT", "en_US");
  // Kept to show that leaving by the back key did not alter the file.
  const QByteArray before = configBytes();
  tapOn(config->countryComponent->arrow.get());
  ASSERT_TRUE(config->chooser);
  tapOn(config->flagDe.get());  // under the chooser: unreachable
  EXPECT_EQ(config->workingLanguage, "en_US");
  EXPECT_FALSE(device::Services::application().notifyKeyDown(device::KeyboardEvent::BACK));
  EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "NONE");
  EXPECT_EQ(manager().getObjClass("ConfigComponent"), nullptr);
  EXPECT_EQ(configBytes(), before);
  EXPECT_EQ(GlobalVars::countryValue, "AT");
  EXPECT_EQ(GlobalVars::languageValue, "en_US");
}

TEST_F(ConfigScreenTest, WithoutATableTheChooserStillOffersAWayOut) {
  openSettings("DE", "de_DE");
  CountryTableLoader::fill("header;\r");  // a table that holds nothing
  // The name lists are globals of their own, so they are emptied along with the table. What the
  // chooser then offers is the entry it can supply without any country, and picking it must work.
  GlobalVars::countryDe.clear();
  GlobalVars::countryUs.clear();
  pickCountry("Andere");
  EXPECT_EQ(shownCountry(), "Andere");
  ok();
  EXPECT_EQ(GlobalVars::countryValue, "Other");
}

// The titles of the menu pages that are live now.
void collectTitles(vesto::DisplayObject* o, QStringList& out) {
  // The two checks are independent: a page adds its own titles and its children are still
  // searched, so pages nested at any depth are found.
  if (auto* v = dynamic_cast<BasicView*>(o)) out << v->_title << v->_subTitle;
  if (auto* c = dynamic_cast<vesto::DisplayObjectContainer*>(o))
    for (const auto& child : c->children()) collectTitles(child.get(), out);
}

TEST_F(ConfigScreenTest, ANewLanguageShowsOnTheMenuAfterOk) {
  openSettings("DE", "de_DE");
  // catalogueText answers in the language in force at the time of the call, so the German wording
  // has to be fetched before OK switches it.
  const QString german = catalogueText("WELCOME_SCREEN_BOOT_SUBTITLE");
  // Copied while the screen is still open. Without a header it stays empty, and the last check of
  // the test fails.
  const QString ownTitle = config->header ? config->_title : QString();
  tapOn(config->flagEn.get());
  ok();
  pump();
  const QString english = catalogueText("WELCOME_SCREEN_BOOT_SUBTITLE");
  // If both languages had the same wording, the two checks on the titles would contradict each
  // other and say nothing about the switch.
  ASSERT_NE(english, german);
  QStringList titles;
  collectTitles(doc->root()->navContainer.get(), titles);
  EXPECT_TRUE(titles.contains(english));
  EXPECT_FALSE(titles.contains(german));
  EXPECT_EQ(ownTitle, "KONFIGURATION");  // built in German
}

TEST_F(ConfigScreenTest, ImprintAndPrivacySwitchAndScrollBackToTheTop) {
  writeConfig(KORVEL_APP_VERSION);
  boot();
  pump();
  NavEvents start(NavEvents::NavEvent_COPYRIGHT_START);
  stage2D().dispatchEvent(start);
  pump();
  auto cs = screen<CopyrightScreen>("CopyrightScreen");
  ASSERT_TRUE(cs);
  EXPECT_EQ(cs->scroll->text(), cs->imprintText);
  EXPECT_EQ(cs->imprintButton->state(), KorvelCustomButton::DOWN_STATE);
  EXPECT_EQ(cs->privacyButton->state(), KorvelCustomButton::NORMAL_STATE);
  EXPECT_EQ(cs->imprintButton->width(), cs->privacyButton->width());
  // The text must be longer than its window. Otherwise it could not be scrolled away from the top
  // and the return to 0 would prove nothing.
  ASSERT_GT(cs->scroll->maxVerticalScrollPosition(), 0);
  cs->scroll->setVerticalScrollPosition(100);
  tapOn(cs->imprintButton.get());  // the text shown: same text, back to the top
  EXPECT_EQ(cs->scroll->text(), cs->imprintText);
  EXPECT_EQ(cs->scroll->verticalScrollPosition(), 0);
  cs->scroll->setVerticalScrollPosition(100);
  tapOn(cs->privacyButton.get());
  EXPECT_EQ(cs->scroll->text(), cs->privacyText);
  EXPECT_EQ(cs->scroll->verticalScrollPosition(), 0);
  EXPECT_EQ(cs->privacyButton->state(), KorvelCustomButton::DOWN_STATE);
  EXPECT_EQ(cs->imprintButton->state(), KorvelCustomButton::NORMAL_STATE);
  int stops = 0;
  stage2D().addEventListener(NavEvents::NavEvent_COPYRIGHT_STOP, nullptr, "s", [&](core::Event&) { ++stops; });
  // Worked out before the first tap, because that tap closes the screen. The second tap lands on
  // the same spot and must not raise a second stop event.
  const QPointF back = cs->backButton->getBounds(nullptr).center();
  for (int i = 0; i < 2; ++i) {
    touch(vesto::TouchPhase::Began, back);
    clock->advance(50);
    touch(vesto::TouchPhase::Ended, back);
  }
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "NONE");
}

}  // namespace
