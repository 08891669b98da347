/*
 * Follows the start of the app from the legal disclaimer to the intro video and the settings
 * screen. The tests boot with no settings file, with a prepared one, or with a folder blocking its
 * place, then tick and accept by taps and advance the time with pump. They check which screen is
 * current, whether a video was started and what was written. Accepting is the turning point: it
 * writes the file, and the stored version and flag decide whether the intro and settings follow or
 * the menu appears at once.
 */
#include <QDir>
#include <QFileInfo>

#include "KorvelPopup.h"
#include "SettingsFixture.h"
#include "button/KorvelCustomButton.h"
#include "button/PictureButton.h"
#include "configuration/ConfigComponent.h"
#include "controls/ScrollContainer.h"
#include "controls/ToggleGroup.h"
#include "disclaimer/LegalDisclaimer.h"

namespace {

TEST_F(SettingsTest, FirstRunGoesFromTheDisclaimerThroughTheIntroToTheSettings) {
  // Set before boot, since the first run takes its defaults from the device: "de" leads to the
  // country DE and the language de_DE in the file written below.
  caps->languageCode = "de";
  registerScreen("ConfigComponent");
  boot();
  pump();
  EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "[class LegalDisclaimer]");
  auto disclaimer = screen<LegalDisclaimer>("LegalDisclaimer");
  ASSERT_TRUE(disclaimer);
  EXPECT_FALSE(disclaimer->checkBox->isChecked());
  EXPECT_FALSE(GlobalVars::IS_NAV_DISPLAYED);
  // The warning and the privacy notice scroll.
  EXPECT_GT(disclaimer->scroll->maxVerticalScrollPosition(), 0);
  EXPECT_TRUE(disclaimer->scroll->text().contains("\n\n"));
  ASSERT_FALSE(QFile::exists(GlobalVars::CONFIG_FILE));

  // Accepted without ticking the box, so the file is written all the same but with the flag
  // "false".
  tapOn(disclaimer->acceptButton.get());
  const QByteArray file = configBytes();
  EXPECT_EQ(file, expectedConfig(KORVEL_APP_VERSION, "false", "DE", "de_DE"));
  // The version is part of the file, so its length is known just for this one value.
  if (QString(KORVEL_APP_VERSION) == "1.0.0") {
    EXPECT_EQ(file.size(), 158);
  }
  // The intro plays over the hidden scene, the settings screen waits under it.
  pump(25);
  ASSERT_NE(kit->last(), nullptr);
  EXPECT_TRUE(kit->last()->played.front().endsWith("assets/video/introVideo.mp4"));
  // The scene is hidden while the video plays, and has to be visible and touchable again once the
  // video is gone.
  EXPECT_FALSE(native->gpuLayers().front()->visible());
  EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "[class ConfigComponent]");
  EXPECT_EQ(manager().getObjClass("LegalDisclaimer"), nullptr);
  // Long enough for the intro to run out and the player to be released.
  pump(4500);
  EXPECT_EQ(doc->stageVideoPlayer, nullptr);
  EXPECT_TRUE(native->gpuLayers().front()->visible());
  EXPECT_TRUE(stage2D().touchable());
  auto config = manager().getObjClass("ConfigComponent");
  ASSERT_TRUE(config);
  EXPECT_EQ(config->parent(), &manager());
  EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "[class ConfigComponent]");
}

// A folder stands where the settings file belongs: the disclaimer's accept and the settings'
// OK each say that nothing was saved, in the language of that moment, and the run goes on with
// the user's choices.
TEST_F(SettingsTest, SettingsThatCannotBeSavedAreReportedAndKeptForTheRun) {
  caps->languageCode = "de";
  const QString blocked = QDir(folders->documents).filePath("Wendrix/config.xml");
  // Creates a folder with the very name of the settings file, so the file cannot be opened for
  // writing.
  ASSERT_TRUE(QDir().mkpath(blocked));
  boot();
  pump();
  auto disclaimer = screen<LegalDisclaimer>("LegalDisclaimer");
  ASSERT_TRUE(disclaimer);
  // A popup is expected as the topmost child of the root. If something else is on top, the cast
  // gives null and closePopup stops there.
  auto lastPopup = [&] {
    return std::dynamic_pointer_cast<KorvelPopup>(doc->root()->getChildAt(doc->root()->numChildren() - 1));
  };
  auto closePopup = [&](const char* text) {
    // This reference keeps the popup alive after the tap has taken it off the stage, so its parent
    // can still be checked.
    auto popup = lastPopup();
    ASSERT_NE(popup, nullptr);
    pump(600);  // the veil fades in, the panel slides up
    EXPECT_EQ(popup->message->text(), text);
    tapOn(popup->button.get());
    EXPECT_EQ(popup->parent(), nullptr);
  };

  tapOn(disclaimer->checkBox.get());
  tapOn(disclaimer->acceptButton.get());
  // Saving failed, yet the accepted choice counts for the rest of the run. The folder must also
  // still be in place, not removed to make room for the file.
  EXPECT_EQ(GlobalVars::disclaimerDontShowAgainValue, "true");
  EXPECT_TRUE(QFileInfo(blocked).isDir());
  // The intro and the settings follow as after a stored acceptance; the message waits above them.
  pump(4600);
  ASSERT_EQ(kit->streams.size(), 1u);
  auto config = screen<ConfigComponent>("ConfigComponent");
  ASSERT_TRUE(config);
  ASSERT_TRUE(config->okButton);
  closePopup("Deine Einstellungen konnten nicht gespeichert werden");

  tapOn(config->flagEn.get());
  tapOn(config->okButton.get());
  EXPECT_EQ(GlobalVars::languageValue, "en_US");
  EXPECT_EQ(GlobalVars::disclaimerDontShowAgainValue, "true");
  EXPECT_EQ(GlobalVars::APP_VERSION_NUMBER, KORVEL_APP_VERSION);
  EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "NONE");
  // The message is already in English, so the language chosen on this screen was taken over
  // although it could not be stored.
  closePopup("Your settings could not be saved");
  EXPECT_TRUE(GlobalVars::IS_NAV_DISPLAYED);
  EXPECT_TRUE(QFileInfo(blocked).isDir());
}

// A start with a stored version and flag. ticked is how the box must look at first, written is the
// flag expected in the file after boxTaps taps and accept, and videoAndSettings tells whether the
// intro and the settings screen must follow.
struct AcceptCase {
  const char* name;
  const char* version;  // nullptr: the installed one
  const char* stored;
  bool ticked;
  int boxTaps;
  const char* written;
  bool videoAndSettings;
};

TEST_F(SettingsTest, AcceptanceWritesTheFlagAndTheInstalledVersion) {
  // Taps turn "false" into "true" and back: one tap writes "true", two write "false". A flag that
  // is neither is kept as it stands, so one tap on an empty flag still writes an empty one and
  // three taps on "maybe" still write "maybe". The intro depends on the version alone: 0.9.0
  // brings it, the installed version does not.
  const AcceptCase cases[] = {
      {"update, flag true", "0.9.0", "true", true, 0, "true", true},
      {"same version, false", nullptr, "false", false, 0, "false", false},
      {"same version, ticked", nullptr, "false", false, 1, "true", false},
      {"same version, ticked twice", nullptr, "false", false, 2, "false", false},
      {"empty flag, update", "0.9.0", "", false, 1, "", true},
      {"odd flag, update", "0.9.0", "maybe", false, 3, "maybe", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Repeated in each pass, because the fixture was rebuilt at the end of the one before.
    registerScreen("ConfigComponent");
    writeConfig(c.version ? c.version : KORVEL_APP_VERSION, c.stored, "AT", "en_US");
    boot();
    pump();
    auto disclaimer = screen<LegalDisclaimer>("LegalDisclaimer");
    ASSERT_TRUE(disclaimer);
    EXPECT_EQ(disclaimer->checkBox->isChecked(), c.ticked);
    for (int i = 0; i < c.boxTaps; ++i) tapOn(disclaimer->checkBox.get());
    tapOn(disclaimer->acceptButton.get());
    EXPECT_EQ(configBytes(), expectedConfig(KORVEL_APP_VERSION, c.written, "AT", "en_US"));
    pump(25);
    EXPECT_EQ(kit->streams.size(), c.videoAndSettings ? 1u : 0u);
    EXPECT_EQ(GlobalVars::CURRENT_SCREEN, c.videoAndSettings ? "[class ConfigComponent]" : "NONE");
    if (!c.videoAndSettings) {
      EXPECT_TRUE(GlobalVars::IS_NAV_DISPLAYED);
    }
    TearDown();
    SetUp();
  }
}

TEST_F(SettingsTest, DisclaimerPlacesItsControlsBelowTheTextInBothOrientations) {
  for (bool landscape : {false, true}) {
    SCOPED_TRACE(landscape ? "landscape" : "portrait");
    boot(landscape ? 1136 : 640, landscape ? 640 : 1136);
    pump();
    auto d = screen<LegalDisclaimer>("LegalDisclaimer");
    ASSERT_TRUE(d);
    // All boxes are taken in stage coordinates, so controls with different parents can be compared
    // directly.
    const QRectF text = d->scroll->getBounds(nullptr);
    EXPECT_GT(text.height(), 100);
    EXPECT_LE(text.bottom(), d->acceptButton->getBounds(nullptr).top());
    EXPECT_LE(text.bottom(), d->checkBox->getBounds(nullptr).top());
    EXPECT_LE(d->checkLabel->getBounds(nullptr).right(), stage2D().stageWidth());
    // Both pictures exist in either orientation, but just the fitting one may be attached to the
    // screen.
    EXPECT_EQ(d->pokkoLandscape->parent() != nullptr, landscape);
    EXPECT_EQ(d->pokkoPortrait->parent() != nullptr, !landscape);
    TearDown();
    SetUp();
  }
}

}  // namespace
