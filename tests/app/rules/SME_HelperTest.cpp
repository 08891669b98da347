/*
 * These tests call the static functions of SME_Helper directly, on clauses and rules built in
 * code, with no engine, clock or sensor feed. They cover comparing a reading with a clause,
 * folding a weather code into its group, filtering rules by language, store and country, and
 * picking the first unplayed rule. Only the filter test depends on shared state: it sets
 * GlobalVars before the call and resets them at its end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "globalvars/GlobalVars.h"
#include "synchro/rules/SME_Helper.h"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(SME_HelperTest, ClauseTests) {
  struct Case {
    const char* operation;
    const char* value;
    double x;
    bool passes;
  };
  // An empty value compares as 0, so Equal passes for 0. A value that is no number, or a NaN
  // reading, behaves like NaN in a comparison: only NotEqual passes. Operation names are
  // case-sensitive, and an unknown one fails even where the numbers match.
  const std::vector<Case> cases = {
      {"Equal", "500", 500, true},     {"Equal", "500", 501, false}, {"Equal", "", 0, true},
      {"Inf", "3", 0, true},           {"Inf", "3", 3, false},       {"Inf", "-2.5", -3, true},
      {"Sup", "20", 21, true},         {"Sup", "20", 20, false},     {"NotEqual", "500", 0, true},
      {"NotEqual", "500", 500, false}, {"NotEqual", "abc", 1, true}, {"Equal", "abc", NaN, false},
      {"Inf", "abc", 1, false},        {"Sup", "abc", 1, false},     {"Inf", "3", NaN, false},
      {"NotEqual", "3", NaN, true},    {"equal", "500", 500, false}, {"", "500", 500, false},
      {"Between", "1", 1, false},
  };
  for (const Case& c : cases) {
    const ClauseVo clause(c.operation, 0, c.value);
    // Both filters must agree on every row, so a change to the comparison in one of them alone
    // shows up here.
    EXPECT_EQ(SME_Helper::temperatureFilter(clause, c.x), c.passes) << c.operation << " " << c.value << " " << c.x;
    EXPECT_EQ(SME_Helper::weatherFilter(clause, c.x), c.passes) << c.operation << " " << c.value << " " << c.x;
  }
}

TEST(SME_HelperTest, WeatherGroups) {
  // Groups are ranges, not roundings to the hundred: 499 joins 600, 501 joins 500, but 502 to 599
  // form a group of their own. Fractions do not reach the next group (299.9 gives 200), and above
  // 900 the whole part is the group, so 962.7 gives 962. NaN gives 0, while a real 0 or a negative
  // code gives 200.
  const std::vector<std::pair<double, int>> cases = {
      {NaN, 0},   {0, 200},   {-5, 200},  {211, 200}, {299.9, 200}, {300, 300}, {399, 300},   {400, 600}, {499, 600},
      {500, 500}, {501, 500}, {502, 502}, {599, 502}, {600, 600},   {699, 600}, {700, 700},   {799, 700}, {800, 800},
      {801, 801}, {802, 802}, {803, 803}, {804, 803}, {900, 803},   {901, 901}, {962.7, 962},
  };
  for (const auto& [code, group] : cases) EXPECT_EQ(SME_Helper::weatherFilterCode(code), group) << code;
}

TEST(SME_HelperTest, BasicFilterByLanguageStoreAndCountry) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> clauses;  // sensor name (nullptr: none), value
    bool kept;
  };
  // Clauses are joined by "and": a rule for both DE and AT is dropped, since one country cannot
  // equal both.
  const std::vector<Case> cases = {
      {"no clauses", {}, true},
      {"matching language, store and country", {{"Lang", "de_DE"}, {"Store", "ANDROID"}, {"Country", "DE"}}, true},
      {"other language", {{"Lang", "en_US"}}, false},
      {"empty language", {{"Lang", ""}}, false},
      {"other store", {{"Store", "IOS"}}, false},
      {"store in other case", {{"Store", "android"}}, false},
      {"empty store", {{"Store", ""}}, false},
      {"other country", {{"Country", "AT"}}, false},
      {"empty country", {{"Country", ""}}, false},
      {"one of two countries", {{"Country", "DE"}, {"Country", "AT"}}, false},
      {"clause without a sensor", {{nullptr, "xx"}}, true},
      {"other sensors do not matter", {{"Weather", ""}, {"Temperature", "x"}, {"Speed", ""}}, true},
      {"sensor name in other case", {{"lang", "en_US"}}, true},
  };
  GlobalVars::languageValue = "de_DE";
  GlobalVars::OS = "ANDROID";
  GlobalVars::countryValue = "DE";
  auto rules = std::make_shared<RuleList>();
  for (const Case& c : cases) {
    auto rule = std::make_shared<RuleVo>();
    rule->label = c.name;
    // Without clauses the rule keeps the pointer it was constructed with, a different case from
    // the empty list added after the loop.
    if (!c.clauses.empty()) {
      rule->clauses = std::make_shared<ClauseList>();
      for (const auto& [sensor, value] : c.clauses) {
        auto clause = std::make_shared<ClauseVo>("Equal", 0, value);
        if (sensor) clause->sensor = std::make_shared<SensorVo>(0, 0, 0, sensor);
        rule->clauses->push_back(clause);
      }
    }
    rules->push_back(rule);
  }
  // Appended last so that index i still means the same entry in cases and rules.
  rules->push_back(std::make_shared<RuleVo>());
  rules->back()->clauses = std::make_shared<ClauseList>();  // an empty clauses element
  const RuleList kept = SME_Helper::basicFilter(rules);
  RuleList expected;
  for (std::size_t i = 0; i < cases.size(); ++i)
    if (cases[i].kept) expected.push_back((*rules)[i]);
  expected.push_back(rules->back());
  // Compares shared pointers, so the filter must return the same rule objects in their original
  // order.
  EXPECT_EQ(kept, expected);
  for (const auto& r : kept) EXPECT_NE(r->label, "other language");
  EXPECT_TRUE(SME_Helper::basicFilter(std::shared_ptr<RuleList>()).empty());
  // An empty value excludes even where the app's own value is empty.
  GlobalVars::OS = "";
  auto emptyStore = std::make_shared<RuleVo>();
  emptyStore->clauses = std::make_shared<ClauseList>(
      ClauseList{std::make_shared<ClauseVo>("Equal", 0, "", 0, std::make_shared<SensorVo>(0, 0, 0, "Store"))});
  EXPECT_TRUE(SME_Helper::basicFilter(RuleList{emptyStore}).empty());
  // GlobalVars outlive the test and no fixture cleans up here.
  GlobalVars::reset();
}

TEST(SME_HelperTest, FirstUnplayedRule) {
  auto a = std::make_shared<RuleVo>(), b = std::make_shared<RuleVo>();
  a->played = true;
  // List order decides among unplayed rules; null means that none is left.
  EXPECT_EQ(SME_Helper::returnFirstRule({a, b}), b);
  b->played = true;
  EXPECT_EQ(SME_Helper::returnFirstRule({a, b}), nullptr);
  EXPECT_EQ(SME_Helper::returnFirstRule({}), nullptr);
}

}  // namespace
