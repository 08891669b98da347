#include "RecoFixture.h"

namespace {

using RecoScreensTest = RecoTest;

// The get button and what it opens, per system and record, tapped on the screen.
TEST_F(RecoScreensTest, GetButtonPerSystemAndRecord) {
  struct Case {
    const char* os;
    const char* type;
    int id;
    bool button;
    const char* opened;
  };
  const Case cases[] = {
      {"ANDROID", "APP_REC", 1, true, "https://play.google.com/store/apps/details?id=com.example.both"},
      {"IOS", "APP_REC", 1, true, "http://itunes.apple.com/us/app/both%2Fid1"},
      {"IOS", "APP_REC", 2, false, nullptr},      // Android package only
      {"ANDROID", "APP_REC", 3, false, nullptr},  // iOS path only
      {"HOST", "APP_REC", 1, false, nullptr},
      {"ANDROID", "PRODUCT_REC", 10, true, "http://www.example.com/both"},
      {"ANDROID", "PRODUCT_REC", 11, true, "tel:+49 89 11"},
      {"IOS", "SERVICE_REC", 20, true, "http://help.example.com"},
      {"ANDROID", "SERVICE_REC", 21, false, nullptr},  // neither
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.os) + " " + c.type + " " + std::to_string(c.id));
    TearDown();
    SetUp();
    start(c.os);
    app(1, "Both", "com.example.both", "both/id1");
    app(2, "Android", "com.example.android", "");
    app(3, "Apple", "", "apple/id3");
    product(10, "Both", "www.example.com/both", "+49 89 10");
    product(11, "Phone", "", "+49 89 11");
    service(20, "Web", "help.example.com");
    service(21, "Neither");
    auto screen = open<RecoTemplate>("PRODUCT_FAMILY", c.type, c.id);
    ASSERT_TRUE(screen && screen->body);
    ASSERT_EQ(screen->body->getButton != nullptr, c.button);
    if (!c.button) continue;
    EXPECT_NEAR(box(screen->body->getButton.get()).center().x(), W / 2, 1);
    tapOn(screen->body->getButton.get());
    EXPECT_EQ(opener->opened, std::vector<QString>{c.opened});
  }
}

// A drive recommendation: logo, drive header, picture and claim; no buttons, no description
// and no header picture, whatever the record holds. Placed as it settles after two passes.
TEST_F(RecoScreensTest, DriveLayoutInBothOrientations) {
  for (const auto& [w, h] : std::vector<std::pair<double, double>>{{640, 1136}, {1136, 640}}) {
    SCOPED_TRACE(std::to_string(w));
    TearDown();
    SetUp();
    start("ANDROID", w, h);
    product(10, "Roof box", "www.example.com", "");
    auto screen = open<ProductTemplate>("DRIVE", "PRODUCT_REC", 10);
    ASSERT_TRUE(screen && screen->body);
    BasicViewReco& body = *screen->body;
    EXPECT_TRUE(body.isDriveLayout());
    EXPECT_TRUE(shown(body.specialHeader.get()) && shown(body.claim.get()));
    EXPECT_FALSE(shown(body.backButton.get()) || shown(body.header.get()));
    EXPECT_FALSE(body.specialHeader->headerMedia) << "no header picture in the drive header";
    ASSERT_TRUE(body.media);
    const bool portrait = w < h;
    const QRectF media = box(body.media.get());
    EXPECT_NEAR(media.width(), portrait ? 0.7 * w : 0.5 * h, 1);
    EXPECT_NEAR(media.right(), w, 1);
    EXPECT_NEAR(media.bottom(), portrait ? h + 0.2 * media.height() : h, 1);
    const QRectF claim = box(body.claim.get());
    EXPECT_NEAR(claim.left(), 50, 1);
    EXPECT_NEAR(claim.right(), w - 50, 1);
    EXPECT_NEAR(claim.top(), h - 2 * claim.height(), 1);
    EXPECT_EQ(body.claim->text(), catalogueText("DRIVE_MODE_RECO_CLAIM"));
    // The drive header frames title and subtitle over an empty description.
    EXPECT_NEAR(body.specialHeader->y(), body.logo->height() + 30 * GlobalVars::SCALEY, 0.01);
    EXPECT_NEAR(body.logo->width(), 0.33 * std::min(w, h), 0.5);
  }
}

// The list layout with its header picture, in both orientations, and the full view.
TEST_F(RecoScreensTest, ListLayoutInBothOrientationsAndTheFullView) {
  for (const auto& [w, h] : std::vector<std::pair<double, double>>{{640, 1136}, {1136, 640}}) {
    SCOPED_TRACE(std::to_string(w));
    TearDown();
    SetUp();
    start("ANDROID", w, h);
    product(10, "Roof box", "www.example.com", "");
    auto screen = open<ProductTemplate>("PRODUCT_FAMILY", "PRODUCT_REC", 10);
    ASSERT_TRUE(screen && screen->body);
    BasicViewReco& body = *screen->body;
    ColorHeaderReco& header = *body.header;
    const bool portrait = w < h;
    const double t = header.thickness;
    const QRectF back = box(body.backButton.get());
    const double B = back.height();
    EXPECT_NEAR(B, portrait ? 0.06 * h : 0.06 * w, 1);
    EXPECT_NEAR(back.center().x(), 0.75 * back.width(), 1);
    EXPECT_NEAR(back.center().y(), h - 0.75 * B, 1);
    ASSERT_TRUE(body.getButton);
    EXPECT_NEAR(box(body.getButton.get()).center().y(), back.center().y(), 0.01);

    ASSERT_TRUE(header.headerMedia);
    QRectF pic = box(header.headerMedia.get());
    if (portrait) {
      EXPECT_NEAR(pic.width(), 0.4 * w, 1);
      EXPECT_NEAR(pic.center().x(), w / 2, 1);
      EXPECT_NEAR(pic.bottom(), h - 1.5 * B, 1);
    } else {
      EXPECT_NEAR(pic.width(), 0.3 * h, 1);
      EXPECT_NEAR(pic.right(), w - t - 30, 1);
      EXPECT_NEAR(pic.center().y(), header.y() + 0.4 * h, 1);
      // The texts give up the picture's room.
      EXPECT_NEAR(header.title_textfield->width(),
                  std::trunc(w - 2 * header.title_textfield->x() - pic.width() - t - 30), 1);
    }
    // The description stays above the picture (portrait) and the buttons.
    const QRectF area(box(header.descriptionArea.get()).topLeft(),
                      QSizeF(header.descriptionArea->viewWidth(), header.descriptionArea->viewHeight()));
    EXPECT_LE(area.bottom(), (portrait ? pic.top() : back.top()) + 0.5);
    EXPECT_GT(area.height(), 0);
    // Its height: what is left 1.5 back-button heights above the bottom below the text block
    // (frame, title, second row and the margins), and in portrait also less the picture and
    // a margin on each side of it.
    const auto* title = header.title_textfield.get();
    const double row = header.iconMedia ? std::max(header.iconMedia->height(), header.subtitle_textfield->height())
                                        : header.subtitle_textfield->height();
    const double block = t / 2 + title->y() + title->height() + row + 10 + 10 + 30;
    EXPECT_NEAR(area.height(), h - (header.y() + block + 1.5 * B) - (portrait ? pic.height() + 60 : 0), 0.5);

    // Full view: the picture over a black ground as wide as the stage (portrait) or as high as
    // the room below the header (landscape); the buttons stay above it.
    tapOn(header.headerMedia.get());
    EXPECT_TRUE(header.fullView);
    EXPECT_TRUE(header.blackBackground->visible());
    pic = box(header.headerMedia.get());
    if (portrait)
      EXPECT_NEAR(pic.width(), w, 1);
    else
      EXPECT_NEAR(pic.height(), h - header.y(), 1);
    EXPECT_NEAR(pic.top(), header.y(), 1);
    EXPECT_NEAR(pic.center().x(), w / 2, 1);
    EXPECT_NEAR(box(header.blackBackground.get()).width(), w, 1);
    const vesto::DisplayObject* hit = stage2D().hitTest(back.center());
    while (hit && hit != body.backButton.get()) hit = hit->parent();
    EXPECT_TRUE(hit) << "the back button stays above the full view";
    tapOn(header.headerMedia.get());
    EXPECT_FALSE(header.fullView);
    EXPECT_FALSE(header.blackBackground->visible());
  }
}

// The header picture's tap makes every screen on the stage lay itself out, the list beneath too.
TEST_F(RecoScreensTest, FullViewTapLaysOutTheListBeneath) {
  start();
  product(10, "Roof box", "www.example.com", "");
  rule("PRODUCT_REC", 10, "roof");
  auto list = openList();
  ASSERT_TRUE(list);
  tapOn(list->rows[0][0].get());
  pump();
  auto reco = screen<ProductTemplate>("ProductTemplate");
  ASSERT_TRUE(reco && reco->body && reco->body->header->headerMedia);
  const double x = list->lists[0]->x();
  list->lists[0]->setX(x + 50);
  tapOn(reco->body->header->headerMedia.get());
  EXPECT_EQ(list->lists[0]->x(), x);
}

// Header ids that show no picture (66, no record, a file that did not load) and what is left
// when pictures are missing; a record without pictures builds at once, without a load.
TEST_F(RecoScreensTest, MissingPicturesAreLeftOut) {
  start();
  writePicture(66, "sixtysix", 100, 50);
  product(10, "No header", "", "", 66);
  product(11, "Lost files", "", "", kMissing, kMissing);
  product(12, "No pictures", "", "", -1, -1);
  app(13, "No icon", "p", "");
  GlobalVars::APP_VO_DICT[13]->iconFile = 99;  // no such media

  auto no66 = open<ProductTemplate>("PRODUCT_FAMILY", "PRODUCT_REC", 10);
  ASSERT_TRUE(no66 && no66->body);
  EXPECT_FALSE(no66->body->header->headerMedia);
  EXPECT_FALSE(no66->body->header->blackBackground);
  EXPECT_TRUE(no66->body->media) << "the picture still shows";
  TemplateGenerator::closeTemplate();
  pump();

  auto lost = open<ProductTemplate>("DRIVE", "PRODUCT_REC", 11);
  ASSERT_TRUE(lost && lost->body) << "built after a load that failed";
  EXPECT_FALSE(lost->body->media);
  EXPECT_FALSE(lost->body->header->headerMedia);
  EXPECT_TRUE(lost->body->claim->parent());
  TemplateGenerator::closeTemplate();
  pump();

  ASSERT_TRUE(TemplateGenerator::launchTemplate("PRODUCT_FAMILY", "PRODUCT_REC", 12));
  auto bare = screen<ProductTemplate>("ProductTemplate");
  ASSERT_TRUE(bare && bare->body) << "no picture to wait for: built at once";
  TemplateGenerator::closeTemplate();
  pump();

  auto noIcon = open<AppTemplate>("PRODUCT_FAMILY", "APP_REC", 13);
  ASSERT_TRUE(noIcon && noIcon->body);
  EXPECT_FALSE(noIcon->body->header->iconMedia);
  EXPECT_NEAR(noIcon->body->header->subtitle_textfield->x(), 40 * GlobalVars::SCALEX, 0.01);
}

// An icon sits before the subtitle; the row takes the taller of the two.
TEST_F(RecoScreensTest, IconBeforeTheSubtitle) {
  start();
  app(1, "Navigator", "com.example.nav", "");
  auto screen = open<AppTemplate>("PRODUCT_FAMILY", "APP_REC", 1);
  ASSERT_TRUE(screen && screen->body);
  ColorHeaderReco& h = *screen->body->header;
  ASSERT_TRUE(h.iconMedia);
  EXPECT_NEAR(h.iconMedia->width(), 0.15 * W, 0.5);
  EXPECT_NEAR(h.subtitle_textfield->x(), h.iconMedia->x() + h.iconMedia->width() + 10, 0.01);
  EXPECT_NEAR(h.descriptionArea->y(),
              h.iconMedia->y() + std::max(h.iconMedia->height(), h.subtitle_textfield->height()) + 10, 0.01);
}

// On a stage too small for the description its area is 0 high, not negative.
TEST_F(RecoScreensTest, SmallStageClampsTheDescriptionArea) {
  start("ANDROID", 240, 320);
  product(10, "Roof box", "www.example.com", "");
  GlobalVars::PRODUCT_VO_DICT[10]->title = QString("A very long title ").repeated(30);
  auto screen = open<ProductTemplate>("PRODUCT_FAMILY", "PRODUCT_REC", 10);
  ASSERT_TRUE(screen && screen->body);
  ColorHeaderReco& header = *screen->body->header;
  EXPECT_EQ(header.descriptionArea->viewHeight(), 0);
  EXPECT_GE(box(header.frame.get()).bottom(), box(header.subtitle_textfield.get()).bottom())
      << "the frame still encloses the texts";
}

// In landscape beside the header picture, a text width of 100 or less is not applied.
TEST_F(RecoScreensTest, NarrowWidthsBesideThePictureAreKept) {
  start("ANDROID", 200, 190);
  product(10, "Roof box", "www.example.com", "");
  auto screen = open<ProductTemplate>("PRODUCT_FAMILY", "PRODUCT_REC", 10);
  ASSERT_TRUE(screen && screen->body && screen->body->header->headerMedia);
  ColorHeaderReco& h = *screen->body->header;
  const double room =
      std::trunc(200 - 2 * h.title_textfield->x() - h.headerMedia->width() - h.thickness - ColorHeaderReco::margin);
  ASSERT_LE(room, 100);
  EXPECT_NE(h.title_textfield->width(), room);
  EXPECT_GE(h.title_textfield->width(), 100);
}

// A drive recommendation from the engine closes after 10 s; drive mode beneath stays as it was.
TEST_F(RecoScreensTest, DriveRecommendationClosesAfterTenSeconds) {
  registerScreen("DriveMode");
  start();
  product(10, "Roof box", "www.example.com", "");
  manager().launchApp("DriveMode");
  auto rule = std::make_shared<RuleVo>();
  rule->type = "PRODUCT_REC";
  rule->priority = 2;
  rule->productRec = GlobalVars::PRODUCT_VO_DICT[10];
  GlobalVars::RULES->push_back(rule);
  SME_Manager& engine = SME_Manager::instance();
  clock->advance(20000);  // stopped at the 4th tick: the rule plays
  pump();
  ASSERT_TRUE(screen<ProductTemplate>("ProductTemplate"));
  EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "[class ProductTemplate]");
  engine.pause();
  clock->advance(10000);
  EXPECT_FALSE(screen<ProductTemplate>("ProductTemplate"));
  EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "[class DriveMode]");
  EXPECT_TRUE(manager().getObjClass("DriveMode"));
  SME_Manager::dropInstance();
  SensorManager::reset();
}

}  // namespace
