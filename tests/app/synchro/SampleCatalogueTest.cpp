/*
 * Checks that the sample content is rich enough to exercise the app, by loading its two XML files
 * through the app's own parsers. SetUp keeps the rules in the fixture, while media and catalogue
 * records are reached through shared global state. One test views the catalogue filtered by
 * language and system, the other walks the unfiltered records, their picture files and the rules.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <set>

#include "core/XmlTree.h"
#include "globalvars/GlobalVars.h"
#include "products/ProductsList.h"
#include "synchro/rules/MediaManager.h"
#include "synchro/rules/MediaXmlHelper.h"
#include "synchro/rules/RulesXmlHelper.h"
#include "synchro/rules/SME_Helper.h"

namespace {

// The stand-in's sample content: a catalogue for every language and system, with the record
// shapes the recommendation screens tell apart, and rules of every priority for the engine.
class SampleCatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The globals outlive a test, so they are cleared before loading and again in TearDown.
    GlobalVars::reset();
    for (const char* name : {"medias.xml", "rules.xml"}) {
      QFile f(QString(KORVEL_STANDIN_CONTENT) + "/" + name);
      ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
      const core::xml::TreeParsed doc = core::xml::parseTree(f.readAll());
      ASSERT_TRUE(doc.ok()) << name;
      if (QString(name) == "rules.xml")
        rules = std::make_shared<RuleList>(RulesXmlHelper::parse(*doc.tree));
      else
        MediaXmlHelper::parse(*doc.tree);
    }
  }
  void TearDown() override { GlobalVars::reset(); }
  std::shared_ptr<RuleList> rules;
};

TEST_F(SampleCatalogueTest, EveryLanguageAndSystemSeesACatalogue) {
  GlobalVars::countryValue = "DE";
  for (const char* lang : {"de_DE", "en_US"})
    for (const char* os : {"ANDROID", "IOS"}) {
      // entriesOf() and basicFilter() receive only the rules; language and system reach them
      // through these globals, which must be set before the calls.
      GlobalVars::languageValue = lang;
      GlobalVars::OS = os;
      const auto lists = ProductsList::entriesOf(rules);
      EXPECT_GE(lists[ProductsList::Products].size(), 8u) << lang << " " << os;
      EXPECT_GE(lists[ProductsList::Apps].size(), 6u) << lang << " " << os;
      EXPECT_GE(lists[ProductsList::Services].size(), 5u) << lang << " " << os;
      // Strictly fewer, so at least one rule must be dropped for each combination.
      EXPECT_LT(SME_Helper::basicFilter(rules).size(), rules->size()) << "some rules are filtered out";
    }
}

TEST_F(SampleCatalogueTest, RecordShapesAndEngineRules) {
  int webOnly = 0, phoneOnly = 0, both = 0, neither = 0, androidOnly = 0, iosOnly = 0;
  // Puts a record into exactly one of four counters: a website without a phone number raises
  // webOnly, for example. Null and empty strings count alike.
  auto shape = [&](const QString& web, const QString& phone) {
    (web.isEmpty() ? (phone.isEmpty() ? neither : phoneOnly) : (phone.isEmpty() ? webOnly : both))++;
  };
  auto picture = [](int id) {
    if (id == -1 || id == 66) return;
    const QString url = MediaManager::getMediaUrl(id);
    if (url.isNull()) return;  // a record naming a media the server does not list
    // A missing file has size 0, so this catches both absent and empty pictures.
    EXPECT_TRUE(QFileInfo(QString(KORVEL_STANDIN_CONTENT) + "/media/" + url).size() > 0) << url.toStdString();
  };
  for (const auto& [id, r] : GlobalVars::PRODUCT_VO_DICT) shape(r->website, r->phone), picture(r->headerFile);
  for (const auto& [id, r] : GlobalVars::SERVICE_VO_DICT) shape(r->website, r->phone), picture(r->media);
  for (const auto& [id, r] : GlobalVars::APP_VO_DICT) {
    // An app with both packages, or with none, raises neither counter.
    androidOnly += r->applePackage.isEmpty() && !r->androidPackage.isEmpty();
    iosOnly += r->androidPackage.isEmpty() && !r->applePackage.isEmpty();
    picture(r->iconFile);
  }
  // The counters serve as truth values: one record of each shape is enough.
  EXPECT_TRUE(webOnly && phoneOnly && both && neither);
  EXPECT_TRUE(androidOnly && iosOnly);
  std::set<int> priorities;
  std::set<QString> sensors;
  for (const auto& r : *rules) {
    priorities.insert(r->priority);
    // SME_RULE entries and rules without clauses still add their priority above, but no sensor
    // names.
    if (r->clauses && r->type != "SME_RULE")
      for (const auto& c : *r->clauses)
        if (c->sensor) sensors.insert(c->sensor->name);
  }
  EXPECT_TRUE(priorities.count(0) && priorities.count(1) && priorities.count(2) && priorities.count(3));
  EXPECT_TRUE(sensors.count("Temperature") && sensors.count("Weather"));
}

}  // namespace
