#include "RecoFixture.h"

namespace {

// Without a stage: the entries of the three lists from a rules vector.
class ProductsEntriesTest : public ::testing::Test {
 protected:
  void SetUp() override { GlobalVars::reset(); }
  void TearDown() override { GlobalVars::reset(); }
  // Appends a rule whose record carries nothing but its id, so the title of an entry has to come
  // from the GlobalVars dictionaries. A type outside the three, such as SME_RULE, gets no record
  // at all. Without a sensor the rule has no clause list; with one it has a single Equal clause
  // holding that sensor and value.
  static std::shared_ptr<RuleVo> add(RuleList& rules, const QString& type, int id, const QString& label,
                                     const QString& sensor = {}, const QString& value = {}) {
    auto r = std::make_shared<RuleVo>();
    r->type = type;
    r->label = label;
    if (type == "APP_REC") r->appRec = std::make_shared<AppRecVo>("", "", "", 0, 0, "", id);
    if (type == "PRODUCT_REC") r->productRec = std::make_shared<ProductRecVo>(id);
    if (type == "SERVICE_REC") r->serviceRec = std::make_shared<ServiceRecVo>(id);
    if (!sensor.isEmpty())
      r->clauses = std::make_shared<ClauseList>(
          ClauseList{std::make_shared<ClauseVo>("Equal", 0, value, 0, std::make_shared<SensorVo>(0, 0, 0, sensor))});
    rules.push_back(r);
    return r;
  }
  // Keeps the order of the entries, so one comparison checks both the filter and the sort.
  static std::vector<QString> labels(const std::vector<ProductsList::Entry>& entries) {
    std::vector<QString> out;
    for (const auto& e : entries) out.push_back(e.label);
    return out;
  }
};

TEST_F(ProductsEntriesTest, FilteredSortedByLabelOneEntryPerRule) {
  // The clauses are judged against these three values: Lang against en_US, Store against IOS,
  // Country against DE. That is what drops the rules with de_DE, ANDROID and AT.
  GlobalVars::languageValue = "en_US";
  GlobalVars::OS = "IOS";
  GlobalVars::countryValue = "DE";
  // Ids 3, 4 and 5 get records as well, so their absence from the result can only come from their
  // clauses. Id 42 gets none and is dropped for that reason.
  for (int id : {1, 2, 3, 4, 5})
    GlobalVars::PRODUCT_VO_DICT[id] = std::make_shared<ProductRecVo>(id, 0, 0, "", "", "", "P" + QString::number(id));
  GlobalVars::APP_VO_DICT[7] = std::make_shared<AppRecVo>("", "", "", 0, 0, "App seven", 7);
  GlobalVars::SERVICE_VO_DICT[9] = std::make_shared<ServiceRecVo>(9, 0, 0, "", "", "", "Service nine");
  auto rules = std::make_shared<RuleList>();
  add(*rules, "PRODUCT_REC", 1, "Banana");
  add(*rules, "PRODUCT_REC", 2, "apple");
  add(*rules, "PRODUCT_REC", 3, "cherry", "Lang", "de_DE");      // other language
  add(*rules, "PRODUCT_REC", 4, "apricot", "Store", "ANDROID");  // other store
  add(*rules, "PRODUCT_REC", 5, "avocado", "Country", "AT");     // other country
  add(*rules, "PRODUCT_REC", 1, "Banana again");                 // the same record twice
  add(*rules, "PRODUCT_REC", 42, "a record that is missing");
  add(*rules, "APP_REC", 7, "zebra");
  add(*rules, "APP_REC", 7, "Zebra");  // equal to the one before when lower-cased
  // The clause agrees with the current store, so this rule stays. Its empty label does no harm,
  // since the text shown is the record's title.
  add(*rules, "SERVICE_REC", 9, "", "Store", "IOS");
  add(*rules, "SME_RULE", 1, "video");
  // A null rule has to be skipped; following the pointer would crash the test here.
  rules->push_back(nullptr);
  const auto entries = ProductsList::entriesOf(rules);
  // The sort key is the rule's label without regard to case, while the text is "> " and the
  // record's title. The labels apple (2), Banana (1) and Banana again (1) therefore give P2, P1,
  // P1; sorting by title would put P1 first.
  EXPECT_EQ(labels(entries[ProductsList::Products]), (std::vector<QString>{"> P2", "> P1", "> P1"}));
  EXPECT_EQ(labels(entries[ProductsList::Apps]), (std::vector<QString>{"> App seven", "> App seven"}));
  EXPECT_EQ(labels(entries[ProductsList::Services]), (std::vector<QString>{"> Service nine"}));
  EXPECT_EQ(entries[ProductsList::Products][0].id, 2);
  EXPECT_EQ(entries[ProductsList::Products][0].type, "PRODUCT_REC");
  // The list is handed over by shared pointer, so a sort in place would show up here as "apple" at
  // index 0.
  EXPECT_EQ((*rules)[0]->label, "Banana") << "the rules themselves keep their order";
  for (const auto& list : ProductsList::entriesOf(nullptr)) EXPECT_TRUE(list.empty());
}

using ProductsListTest = RecoTest;

TEST_F(ProductsListTest, OpensFromTheMenuWithThreeTabsOfTheRules) {
  start();
  product(1, "Roof box");
  product(2, "Bike carrier");
  app(3, "Navigator", "com.example.nav", "");
  service(4, "Car wash");
  rule("PRODUCT_REC", 1, "roof");
  rule("PRODUCT_REC", 2, "Bike");
  rule("APP_REC", 3, "nav");
  rule("SERVICE_REC", 4, "wash");
  // Filtered out because start() defaults to en_US, which leaves one row in the services tab.
  rule("SERVICE_REC", 4, "wash in German", "de_DE");
  auto list = openList();
  ASSERT_TRUE(list);
  EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "[class ProductsList]");
  // Has to hold before the rows are indexed, hence ASSERT. "Bike" sorts before "roof", so the
  // second row is record 1, the one tapped below.
  ASSERT_EQ(list->rows[0].size(), 2u);
  EXPECT_EQ(list->rows[0][0]->label(), "> Bike carrier");
  EXPECT_EQ(list->rows[0][1]->_id, 1);
  EXPECT_EQ(list->rows[1].size(), 1u);
  EXPECT_EQ(list->rows[2].size(), 1u);
  // A tap opens the entry under the finger.
  tapOn(list->rows[0][1].get());
  pump();
  ASSERT_TRUE(GlobalVars::CURRENT_PRODUCT_VO);
  EXPECT_EQ(GlobalVars::CURRENT_PRODUCT_VO->id, 1);
  TemplateGenerator::closeTemplate();
  pump();

  // The products tab at start; a tap on another tab shows only its list, its picture active.
  EXPECT_EQ(list->selectedTab(), ProductsList::Products);
  EXPECT_TRUE(list->lists[0]->visible() && !list->lists[1]->visible() && !list->lists[2]->visible());
  tapOn(list->tabs[ProductsList::Services].get());
  EXPECT_EQ(list->selectedTab(), ProductsList::Services);
  EXPECT_TRUE(!list->lists[0]->visible() && !list->lists[1]->visible() && list->lists[2]->visible());
  // Gives the texture of a tab's picture in its Up state, or null when that skin is not an Image.
  auto upTexture = [](PictureButton& b) {
    auto* img = dynamic_cast<vesto::Image*>(b.skin(controls::Button::State::Up).get());
    return img ? img->texture() : nullptr;
  };
  const auto& nav = GlobalVars::ASSETS_MANAGER_NAVIGATION;
  // Guards the two comparisons below: with a texture missing from the atlas, null could equal the
  // null from upTexture and the checks would pass for nothing.
  ASSERT_TRUE(nav->getTexture("service_active") && nav->getTexture("product_passive"));
  EXPECT_EQ(upTexture(*list->tabs[ProductsList::Services]), nav->getTexture("service_active"));
  EXPECT_EQ(upTexture(*list->tabs[ProductsList::Products]), nav->getTexture("product_passive"));

  // The back button closes the list.
  tapOn(list->backButton.get());
  pump();
  EXPECT_FALSE(manager().getObjClass("ProductsList"));
  EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "NONE");
}

// Turning the phone lays the list out again and refits its entries to the new width.
TEST_F(ProductsListTest, EntriesFollowTheStageWidth) {
  start();
  product(1, "Roof box");
  rule("PRODUCT_REC", 1, "roof");
  auto list = openList();
  ASSERT_TRUE(list);
  EXPECT_NEAR(list->rows[0][0]->width(), 640 - 80, 0.01);
  native->resize(1136, 640);
  pump();
  // Both margins of 40 px are scaled by SCALEX, and the entry and its scroll container must agree
  // on the width that remains.
  EXPECT_NEAR(list->rows[0][0]->width(), 1136 - 80 * GlobalVars::SCALEX, 0.01);
  EXPECT_NEAR(list->lists[0]->viewWidth(), 1136 - 80 * GlobalVars::SCALEX, 0.01);
}

TEST_F(ProductsListTest, NoRulesGiveThreeEmptyTabs) {
  start();
  // Set after start(), which installs a fresh empty list and would overwrite an earlier null.
  GlobalVars::RULES = nullptr;
  auto list = openList();
  ASSERT_TRUE(list);
  for (const auto& rows : list->rows) EXPECT_TRUE(rows.empty());
}

// An entry opens its recommendation in the list layout over the list; closing it returns to the
// same tab, laid out again.
TEST_F(ProductsListTest, EntryOpensItsRecommendationAndCloseLaysTheListOutAgain) {
  start();
  app(3, "Navigator", "com.example.nav", "");
  rule("APP_REC", 3, "nav");
  auto list = openList();
  ASSERT_TRUE(list);
  tapOn(list->tabs[ProductsList::Apps].get());
  // A drag that starts on an entry scrolls the list and opens nothing.
  drag(box(list->rows[ProductsList::Apps][0].get()).center(), {{0, -20}, {0, -20}});
  pump();
  EXPECT_FALSE(manager().getObjClass("AppTemplate"));
  tapOn(list->rows[ProductsList::Apps][0].get());
  pump();
  auto reco = screen<AppTemplate>("AppTemplate");
  ASSERT_TRUE(reco && reco->body);
  EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "[class AppTemplate]");
  EXPECT_EQ(GlobalVars::RECO_LAUNCH_TYPE, "PRODUCT_FAMILY");
  EXPECT_TRUE(shown(reco->body->header.get()));
  EXPECT_FALSE(shown(reco->body->specialHeader.get()));
  EXPECT_TRUE(shown(reco->body->backButton.get()));
  ASSERT_TRUE(reco->body->getButton);
  EXPECT_EQ(list->parent(), &manager()) << "the list stays beneath";

  // The list is pushed 99 px out of place so that a new layout can be seen. Without the shift, x
  // would match at the end even if closing the recommendation laid nothing out.
  const double x = list->lists[ProductsList::Apps]->x();
  list->lists[ProductsList::Apps]->setX(x + 99);
  tapOn(reco->body->backButton.get());
  pump();
  EXPECT_FALSE(manager().getObjClass("AppTemplate"));
  EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "[class ProductsList]");
  EXPECT_FALSE(GlobalVars::RECO_DISPLAYED);
  EXPECT_EQ(list->selectedTab(), ProductsList::Apps);
  EXPECT_EQ(list->lists[ProductsList::Apps]->x(), x) << "laid out again";
}

// The list's layout at the points that matter, in both orientations.
TEST_F(ProductsListTest, LayoutInBothOrientations) {
  for (const auto& [w, h] : std::vector<std::pair<double, double>>{{640, 1136}, {1136, 640}, {480, 800}, {800, 480}}) {
    SCOPED_TRACE(std::to_string(w));
    TearDown();
    SetUp();
    start("ANDROID", w, h);
    for (int i = 0; i < 30; ++i) {
      product(i, "Product " + QString::number(i));
      rule("PRODUCT_REC", i, QString::number(i));
    }
    auto list = openList();
    ASSERT_TRUE(list);
    const QRectF back = box(list->backButton.get());
    EXPECT_NEAR(back.height(), (w < h ? 0.06 * h : 0.06 * w), 1);
    EXPECT_NEAR(back.center().x(), 0.75 * back.width(), 1);
    EXPECT_NEAR(back.center().y(), h - 0.75 * back.height(), 1);
    // The tab row: centred across the stage, its top level with the back button's.
    const QRectF tabs = box(list->tabRow.get());
    EXPECT_NEAR(tabs.center().x(), w / 2, 1);
    EXPECT_NEAR(box(list->tabs[0].get()).top(), back.top(), 1);
    EXPECT_NEAR(box(list->tabs[1].get()).left() - box(list->tabs[0].get()).right(), 0.05 * w, 1);
    // The list: between the header and the buttons, 40 px in from each side.
    auto& l = *list->lists[0];
    const double headerBottom = list->header->y() + list->header->height();
    EXPECT_NEAR(l.x(), 40 * GlobalVars::SCALEX, 0.01);
    EXPECT_NEAR(l.y(), headerBottom + 35, 0.01);
    EXPECT_NEAR(l.viewHeight(), h - headerBottom - back.height() - 70, 0.01);
    EXPECT_NEAR(l.viewWidth(), w - 2 * l.x(), 0.01);
    EXPECT_GT(l.maxVerticalScrollPosition(), 0) << "thirty entries scroll";
    // The mascot: three quarters of the shorter side wide, hanging over the right edge by a
    // quarter (portrait) or a fifth (landscape) of its width, its top 0.4 of its height down.
    const QRectF mascot = box(list->mascot.get());
    EXPECT_NEAR(mascot.width(), 0.75 * std::min(w, h), 1);
    EXPECT_NEAR(mascot.right(), w + (w < h ? 0.25 : 0.2) * mascot.width(), 1);
    EXPECT_NEAR(mascot.top(), 0.4 * mascot.height(), 1);
    // It lies over the header and under the lists, whose entries stay readable on it.
    EXPECT_GT(list->getChildIndex(list->mascot.get()), list->getChildIndex(list->header.get()));
    for (const auto& each : list->lists)
      EXPECT_GT(list->getChildIndex(each.get()), list->getChildIndex(list->mascot.get()));
    // The list, the back button and the tabs keep apart, inside the stage.
    const QRectF area(box(&l).topLeft(), QSizeF(l.viewWidth(), l.viewHeight()));
    std::vector<std::pair<const char*, QRectF>> parts = {{"list", area}, {"back", back}};
    for (const auto& t : list->tabs) parts.push_back({"tab", box(t.get())});
    for (std::size_t i = 0; i < parts.size(); ++i) {
      EXPECT_TRUE(QRectF(0, 0, w, h).adjusted(-0.5, -0.5, 0.5, 0.5).contains(parts[i].second)) << parts[i].first;
      for (std::size_t j = i + 1; j < parts.size(); ++j) {
        const QRectF both = parts[i].second.intersected(parts[j].second);
        EXPECT_FALSE(both.width() > 0.5 && both.height() > 0.5) << parts[i].first << " on " << parts[j].first;
      }
    }
  }
}

}  // namespace
