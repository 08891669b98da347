/*
 * Tests what lies over the screens, namely the loading overlay and the popups, and ends with the
 * hand-over to the share sheet. The overlay is driven by load events on the 2D stage and takes the
 * orientation lock while it shows. Popups are opened through the manager and closed by simulated
 * taps, and what matters most is when the menu's touch relay stops and starts again. That relay
 * depends on both open popups and open screens, so the order of opening and closing is the point
 * of several tests.
 */
#include "KorvelPopup.h"
#include "ShellFixture.h"
#include "button/KorvelCustomButton.h"
#include "components/LoadingComponent.h"
#include "events/LoadEvents.h"
#include "events/NavEvents.h"
#include "events/ShareEvents.h"
#include "locale/LocaleManager.h"
#include "vesto/Image.h"
#include "vesto/TextField.h"

namespace {

class OverlayTest : public ShellTest {
 protected:
  // Sends a load event the way a loading screen would, so the overlay is reached through its
  // listeners and not called directly.
  void load(const std::string& type, double ratio = 0) {
    LoadEvents e(type);
    e.loadRatio = ratio;
    stage2D().dispatchEvent(e);
  }
  LoadingComponent& overlay() { return *doc->root()->LoadingComponentObj; }
};

TEST_F(OverlayTest, FollowsBeginProgressAndFinish) {
  boot();
  pump();
  ASSERT_FALSE(overlay().visible());
  load(LoadEvents::LoadEvent_UPDATE, 0.25);  // progress without a begin shows it
  EXPECT_TRUE(overlay().visible());
  EXPECT_TRUE(GlobalVars::IS_LOADING_SUB_APP);
  // Showing the overlay takes one orientation lock, which the finish gives back.
  EXPECT_EQ(GlobalVars::blockAutoOrientInt, 1);
  EXPECT_DOUBLE_EQ(overlay().bar->scaleX(), 0.25);
  // The bar grows from the middle: its pivot is its centre, at the stage's centre line.
  EXPECT_DOUBLE_EQ(overlay().bar->x(), 320);
  EXPECT_DOUBLE_EQ(overlay().bar->y(), 0.9 * 1136);
  load(LoadEvents::LoadEvent_FINISHED);
  EXPECT_FALSE(overlay().visible());
  EXPECT_FALSE(GlobalVars::IS_LOADING_SUB_APP);
  EXPECT_EQ(GlobalVars::blockAutoOrientInt, 0);
  // A finish while hidden releases a lock that was never taken: the floor absorbs it.
  load(LoadEvents::LoadEvent_FINISHED);
  EXPECT_EQ(GlobalVars::blockAutoOrientInt, 0);
  // The next load starts where the last one stopped.
  load(LoadEvents::LoadEvent_BEGIN);
  EXPECT_DOUBLE_EQ(overlay().bar->scaleX(), 0.25);
  // Hides the overlay without ending its service: it still listens, and the next progress event
  // brings it back.
  overlay().kill();
  EXPECT_FALSE(overlay().visible());
  load(LoadEvents::LoadEvent_UPDATE, 0.5);
  EXPECT_TRUE(overlay().visible());
}

// The first hit test runs before any pump, while the folder is still loading, so the shield must
// take the touch. After the pump the load is over and the shield must no longer be in the way.
TEST_F(OverlayTest, ShieldKeepsTouchesFromTheScreenBelow) {
  registerScreen("DriveMode");
  boot();
  pump();
  NavEvents start(NavEvents::NavEvent_DRIVEMODE_START);
  stage2D().dispatchEvent(start);
  auto* hit = stage2D().hitTest({100, 100});
  EXPECT_EQ(hit, overlay().shield.get());
  pump();
  EXPECT_NE(stage2D().hitTest({100, 100}), overlay().shield.get());
}

// The language the device reports at the start, the words expected for it, and the language
// switched to afterwards.
struct OverlayLanguage {
  const char* deviceLanguage;
  const char* text;
  const char* otherLanguage;
};

class OverlayLanguageTest : public OverlayTest, public ::testing::WithParamInterface<OverlayLanguage> {};

TEST_P(OverlayLanguageTest, ShowsItsTextInTheLanguageOfTheStart) {
  // Has to come before boot(), as the overlay's text is settled during the start.
  caps->languageCode = GetParam().deviceLanguage;
  boot();
  // What the overlay reads while it shows the menu's load at the start.
  std::vector<QString> shown;
  // The overlay is gone again once pump() returns, so its text is collected from within the load
  // events, and only while it is visible.
  stage2D().addEventListener(LoadEvents::LoadEvent_UPDATE, nullptr, "seen", [this, &shown](core::Event&) {
    if (overlay().visible()) shown.push_back(overlay().text->text());
  });
  pump();
  ASSERT_TRUE(doc->root()->navManager) << "the menu did not load";
  // With nothing collected, the loop below would pass without checking a thing.
  ASSERT_FALSE(shown.empty());
  for (const QString& t : shown) EXPECT_EQ(t.toStdString(), GetParam().text);
  // Laid out around the text it shows: centred and as wide as the words.
  EXPECT_GT(overlay().text->boxWidth(), 50);
  EXPECT_DOUBLE_EQ(overlay().text->pivotX(), overlay().text->boxWidth() / 2);
  EXPECT_GT(overlay().band->height(), overlay().bar->height() + overlay().text->height());

  // A later change of language leaves the overlay's words as they were.
  GlobalVars::languageValue = GetParam().otherLanguage;
  load(LoadEvents::LoadEvent_BEGIN);
  EXPECT_EQ(overlay().text->text().toStdString(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Languages, OverlayLanguageTest,
                         ::testing::Values(OverlayLanguage{"de", "Wird geladen", "en_US"},
                                           OverlayLanguage{"en", "Loading", "de_DE"}),
                         [](const auto& info) { return std::string(info.param.deviceLanguage); });

class PopupTest : public ShellTest {
 protected:
  // Takes the root's last child, which is the one drawn on top. The result is null when that child
  // is not a popup, so callers check it before use.
  std::shared_ptr<KorvelPopup> topPopup() {
    return std::dynamic_pointer_cast<KorvelPopup>(doc->root()->getChildAt(doc->root()->numChildren() - 1));
  }
  // A press and release at one point, 50 ms apart on the fixture's clock.
  void tap(QPointF p) {
    stage2D().processTouch({0, vesto::TouchPhase::Began, p, clock->now()});
    clock->advance(50);
    stage2D().processTouch({0, vesto::TouchPhase::Ended, p, clock->now()});
  }
};

TEST_F(PopupTest, ShowsTheLocalisedTextAndClosesOnOk) {
  for (const char* lang : {"de_DE", "en_US"}) {
    SCOPED_TRACE(lang);
    boot();
    pump();
    // Set after the start and before getString(), which picks the wording by the current language.
    GlobalVars::languageValue = lang;
    int closed = 0;
    manager().addEventListener(NavEvents::NavEvent_POPUP_CLOSED, nullptr, "c", [&](core::Event&) { ++closed; });
    manager().showKorvelPopup(GlobalVars::locales->getString("bundleName", "NO_NETWORK"));
    auto popup = topPopup();
    ASSERT_NE(popup, nullptr);
    // The tap needs the panel in its final place, as the button's bounds move along with it while
    // it slides in.
    pump(600);  // veil fades, panel slides in
    ASSERT_NE(popup->message, nullptr);
    EXPECT_EQ(popup->message->text(), QString(lang) == "de_DE" ? "Bitte überprüfe deine Internetverbindung"
                                                               : "Please check your network connection");
    EXPECT_DOUBLE_EQ(popup->veil->alpha(), 0.7);
    EXPECT_DOUBLE_EQ(popup->panelContainer->y(), 0);
    const QRectF ok = popup->button->getBounds(nullptr);
    tap(ok.center());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(popup->parent(), nullptr);
    // Ends the app of this pass by hand so that the next language gets a fresh start. SetUp() then
    // has to follow even after the last pass, because the framework calls TearDown() once more at
    // the end.
    TearDown();
    SetUp();
  }
}

// Each popup holds the relay: two open make two holds, closing the upper one leaves one, and only
// the last close lets the menu have its touches again.
TEST_F(PopupTest, TwoPopupsHoldTheMenuTouchesUntilBothClose) {
  registerScreen("DriveMode");
  boot();
  pump();
  // Once a screen has closed, popups stop the menu's touches.
  NavEvents open(NavEvents::NavEvent_DRIVEMODE_START), close(NavEvents::NavEvent_DRIVEMODE_STOP);
  stage2D().dispatchEvent(open);
  stage2D().dispatchEvent(close);
  ASSERT_TRUE(doc->root()->touchRelayRunning());
  manager().showKorvelPopup("one");
  manager().showKorvelPopup("two");
  pump(600);
  EXPECT_FALSE(doc->root()->touchRelayRunning());
  auto second = topPopup();
  tap(second->button->getBounds(nullptr).center());
  EXPECT_FALSE(doc->root()->touchRelayRunning());
  // With the second popup removed, the first is the root's last child again.
  auto first = topPopup();
  ASSERT_NE(first, second);
  tap(first->button->getBounds(nullptr).center());
  EXPECT_TRUE(doc->root()->touchRelayRunning());
}

// Two reasons keep the relay off here, the popup and the screen opened under it. Closing the popup
// drops its hold to 0 but must not start the relay while the screen is open; the screen's own
// close does that.
TEST_F(PopupTest, APopupClosedWhileAScreenIsOpenGivesTheMenuItsTouchesBackWhenTheScreenCloses) {
  registerScreen("DriveMode");
  boot();
  pump();
  NavEvents open(NavEvents::NavEvent_DRIVEMODE_START), close(NavEvents::NavEvent_DRIVEMODE_STOP);
  stage2D().dispatchEvent(open);
  stage2D().dispatchEvent(close);
  pump();
  manager().showKorvelPopup("over the menu");
  pump(600);
  ASSERT_FALSE(doc->root()->touchRelayRunning());
  stage2D().dispatchEvent(open);  // a screen opens under the popup
  pump();
  // The popup is still the last child, although the screen opened after it.
  auto popup = topPopup();
  ASSERT_NE(popup, nullptr);
  tap(popup->button->getBounds(nullptr).center());
  ASSERT_EQ(popup->parent(), nullptr);
  EXPECT_EQ(doc->root()->popupTouchHolds(), 0);
  EXPECT_FALSE(doc->root()->touchRelayRunning());  // the screen still has the stage
  stage2D().dispatchEvent(close);
  pump();
  EXPECT_TRUE(doc->root()->touchRelayRunning());
}

TEST_F(PopupTest, AHeadlessRunClosesEachPopupAsSoonAsItShows) {
  // Set before boot(), so the whole run counts as headless.
  caps->closePopups = true;
  writeConfig(KORVEL_APP_VERSION);  // a later run: no first-run screens
  boot();
  pump();
  int closed = 0;
  manager().addEventListener(NavEvents::NavEvent_POPUP_CLOSED, nullptr, "c", [&](core::Event&) { ++closed; });
  manager().showKorvelPopup("one");
  auto popup = topPopup();
  ASSERT_NE(popup, nullptr);
  // Far shorter than the 600 the other tests allow for the animation, and no tap is sent: the
  // popup has to close by itself.
  pump(1);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(popup->parent(), nullptr);
  EXPECT_TRUE(doc->root()->touchRelayRunning());
}

TEST_F(PopupTest, BeforeAnyCloseAPopupLeavesTheMenuTouchesOn) {
  writeConfig(KORVEL_APP_VERSION);  // a later run: no first-run screens
  boot();
  pump();
  manager().showKorvelPopup("hello");
  pump(600);
  EXPECT_TRUE(doc->root()->touchRelayRunning());
}

// The subject depends on the type: "photo" takes a localised text and ignores the event's title,
// "mood" takes the title, and another type gets an empty subject. The sheet is given 800 x 800
// although the picture is only 10 x 10.
TEST_F(ShellTest, ShareHandsSubjectMessageAndPictureToTheSheet) {
  struct Case {
    const char* type;
    const char* lang;
    QString subject;
  } cases[] = {{"photo", "de_DE", "Fotoautomat mit Pokko"},
               {"photo", "en_US", "PHOTOBOOTH WITH POKKO"},
               {"mood", "en_US", "HAPPY"},
               {"other", "en_US", QString()}};
  boot();
  pump();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    GlobalVars::languageValue = c.lang;
    ShareEvents e(ShareEvents::shareEvents_SHARE);
    e.typeShare = c.type;
    e.title = "HAPPY";
    e.content = "Hello from Berlin";
    e.bitmapData = QImage(10, 10, QImage::Format_ARGB32);
    doc->root()->dispatchEvent(e);
    // Stops the test before back() is called on an empty list. The list grows with each case, so
    // the last entry belongs to the current one.
    ASSERT_FALSE(social->shares.empty());
    const auto& s = social->shares.back();
    EXPECT_EQ(s.subject, c.subject);
    EXPECT_EQ(s.message, "Hello from Berlin");
    EXPECT_FALSE(s.messageIsHtml);
    EXPECT_EQ(s.width, 800);
    EXPECT_EQ(s.height, 800);
  }
  // Without a share sheet the event must leave no new record, so the count is taken first and
  // compared afterwards.
  social->available = false;
  const auto before = social->shares.size();
  ShareEvents e(ShareEvents::shareEvents_SHARE);
  e.typeShare = "mood";
  doc->root()->dispatchEvent(e);
  EXPECT_EQ(social->shares.size(), before);
}

}  // namespace
