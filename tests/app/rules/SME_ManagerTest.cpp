#include <cmath>

#include "RulesFixture.h"
#include "recommendationTemplates/TemplateGenerator.h"

namespace {

using SME_ManagerTest = RulesFixture;
using P = std::pair<double, QString>;

TEST_F(SME_ManagerTest, OnlyInstanceCreatesTheEngineAndItStartsTheFeed) {
  try {
    SME_Manager second;
    FAIL() << "constructed a second engine";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Singleton error");
  }
  EXPECT_FALSE(SensorManager::hasInstance());
  SME_Manager& e = engine();
  EXPECT_EQ(&SME_Manager::instance(), &e);
  EXPECT_TRUE(SensorManager::hasInstance());
  EXPECT_FALSE(e.paused);
}

// A known weather group at creation and a valid priority-1 rule: it plays at the first tick,
// with what the video host needs.
TEST_F(SME_ManagerTest, FirstPlayAtTheFirstTickWithAKnownGroup) {
  GlobalVars::WEATHER_CODE = 501;
  videoRule("rain", 1);
  engine();
  clock->advance(4999);
  EXPECT_TRUE(plays.empty());
  clock->advance(1);
  ASSERT_EQ(plays, (std::vector<P>{{5000, "rain"}}));
  const Video& v = videos[0];
  EXPECT_EQ(v.url, "vid101.mp4");
  EXPECT_EQ(v.code, "500");
  EXPECT_EQ(v.vidLocation, "center");
  EXPECT_TRUE(v.skipButton);
  EXPECT_TRUE(v.isFromDriveMode);
  EXPECT_TRUE(v.bubbles);
  EXPECT_EQ(SME_Manager::instance().lastPlay(), 5000);
  EXPECT_EQ(SME_Manager::instance().currentWeatherCode(), 500);
}

// After a play the next look comes at the first tick more than 120 s later: the 25th.
TEST_F(SME_ManagerTest, NextLookAtThe25thTickAfterAPlay) {
  GlobalVars::WEATHER_CODE = 500;
  videoRule("p1", 1);
  engine();
  ticks(1);
  sendWeather(800, 10);  // a group change is waiting from now on
  ticks(24);             // 120 s after the play: not more than 120 s yet
  EXPECT_EQ(plays.size(), 1u);
  ticks(1);
  EXPECT_EQ(plays, (std::vector<P>{{5000, "p1"}, {130000, "p1"}}));
}

// Standstill: the fix's speed (m/s) before each tick (NaN: no fix) and whether the car counts
// as stopped after that tick. 1.3 m/s is 4.68 km/h, 1.4 m/s 5.04 km/h.
TEST_F(SME_ManagerTest, StandstillDetection) {
  struct Case {
    const char* name;
    std::vector<double> speed;
    std::vector<bool> stopped;
  };
  const std::vector<Case> cases = {
      {"no fix at all: the 4th tick", {NaN, NaN, NaN, NaN, NaN}, {false, false, false, true, true}},
      {"3rd slow tick after a fast one", {20, 1.3, NaN, NaN, NaN}, {false, false, false, true, true}},
      {"negative speed counts as slow", {20, -3, -3, -3}, {false, false, false, true}},
      {"5.04 km/h is moving", {20, 1.4, 1.4, 1.4}, {false, false, false, false}},
      {"moving again at the first fast tick", {NaN, NaN, NaN, NaN, 1.4, 0}, {false, false, false, true, false, false}},
      {"a fast tick starts the count again", {20, 0, 0, 20, 0, 0, 0}, {false, false, false, false, false, false, true}},
  };
  for (const Case& c : cases) {
    SME_Manager::dropInstance();
    SME_Manager& e = engine();
    std::vector<bool> got;
    for (double speed : c.speed) {
      if (!std::isnan(speed)) sendSpeed(speed);
      ticks(1);
      got.push_back(e.isStopped());
    }
    EXPECT_EQ(got, c.stopped) << c.name;
  }
}

// Two priority-2 rules A and B and a priority-3 rule C, car stopped, no weather change.
TEST_F(SME_ManagerTest, PriorityCycleClearsTheFlagsWhenAllPlayed) {
  auto a = videoRule("A", 2), b = videoRule("B", 2), c = videoRule("C", 3);
  engine();
  ticks(4);  // stopped at the 4th tick, 20 s
  ticks(25);
  ticks(25);
  EXPECT_EQ(plays, (std::vector<P>{{20000, "A"}, {145000, "B"}, {270000, "C"}}));
  EXPECT_FALSE(a->played || b->played || c->played) << "the flags clear once every valid rule has played";
  EXPECT_TRUE(a->used && b->used && c->used);
  ticks(25);
  EXPECT_EQ(plays.back(), P(395000, "A"));
  EXPECT_TRUE(a->played);
}

// The group changes from 500 to 800 while the car moves: the first valid priority-1 rule plays
// at the next look; without a change no priority-1 rule plays.
TEST_F(SME_ManagerTest, GroupChangePlaysPriorityOneWhileMoving) {
  GlobalVars::WEATHER_CODE = 500;
  videoRule("not valid", 1, {{"Weather", "Equal", "200"}});
  videoRule("first", 1);
  videoRule("second", 1);
  videoRule("stopped only", 2);
  engine();
  sendSpeed(20);
  ticks(1);
  ticks(25);  // a look with no change
  EXPECT_EQ(played(), (std::vector<QString>{"first"}));
  sendWeather(801, 12);  // a new group, still moving
  ticks(1);
  EXPECT_EQ(played(), (std::vector<QString>{"first", "first"}));
  EXPECT_EQ(SME_Manager::instance().currentWeatherCode(), 801);
}

// The group changed but no priority-1 rule is valid yet: the change waits for one.
TEST_F(SME_ManagerTest, PendingGroupChangePlaysWhenARuleBecomesValid) {
  GlobalVars::WEATHER_CODE = 600;
  videoRule("cold snow", 1, {{"Temperature", "Inf", "3"}});
  SME_Manager& e = engine();
  sendSpeed(20);
  ticks(3);
  EXPECT_TRUE(plays.empty());
  EXPECT_EQ(e.currentWeatherCode(), 0);
  sendWeather(601, 10);
  ticks(1);
  EXPECT_TRUE(plays.empty());
  sendWeather(601, 0);
  ticks(1);
  EXPECT_EQ(played(), (std::vector<QString>{"cold snow"}));
  EXPECT_EQ(e.currentWeatherCode(), 600);
}

TEST_F(SME_ManagerTest, PrioritiesOutsideOneToThreeNeverPlay) {
  GlobalVars::WEATHER_CODE = 500;
  auto zero = videoRule("zero", 0);
  auto four = videoRule("four", 4);
  engine();
  ticks(12 * 10);  // ten minutes, stopped from the 4th tick, a group change pending
  EXPECT_TRUE(plays.empty());
  EXPECT_FALSE(zero->used || four->used);
  EXPECT_FALSE(SME_Manager::instance().lastPlay().has_value());
}

// A recommendation closes 10 s after it opened; a pause meanwhile does not stop that.
TEST_F(SME_ManagerTest, RecommendationClosesAfterTenSecondsThroughAPause) {
  productRule(7, 2);
  SME_Manager& e = engine();
  ticks(4);
  ASSERT_TRUE(GlobalVars::RECO_DISPLAYED);
  EXPECT_EQ(GlobalVars::RECO_LAUNCH_TYPE, "DRIVE");
  EXPECT_EQ(GlobalVars::CURRENT_RECO_TYPE, "PRODUCT_REC");
  ASSERT_TRUE(GlobalVars::CURRENT_PRODUCT_VO);
  EXPECT_EQ(GlobalVars::CURRENT_PRODUCT_VO->id, 7);
  EXPECT_FALSE(GlobalVars::CURRENT_DISPLAYED_RECO_TOUCHED);
  clock->advance(5000);
  e.pause();
  EXPECT_TRUE(e.paused);
  clock->advance(4999);
  EXPECT_TRUE(GlobalVars::RECO_DISPLAYED);
  clock->advance(1);
  EXPECT_FALSE(GlobalVars::RECO_DISPLAYED);
  EXPECT_FALSE(e.isDisplayTimerRunning());
}

// While a recommendation is open the engine does not look, even after 120 s.
TEST_F(SME_ManagerTest, NoLookWhileARecommendationIsShown) {
  videoRule("A", 2);
  engine();
  GlobalVars::RECO_DISPLAYED = true;
  ticks(40);
  EXPECT_TRUE(plays.empty());
  GlobalVars::RECO_DISPLAYED = false;
  ticks(1);
  EXPECT_EQ(plays.size(), 1u);
}

// Paused: no ticks and no sensor events. resume + reset: the first tick 5 s later looks, and a
// priority-1 rule plays again for the current group.
TEST_F(SME_ManagerTest, ResumeAndResetLookAtTheNextTick) {
  GlobalVars::WEATHER_CODE = 800;
  videoRule("clear", 1);
  SME_Manager& e = engine();
  ticks(1);
  ASSERT_EQ(plays.size(), 1u);
  clock->advance(2500);
  e.pause();
  sendSpeed(30);
  EXPECT_TRUE(std::isnan(e.kmPerHour())) << "a paused engine does not listen to the feed";
  ticks(100);
  EXPECT_EQ(e.speedAttempt(), 1) << "no ticks while paused";
  const double resumedAt = clock->now();
  e.resume();
  e.reset();
  EXPECT_FALSE(e.paused);
  EXPECT_EQ(e.currentWeatherCode(), 0);
  clock->advance(4999);
  EXPECT_EQ(plays.size(), 1u);
  clock->advance(1);
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[1].first, resumedAt + 5000);
  sendSpeed(30);
  EXPECT_NEAR(e.kmPerHour(), 108, 1e-9);
}

// Rules that show nothing: each is skipped without a crash, changes no field of the launcher,
// still counts as a play (lastPlay, played flag) and leaves the 10 s close unarmed.
TEST_F(SME_ManagerTest, RulesThatShowNothingStillCountAsPlayed) {
  struct Case {
    const char* name;
    std::function<std::shared_ptr<RuleVo>(RulesFixture&)> make;
  };
  const std::vector<Case> cases = {
      {"record missing from its dictionary", [](RulesFixture& f) { return f.productRule(9, 2, false); }},
      {"payload absent",
       [](RulesFixture& f) {
         auto r = f.productRule(9, 2);
         r->productRec = nullptr;
         return r;
       }},
      {"video media without a record",
       [](RulesFixture& f) {
         auto r = f.videoRule("x", 2);
         r->smeRule->media = 999;
         return r;
       }},
      {"media that is not a video",
       [](RulesFixture& f) {
         auto r = f.videoRule("x", 2);
         GlobalVars::MEDIAS_DICT[r->smeRule->media]->type = "Image";
         return r;
       }},
      {"video rule without payload",
       [](RulesFixture& f) {
         auto r = f.videoRule("x", 2);
         r->smeRule = nullptr;
         return r;
       }},
  };
  for (const Case& c : cases) {
    SME_Manager::dropInstance();
    GlobalVars::RULES->clear();
    GlobalVars::CURRENT_RECO_TYPE.clear();
    auto rule = c.make(*this);
    auto other = videoRule("other", 3);  // keeps the flags from clearing at once
    const double start = clock->now();
    SME_Manager& e = engine();
    ticks(4);
    EXPECT_EQ(e.lastPlay(), start + 20000) << c.name;
    EXPECT_TRUE(rule->played) << c.name;
    EXPECT_FALSE(GlobalVars::RECO_DISPLAYED) << c.name;
    EXPECT_TRUE(GlobalVars::CURRENT_RECO_TYPE.isEmpty()) << c.name;
    EXPECT_FALSE(GlobalVars::CURRENT_PRODUCT_VO) << c.name;
    EXPECT_FALSE(e.isDisplayTimerRunning()) << c.name;
    EXPECT_TRUE(videos.empty()) << c.name;
    videos.clear();
    plays.clear();
  }
}

// In the engine: a Temperature clause fails while no temperature has come, a Weather clause
// sees group 0 while no weather has come; clauses of other sensors and without one pass.
TEST_F(SME_ManagerTest, ClausesAgainstWhatTheFeedHasSent) {
  auto temp = videoRule("temp", 2, {{"Temperature", "Inf", "3"}});
  auto notFive = videoRule("not five", 2, {{"Temperature", "NotEqual", "5"}});
  auto notRain = videoRule("not rain", 2, {{"Weather", "NotEqual", "500"}});
  auto others = videoRule("others", 2, {{nullptr, "Equal", "1"}, {"Speed", "Sup", "999"}, {"Random", "x", "y"}});
  SME_Manager& e = engine();
  e.lookingForRule();
  EXPECT_FALSE(temp->used);
  EXPECT_FALSE(notFive->used) << "no temperature yet: even NotEqual fails";
  EXPECT_TRUE(notRain->used);
  EXPECT_TRUE(others->used);
  sendWeather(500, 0);
  e.lookingForRule();
  EXPECT_TRUE(temp->used);
  EXPECT_TRUE(notFive->used);
  EXPECT_FALSE(notRain->used);
}

// The engine filters once, at its creation.
TEST_F(SME_ManagerTest, RulesAreFilteredOnceAtCreation) {
  auto de = videoRule("de", 2, {{"Lang", "Equal", "de_DE"}});
  auto en = videoRule("en", 2, {{"Lang", "Equal", "en_US"}});
  SME_Manager& e = engine();
  GlobalVars::languageValue = "en_US";
  EXPECT_EQ(e.rules(), (RuleList{de}));
}

}  // namespace
