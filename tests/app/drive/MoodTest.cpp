/*
 * These tests run the mood picker inside the booted app: its rows, the message and picture a tap
 * shares, and its layout at several stage sizes. Listeners on the stage record what the picker
 * sends, and the tests compare those records with the share file and with what reached the share
 * sheet. City and temperature come from GlobalVars, which the tests set directly.
 */
#include <QFile>

#include "DriveFixture.h"
#include "controls/ScrollContainer.h"
#include "drivemode/Mood.h"
#include "drivemode/MoodItem.h"
#include "events/MoodEvents.h"
#include "events/ShareEvents.h"
#include "vesto/Shape.h"
#include "vesto/TextField.h"

namespace {

class MoodTest : public DriveTest {
 protected:
  // The picker on the stage of the booted app, with what it sends recorded.
  std::shared_ptr<Mood> showPicker(const QString& language = "en_US", double w = 640, double h = 1136) {
    bootMenu(language, w, h);
    auto mood = std::make_shared<Mood>();
    stage2D().addChild(mood);
    // The event is copied because the reference is only good during the dispatch. Both listeners
    // append to the same sent list, which is how a test can check the order of share and close.
    stage2D().addEventListener(ShareEvents::shareEvents_SHARE, nullptr, "share", [this](core::Event& e) {
      shares.push_back(static_cast<ShareEvents&>(e));
      sent.push_back(e.type());
    });
    stage2D().addEventListener(MoodEvents::MoodEvents_CLOSE, nullptr, "close",
                               [this](core::Event& e) { sent.push_back(e.type()); });
    frames(1);
    return mood;
  }
  MoodItem* row(const Mood& mood, int i) { return dynamic_cast<MoodItem*>(mood.list->itemAt(i).get()); }
  // A missing row ends only this helper; the share count that callers assert next then stops the
  // test.
  void tapRow(const Mood& mood, int i) {
    MoodItem* item = row(mood, i);
    ASSERT_TRUE(item);
    tap(item->band->getBounds(nullptr).center());
  }
  // A file that cannot be opened reads as empty, which never equals the bytes of a real picture.
  static QByteArray shareFile() {
    QFile f(GlobalVars::SHARE_FILE);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  std::vector<ShareEvents> shares;
  std::vector<std::string> sent;
};

}  // namespace

TEST_F(MoodTest, MessageNamesCityAndTemperatureOnlyWhenBothAreKnown) {
  bootMenu();
  const QString alone = "I'm with my friend Pokko.";
  // An unknown temperature is NAN, so 0 is a real reading and must still give the long message.
  const struct {
    QString city;
    double temperature;
    QString message;
  } cases[] = {
      {QString(), NAN, alone},
      {"Ulm", NAN, alone},
      {QString(), 5, alone},
      {"Ulm", -3, QString::fromUtf8("Hello from Ulm. Outside temp is -3°C. I'm with my friend Pokko.")},
      {"Ulm", 0, QString::fromUtf8("Hello from Ulm. Outside temp is 0°C. I'm with my friend Pokko.")},
  };
  for (const auto& c : cases) {
    GlobalVars::CURRENT_CITY = c.city;
    GlobalVars::TEMPERATURE = c.temperature;
    EXPECT_EQ(Mood::shareMessage(), c.message) << c.city.toStdString() << " " << c.temperature;
  }
}

TEST_F(MoodTest, ATapSharesTheMoodsPictureThenAsksToClose) {
  auto mood = showPicker();
  ASSERT_EQ(mood->list->numItems(), 7);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(row(*mood, i)->label->text(), Mood::moods()[i]);
    EXPECT_EQ(row(*mood, i)->y(), i * 92);
  }
  // Set after the picker is on the stage: the message is put together at the tap, not when the
  // picker is built.
  GlobalVars::CURRENT_CITY = "Ulm";
  GlobalVars::TEMPERATURE = -3;
  tapRow(*mood, 0);
  ASSERT_EQ(shares.size(), 1u);
  EXPECT_EQ(sent, (std::vector<std::string>{ShareEvents::shareEvents_SHARE, MoodEvents::MoodEvents_CLOSE}));
  // A copy, not a reference: the second tap appends to shares, which may move its elements.
  const ShareEvents happy = shares[0];
  EXPECT_EQ(happy.typeShare, "mood");
  EXPECT_EQ(happy.title, "KORVEL Wendrix App - My Mood : HAPPY");
  EXPECT_EQ(happy.content, QString::fromUtf8("Hello from Ulm. Outside temp is -3°C. I'm with my friend Pokko."));
  EXPECT_EQ(happy.bitmapData.size(), QSize(800, 800));
  EXPECT_EQ(QImage::fromData(happy.ba, "JPG").size(), QSize(800, 800));
  EXPECT_EQ(shareFile(), happy.ba);
  // The share sheet got the title as subject and the picture.
  ASSERT_EQ(social->shares.size(), 1u);
  EXPECT_EQ(social->shares[0].subject, happy.title);
  EXPECT_EQ(social->shares[0].message, happy.content);

  // Another mood replaces the file.
  tapRow(*mood, 1);
  // The same picker takes a second tap after asking to close.
  ASSERT_EQ(shares.size(), 2u);
  EXPECT_NE(shares[1].ba, happy.ba);
  EXPECT_EQ(shareFile(), shares[1].ba);
}

TEST_F(MoodTest, GermanRowsShowTheKeysAndTheTitleTheName) {
  auto mood = showPicker("de_DE");
  EXPECT_EQ(row(*mood, 0)->label->text(), "HAPPY");
  tapRow(*mood, 0);
  ASSERT_EQ(shares.size(), 1u);
  EXPECT_EQ(shares[0].title, QString::fromUtf8("KORVEL Wendrix App - Meine Stimmung : Glücklich"));
}

// The list starts 50 px below the header's room (the stage height over 4.2 in portrait, 3.2 in
// landscape, below the logo) and reaches down to the stage's bottom edge, as wide as the stage.
TEST_F(MoodTest, TheListStandsBelowTheHeaderAndReachesTheBottom) {
  for (const auto& [w, h] : std::vector<std::pair<double, double>>{{640, 1136}, {1136, 640}, {480, 800}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    // Boots the app afresh for each stage size. The calls stay paired, since GoogleTest's own
    // SetUp comes before the first TearDown and its own TearDown follows the last SetUp.
    TearDown();
    SetUp();
    auto mood = showPicker("en_US", w, h);
    // At 640x1136 the first term is 1136 / 4.2, about 270.5; at 1136x640 it is 640 / 3.2 = 200.
    // The 30 grows with SCALEY, while the 50 added below is not scaled.
    const double room = h / (w < h ? 4.2 : 3.2) + 30 * GlobalVars::SCALEY + mood->logo->height();
    EXPECT_NEAR(mood->list->x(), 40 * GlobalVars::SCALEX, 0.01);
    EXPECT_NEAR(mood->list->y(), room + 50, 0.01);
    EXPECT_NEAR(mood->list->y() + mood->list->viewHeight(), h, 0.01);
    EXPECT_NEAR(mood->list->viewWidth(), w, 0.01);
  }
}
