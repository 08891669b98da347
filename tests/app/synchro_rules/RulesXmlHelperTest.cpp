/*
 * Checks how a rules document becomes rule records with their payloads, clauses and sensors.
 * Payloads are held by the rule and also entered by id in global dictionaries, which later parses
 * add to or overwrite, so the fixture resets the globals around each test. Its tests parse whole
 * documents, while the boolean and clause suites call the helper's functions directly. Much of the
 * checking concerns irregular input: missing or repeated elements, odd numbers and namespace
 * prefixes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/XmlTree.h"
#include "globalvars/GlobalVars.h"
#include "synchro/rules/OperationEnum.h"
#include "synchro/rules/RulesXmlHelper.h"
#include "synchro/rules/SensorEnum.h"

namespace {

class RulesXmlHelperTest : public ::testing::Test {
 protected:
  void SetUp() override { GlobalVars::reset(); }
  void TearDown() override { GlobalVars::reset(); }

  // Reports a malformed document and returns an empty list, which the size checks in the tests
  // then catch. The local holder of the tree is gone on return, so the records must not depend on
  // it.
  static RuleList parse(const char* xml) {
    const core::xml::TreeParsed doc = core::xml::parseTree(QByteArray(xml));
    EXPECT_TRUE(doc.ok()) << doc.error.toStdString();
    return doc.ok() ? RulesXmlHelper::parse(*doc.tree) : RuleList();
  }
};

TEST_F(RulesXmlHelperTest, ReadsEveryRuleFieldAndPayload) {
  const RuleList rules = parse(R"(<rules>
    <rule>
      <enabled>true</enabled><label>Fuel stop</label><priority>2</priority>
      <ruleType>APP_REC</ruleType><version>7</version><id>11</id>
      <appRecommendation>
        <androidPackage>org.example.fuel</androidPackage><applePackage>app/fuel/id1</applePackage>
        <description>Find fuel</description><iconFile>5</iconFile><media>6</media>
        <title>Fuel</title><id>21</id><subtitle>Near you</subtitle>
      </appRecommendation>
      <smeRule><media>9</media><id>31</id><subtitle>Drive safe</subtitle></smeRule>
      <productRecommendation>
        <id>41</id><media>1</media><headerFile>2</headerFile><info>i</info><link>l</link>
        <description>d</description><title>t</title><subtitle>s</subtitle>
        <phone>+49 89 1</phone><website>www.example.org</website>
      </productRecommendation>
      <serviceRecommendation><id>51</id><media>3</media><phone>112</phone></serviceRecommendation>
    </rule>
    <anything><published>false</published></anything>
  </rules>)");
  // The second child is called "anything" and still counts as a rule.
  ASSERT_EQ(rules.size(), 2u);
  const RuleVo& r = *rules[0];
  EXPECT_TRUE(r.enabled);
  EXPECT_EQ(r.label, "Fuel stop");
  EXPECT_EQ(r.priority, 2);
  EXPECT_EQ(r.type, "APP_REC");
  EXPECT_EQ(r.version, 7);
  // The payloads carry ids of their own (21, 31, 41, 51), so 11 shows that the rule takes its id
  // from its direct child.
  EXPECT_EQ(r.id, 11);
  // The first rule has no published element, yet the flag is true.
  EXPECT_TRUE(r.published);
  EXPECT_FALSE(r.played);
  EXPECT_FALSE(r.used);
  // Null means that the rule has no clauses element; an empty element gives an empty list instead.
  EXPECT_EQ(r.clauses, nullptr);

  // ASSERT ends the test here, before the lines below would dereference a missing payload.
  ASSERT_TRUE(r.appRec);
  EXPECT_EQ(r.appRec->androidPackage, "org.example.fuel");
  EXPECT_EQ(r.appRec->applePackage, "app/fuel/id1");
  EXPECT_EQ(r.appRec->description, "Find fuel");
  EXPECT_EQ(r.appRec->iconFile, 5);
  EXPECT_EQ(r.appRec->media, 6);
  EXPECT_EQ(r.appRec->title, "Fuel");
  EXPECT_EQ(r.appRec->id, 21);
  EXPECT_EQ(r.appRec->subtitle, "Near you");

  ASSERT_TRUE(r.smeRule);
  EXPECT_EQ(r.smeRule->media, 9);
  EXPECT_EQ(r.smeRule->id, 31);
  EXPECT_EQ(r.smeRule->subtitle, "Drive safe");

  ASSERT_TRUE(r.productRec);
  EXPECT_EQ(r.productRec->id, 41);
  EXPECT_EQ(r.productRec->media, 1);
  EXPECT_EQ(r.productRec->headerFile, 2);
  EXPECT_EQ(r.productRec->info, "i");
  EXPECT_EQ(r.productRec->link, "l");
  EXPECT_EQ(r.productRec->description, "d");
  EXPECT_EQ(r.productRec->title, "t");
  EXPECT_EQ(r.productRec->subtitle, "s");
  // Phone numbers stay text, which keeps the plus sign and the spaces.
  EXPECT_EQ(r.productRec->phone, "+49 89 1");
  EXPECT_EQ(r.productRec->website, "www.example.org");

  ASSERT_TRUE(r.serviceRec);
  EXPECT_EQ(r.serviceRec->id, 51);
  EXPECT_EQ(r.serviceRec->media, 3);
  EXPECT_EQ(r.serviceRec->phone, "112");
  EXPECT_EQ(r.serviceRec->title, "");
  // A null QString also compares equal to "", so the line above cannot tell the two apart. A
  // missing text field must be empty but not null.
  EXPECT_FALSE(r.serviceRec->title.isNull());

  // The dictionaries share the rule's records.
  EXPECT_EQ(GlobalVars::APP_VO_DICT.at(21), r.appRec);
  EXPECT_EQ(GlobalVars::PRODUCT_VO_DICT.at(41), r.productRec);
  EXPECT_EQ(GlobalVars::SERVICE_VO_DICT.at(51), r.serviceRec);

  // Any child of the root is a rule; missing fields take the reading defaults, not the
  // constructor's, and published is true whatever the document says.
  const RuleVo& bare = *rules[1];
  EXPECT_EQ(bare.priority, 0);
  EXPECT_EQ(bare.version, 0);
  EXPECT_EQ(bare.id, 0);
  EXPECT_EQ(bare.label, "");
  EXPECT_FALSE(bare.enabled);
  EXPECT_TRUE(bare.published);
  EXPECT_FALSE(bare.appRec || bare.smeRule || bare.productRec || bare.serviceRec);
}

TEST_F(RulesXmlHelperTest, EmptyRootLeavesTheDictionariesAsTheyWere) {
  parse("<r><rule><appRecommendation><id>3</id></appRecommendation></rule></r>");
  // Holding the pointer allows the last check to prove that the entry is the same object and not
  // an equal copy. The rule list it came from is already gone.
  const auto kept = GlobalVars::APP_VO_DICT.at(3);
  EXPECT_TRUE(parse("<rules/>").empty());
  ASSERT_EQ(GlobalVars::APP_VO_DICT.size(), 1u);
  EXPECT_EQ(GlobalVars::APP_VO_DICT.at(3), kept);
}

TEST_F(RulesXmlHelperTest, RepeatedPayloadsAndLaterRulesReplaceInTheDictionaries) {
  const RuleList rules = parse(R"(<rules>
    <rule>
      <productRecommendation><id>1</id><title>first</title></productRecommendation>
      <productRecommendation><id>2</id><title>second</title></productRecommendation>
      <smeRule><id>1</id></smeRule><smeRule><id>2</id></smeRule>
    </rule>
    <rule><productRecommendation><id>2</id><title>third</title></productRecommendation></rule>
  </rules>)");
  ASSERT_EQ(rules.size(), 2u);
  // The last payload in a rule wins the rule's field, but the earlier one was already entered in
  // the dictionary under its own id.
  EXPECT_EQ(rules[0]->productRec->title, "second");
  EXPECT_EQ(rules[0]->smeRule->id, 2);
  ASSERT_EQ(GlobalVars::PRODUCT_VO_DICT.size(), 2u);
  EXPECT_EQ(GlobalVars::PRODUCT_VO_DICT.at(1)->title, "first");
  // Key 2 first held "second" and then "third" from the next rule. The first rule keeps "second",
  // so a rule and the dictionary can disagree about the same id.
  EXPECT_EQ(GlobalVars::PRODUCT_VO_DICT.at(2), rules[1]->productRec);
}

TEST_F(RulesXmlHelperTest, NumbersReadLeniently) {
  struct Case {
    const char* text;
    int expected;
  };
  // The results match reading the whole text as a real number, dropping the fraction and wrapping
  // to 32 bits. So 2.9 gives 2 and -2.9 gives -2, 4294967298 is 2^32 + 2 and gives 2, and
  // 2147483648 is 2^31 and lands on the lowest int. Trailing letters spoil the whole text: "12abc"
  // gives 0, not 12.
  const Case cases[] = {
      {"3", 3},
      {" 12 ", 12},
      {"2.9", 2},
      {"-2.9", -2},
      {"", 0},
      {"abc", 0},
      {"12abc", 0},
      {"1e3", 1000},
      {"0x10", 16},
      {"4294967298", 2},
      {"2147483648", std::numeric_limits<int>::min()},
  };
  for (const Case& c : cases) {
    // The temporary byte array lives until the end of this statement, so the pointer stays valid
    // throughout the parse.
    const RuleList rules = parse(QStringLiteral("<r><rule><priority>%1</priority></rule></r>")
                                     .arg(QString::fromUtf8(c.text))
                                     .toUtf8()
                                     .constData());
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0]->priority, c.expected) << "text '" << c.text << "'";
  }
}

TEST(RulesXmlHelperBoolean, TrueAnywhereInTheLowerCasedText) {
  struct Case {
    QString text;
    bool expected;
  };
  // The test is for containment, so "untrue" counts as true, while "1" and "yes" do not. A null
  // string is accepted as input and gives false.
  const Case cases[] = {
      {QStringLiteral("true"), true},   {QStringLiteral("TRUE"), true},   {QStringLiteral("untrue"), true},
      {QStringLiteral("xTrUex"), true}, {QStringLiteral("false"), false}, {QStringLiteral("1"), false},
      {QStringLiteral("yes"), false},   {QStringLiteral(""), false},      {QString(), false},
      {QStringLiteral("tru e"), false},
  };
  for (const Case& c : cases) EXPECT_EQ(RulesXmlHelper::getBooleanValue(c.text), c.expected) << c.text.toStdString();
}

TEST_F(RulesXmlHelperTest, ClausesPresentEmptyOrMissing) {
  const RuleList rules = parse(R"(<r>
    <rule><id>1</id></rule>
    <rule><id>2</id><clauses/></rule>
    <rule><id>3</id><clauses>
      <clause><operation>Sup</operation><rule>3</rule><value>50</value><id>7</id>
        <sensor><defaultValue>1.5</defaultValue><maxiValue>250</maxiValue><minValue></minValue>
          <name>Speed</name><refreshRate>x</refreshRate><id>8</id></sensor>
      </clause>
    </clauses></rule>
  </r>)");
  ASSERT_EQ(rules.size(), 3u);
  // Code that reads the clauses must check for null before asking for their number: a rule without
  // the element has no list at all.
  EXPECT_EQ(rules[0]->clauses, nullptr);
  ASSERT_NE(rules[1]->clauses, nullptr);
  EXPECT_TRUE(rules[1]->clauses->empty());
  ASSERT_EQ(rules[2]->clauses->size(), 1u);
  const ClauseVo& c = *rules[2]->clauses->at(0);
  EXPECT_EQ(c.operation, OperationEnum::SUP);
  // The clause's rule is read as a number, while its value stays text.
  EXPECT_EQ(c.rule, 3);
  EXPECT_EQ(c.value, "50");
  EXPECT_EQ(c.id, 7);
  ASSERT_TRUE(c.sensor);
  EXPECT_EQ(c.sensor->name, SensorEnum::SPEED);
  EXPECT_EQ(c.sensor->defaultValue, 1.5);
  EXPECT_EQ(c.sensor->maxiValue, 250);
  EXPECT_EQ(c.sensor->minValue, 0);                // empty real: 0
  // NaN is unequal even to itself, so isnan() is needed. The integer fields differ here, since
  // they turn such text into 0.
  EXPECT_TRUE(std::isnan(c.sensor->refreshRate));  // non-numeric real: NaN
  EXPECT_EQ(c.sensor->id, 8);
}

// A clauses element with one clause per entry; an entry lists the names of its sensor children.
static core::xml::Node clausesWith(std::shared_ptr<const core::xml::Tree>& doc, std::initializer_list<const char*> sensors) {
  QString xml = QStringLiteral("<clauses>");
  int id = 0;
  for (const char* s : sensors) {
    // The id is raised before use, so the clauses are numbered from 1.
    xml += QStringLiteral("<c><id>%1</id>").arg(++id);
    // Skipping empty parts makes the entry "" a clause without any sensor, instead of one whose
    // sensor has an empty name.
    for (const QString& name : QString::fromLatin1(s).split(QLatin1Char(','), Qt::SkipEmptyParts))
      xml += QStringLiteral("<sensor><name>%1</name></sensor>").arg(name);
    xml += QStringLiteral("</c>");
  }
  xml += QStringLiteral("</clauses>");
  // The tree goes to the caller's pointer, which keeps it alive while the returned node is being
  // parsed.
  doc = core::xml::parseTree(xml.toUtf8()).tree;
  EXPECT_TRUE(doc);
  return doc ? doc->root() : core::xml::Node();
}

TEST(RulesXmlHelperClauses, ASensorCarriesOverToTheFollowingClauses) {
  {
    std::shared_ptr<const core::xml::Tree> doc;
    // Only the first clause names a sensor, so the other two must receive it from there.
    const ClauseList c = RulesXmlHelper::parseClauses(clausesWith(doc, {"Speed", "", ""}));
    ASSERT_EQ(c.size(), 3u);
    ASSERT_TRUE(c[0]->sensor);
    EXPECT_EQ(c[1]->sensor, c[0]->sensor);  // the same record object
    EXPECT_EQ(c[2]->sensor, c[0]->sensor);
  }
  {
    std::shared_ptr<const core::xml::Tree> doc;
    const ClauseList c = RulesXmlHelper::parseClauses(clausesWith(doc, {"", "Weather", ""}));
    ASSERT_EQ(c.size(), 3u);
    // The sensor is carried forwards only: a clause ahead of the first sensor stays without one.
    EXPECT_EQ(c[0]->sensor, nullptr);
    ASSERT_TRUE(c[1]->sensor);
    EXPECT_EQ(c[1]->sensor->name, SensorEnum::WEATHER);
    EXPECT_EQ(c[2]->sensor, c[1]->sensor);
  }
  {
    std::shared_ptr<const core::xml::Tree> doc;
    // The first clause has two sensors and keeps Country. The second has its own, so Store
    // replaces the carried one.
    const ClauseList c = RulesXmlHelper::parseClauses(clausesWith(doc, {"Lang,Country", "Store"}));
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0]->sensor->name, SensorEnum::COUNTRY);  // the last of several
    EXPECT_EQ(c[1]->sensor->name, SensorEnum::STORE);
  }
}

TEST_F(RulesXmlHelperTest, SensorIsNotCarriedAcrossClausesElements) {
  const RuleList rules = parse(R"(<r>
    <rule><clauses><c><sensor><name>Speed</name></sensor></c></clauses></rule>
    <rule><clauses><c><operation>Equal</operation></c></clauses></rule>
  </r>)");
  ASSERT_EQ(rules.size(), 2u);
  EXPECT_TRUE(rules[0]->clauses->at(0)->sensor);
  // Carrying over ends with the clauses element. Otherwise this clause would be tied to the Speed
  // sensor of the rule before it.
  EXPECT_EQ(rules[1]->clauses->at(0)->sensor, nullptr);
}

TEST_F(RulesXmlHelperTest, PayloadsAreFoundByLocalNameAndFieldsAreElementText) {
  const RuleList rules = parse(R"(<r xmlns:x="urn:x">
    <x:rule><x:label>Mixed <b>bold</b> text</x:label>
      <x:smeRule><x:media>4</x:media></x:smeRule><unknown><id>9</id></unknown></x:rule>
  </r>)");
  ASSERT_EQ(rules.size(), 1u);
  // The text of the nested element is joined in document order, so its tags vanish and its words
  // stay.
  EXPECT_EQ(rules[0]->label, "Mixed bold text");
  ASSERT_TRUE(rules[0]->smeRule);
  EXPECT_EQ(rules[0]->smeRule->media, 4);
  // The id 9 sits inside an unknown element. It must not be taken for the rule's own id, which is
  // missing and therefore reads as 0.
  EXPECT_EQ(rules[0]->id, 0);
}

}  // namespace
