/*
 * Boots the application against a local content server and follows its first synchronisation from
 * the loading band, through the popup's OK button, to the parsed lists and the stored media file.
 * The first fixture owns the server and publishes its address through an environment variable, so
 * that has to happen before boot(). Network events, the test clock and the frames advance only
 * inside waitFor() and pump(), so each expectation describes the state those calls have reached.
 * The second fixture skips the server and checks the band's text, bar and layout directly.
 */
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cmath>
#include <limits>

#include "ContentStandin.h"
#include "KorvelPopup.h"
#include "app/shell/ShellFixture.h"
#include "button/KorvelCustomButton.h"
#include "components/LoadingComponentForSynchro.h"
#include "locale/LocaleManager.h"
#include "synchro/SynchroManager.h"
#include "synchro/rules/MediaVo.h"
#include "synchro/rules/RuleVo.h"
#include "vesto/Image.h"
#include "vesto/TextField.h"

namespace {

using standin::ContentStandin;

// The whole app starting against the content stand-in.
class SynchroStartTest : public ShellTest {
 protected:
  // The server must be listening before baseUrl() is read, because port 0 lets the system choose
  // the port. The tests call boot() themselves, so they can still change the server or the skip
  // flag first.
  void SetUp() override {
    ShellTest::SetUp();
    SynchroManager::resetInstance();
    GlobalVars::SKIP_FIRST_SYNC = false;
    ASSERT_TRUE(server.listen(0));
    server.setRules(
        "<rules><rule><label>A</label><priority>2</priority><ruleType>APP_REC</ruleType><id>1</id>"
        "<appRecommendation><id>9</id><media>1</media></appRecommendation></rule></rules>");
    // Media id 1 is the one the rule's recommendation refers to. The second record is the one
    // later looked for on disk as vid2.mp4.
    server.setMedia({{1, "pic1", "png", "Picture", 1, QByteArray(40000, 'p')},
                     {2, "vid2", "mp4", "Video", 1, QByteArray(50000, 'v')}});
    qputenv("KORVEL_SERVER_URL", server.baseUrl().toUtf8());
  }
  // The environment belongs to the whole process, so the variable would otherwise reach later
  // tests.
  void TearDown() override {
    qunsetenv("KORVEL_SERVER_URL");
    SynchroManager::resetInstance();
    ShellTest::TearDown();
  }

  // Lets the network, the loop and the frames run until cond holds (bounded in wall time).
  template <class F>
  bool waitFor(F cond, int limitMs = 10000) {
    QElapsedTimer t;
    t.start();
    // One turn handles Qt events for up to 5 ms and then pumps 25 for the frames. The limit is
    // checked between turns, so a wait can overrun it by one turn.
    while (!cond() && t.elapsed() < limitMs) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      pump(25);
    }
    // Asking again lets a condition that came true in the last turn count as success.
    return cond();
  }

  // Looks at the root's last child and gives null when that is not a popup, which lets tests wait
  // on the result. The root must already exist.
  std::shared_ptr<KorvelPopup> topPopup() {
    return std::dynamic_pointer_cast<KorvelPopup>(doc->root()->getChildAt(doc->root()->numChildren() - 1));
  }

  // Both touches share id 0 and one point, so they form a single tap of 50 ms. The point is read
  // once, so the popup must have finished sliding in.
  void tapOk(const std::shared_ptr<KorvelPopup>& popup) {
    const QPointF p = popup->button->getBounds(nullptr).center();
    stage2D().processTouch({0, vesto::TouchPhase::Began, p, clock->now()});
    clock->advance(50);
    stage2D().processTouch({0, vesto::TouchPhase::Ended, p, clock->now()});
  }

  ContentStandin server;
};

TEST_F(SynchroStartTest, TheFirstStartSynchronisesBehindTheBandAndParsesTheDeliveredLists) {
  boot();
  // Asks for the root anew at each call, since it can still be null in the first turns of the
  // wait.
  auto root = [this] { return doc->root(); };
  ASSERT_TRUE(waitFor([&] { return root() && root()->synchroLoader != nullptr; }));
  // Copied because the root clears its own pointer at the end of the run, while the band's parent
  // and text are checked after that.
  auto band = root()->synchroLoader;
  EXPECT_EQ(band->parent(), root().get());
  ASSERT_TRUE(band->text);
  EXPECT_EQ(band->text->text(), GlobalVars::locales->getString("bundleName", "INITIALIZE"));

  ASSERT_TRUE(waitFor([&] { return topPopup() != nullptr; }));
  auto popup = topPopup();
  pump(600);  // the panel slides in
  ASSERT_TRUE(popup->message);
  EXPECT_EQ(popup->message->text(), GlobalVars::locales->getString("bundleName", "WIFI"));
  // The media download must hold back until the popup is confirmed.
  EXPECT_EQ(server.count("data/1"), 0);
  tapOk(popup);

  ASSERT_TRUE(waitFor([&] { return !root()->synchroLoader; }));
  EXPECT_EQ(band->parent(), nullptr);
  EXPECT_EQ(root()->synchroManager, nullptr);
  EXPECT_TRUE(band->text->text().startsWith(GlobalVars::locales->getString("bundleName", "SYNCHRO_PROGRESS") + " "));
  EXPECT_TRUE(band->text->text().endsWith(" 2/2"));
  ASSERT_TRUE(GlobalVars::RULES);
  ASSERT_EQ(GlobalVars::RULES->size(), 1u);
  EXPECT_EQ(GlobalVars::RULES->at(0)->label, "A");
  ASSERT_TRUE(GlobalVars::MEDIAS);
  EXPECT_EQ(GlobalVars::MEDIAS->size(), 2u);
  // The key is the recommendation's own id, 9, not the rule's id, 1.
  EXPECT_EQ(GlobalVars::APP_VO_DICT.count(9), 1u);
  EXPECT_TRUE(QFileInfo::exists(QDir(DataStorage::filePrivate()).filePath("vid2.mp4")));
  // The start goes on to the menu's assets.
  EXPECT_TRUE(waitFor([&] {
    // Both states are accepted because loading could begin and finish between two checks.
    return GlobalVars::ASSETS_MANAGER_NAVIGATION->isLoading() ||
           !GlobalVars::ASSETS_MANAGER_NAVIGATION->textureNames().isEmpty();
  }));
}

TEST_F(SynchroStartTest, OfflineWithoutStoredContentLeavesTheListsUnset) {
  server.setRefusing(true);
  boot();
  // A refused connection may end the run within one turn of the loop, band and all: wait for its
  // end, the message.
  ASSERT_TRUE(waitFor([&] { return doc->root() && !doc->root()->synchroLoader && topPopup(); }));
  // The lists are unset pointers here, which differs from lists that were delivered empty.
  EXPECT_FALSE(GlobalVars::RULES);
  EXPECT_FALSE(GlobalVars::MEDIAS);
  auto popup = topPopup();
  ASSERT_NE(popup, nullptr);
  pump(600);
  EXPECT_EQ(popup->message->text(), GlobalVars::locales->getString("bundleName", "NO_NETWORK"));
}

TEST_F(SynchroStartTest, SkippingTheFirstSynchronisationGoesStraightToTheMenu) {
  // SetUp() cleared the flag, so it is set again before boot().
  GlobalVars::SKIP_FIRST_SYNC = true;
  boot();
  pump();
  ASSERT_TRUE(doc->root());
  EXPECT_FALSE(doc->root()->synchroLoader);
  EXPECT_TRUE(server.log().empty());
}

// The band on its own, on a booted stage.
class SynchroBandTest : public ShellTest {
 protected:
  // The band needs a parent on the stage, and the root exists only after booting.
  std::shared_ptr<LoadingComponentForSynchro> addBand() {
    boot();
    pump();
    auto band = std::make_shared<LoadingComponentForSynchro>();
    doc->root()->addChild(band);
    return band;
  }
  static QPointF centre(vesto::DisplayObject& o) { return o.getBounds(nullptr).center(); }
};

TEST_F(SynchroBandTest, ShowsInitializeAndAnEmptyBarUntilTheFirstUpdate) {
  auto band = addBand();
  EXPECT_EQ(band->text->text(), GlobalVars::locales->getString("bundleName", "INITIALIZE"));
  EXPECT_DOUBLE_EQ(band->barFill->scaleX(), 0);
  // Index 0 places the band before its siblings and index 3 places the text after three of them,
  // so the order of adding children matters.
  EXPECT_EQ(band->getChildIndex(band->band.get()), 0);
  EXPECT_EQ(band->getChildIndex(band->text.get()), 3);
}

TEST_F(SynchroBandTest, TheSecondOfFiveAtHalfWayShowsAHalfBarCentredAndTheCount) {
  auto band = addBand();
  band->update(0.5, 2, 5);
  EXPECT_DOUBLE_EQ(band->barFill->scaleX(), 0.5);
  EXPECT_EQ(band->text->text(), GlobalVars::locales->getString("bundleName", "SYNCHRO_PROGRESS") + " 2/5");
  const double X = SizeUI_Vesto::StageXMax, Y = SizeUI_Vesto::StageYMax;
  // The fill shrinks about its middle. If a bar 200 wide were anchored at its left edge, half
  // scale would put the fill's centre 50 left of X / 2.
  EXPECT_NEAR(centre(*band->barFill).x(), X / 2, 0.5);
  EXPECT_NEAR(centre(*band->barFill).y(), 0.9 * Y, 0.5);
  EXPECT_NEAR(centre(*band->barBackground).x(), X / 2, 0.5);
  EXPECT_NEAR(centre(*band->text).y(), band->barFill->y() + 20, 0.5);
  EXPECT_NEAR(band->band->width(), X, 0.5);
  EXPECT_NEAR(centre(*band->band).y(), centre(*band->text).y(), 0.5);
}

TEST_F(SynchroBandTest, TheRatioIsClampedAndNaNShowsAsEmpty) {
  auto band = addBand();
  // NaN needs a case of its own because its comparisons are false, so a plain clamp may let it
  // through.
  const std::vector<std::pair<double, double>> cases = {{std::numeric_limits<double>::quiet_NaN(), 0},
                                                        {-0.3, 0},
                                                        {1.7, 1},
                                                        {std::numeric_limits<double>::infinity(), 1},
                                                        {0.25, 0.25}};
  for (const auto& [ratio, shown] : cases) {
    // One band takes all the ratios in turn, so 0.25 must also bring the bar back from 1.
    band->update(ratio, 1, 1);
    EXPECT_DOUBLE_EQ(band->barFill->scaleX(), shown) << ratio;
  }
}

TEST_F(SynchroBandTest, TurningThePhoneLaysTheBandOutAcrossTheNewStage) {
  auto band = addBand();
  band->update(0.5, 1, 3);
  native->resize(1136, 640);
  pump();
  SizeUI_Vesto::getInstance().UpdateSize();
  // Read after UpdateSize(), so that the values describe the turned stage.
  const double X = SizeUI_Vesto::StageXMax, Y = SizeUI_Vesto::StageYMax;
  // The checks below hold for a stage of any shape, so this one proves that it really turned.
  ASSERT_GT(X, Y);
  EXPECT_NEAR(band->band->width(), X, 0.5);
  EXPECT_NEAR(centre(*band->barFill).y(), 0.9 * Y, 0.5);
  EXPECT_NEAR(centre(*band->barFill).x(), X / 2, 0.5);
}

}  // namespace
