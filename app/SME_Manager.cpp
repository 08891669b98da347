/*
 * Chooses a rule to play from the latest speed, weather group and temperature. The feed handlers
 * just store these values; the work happens on the tick, where onTick() updates the standstill
 * state and calls lookingForRule(). That sorts the valid rules by priority and hands one to
 * play(), which opens a template or dispatches a video event and stamps lastPlay_, the start of
 * the waiting time. The played and used flags live in the shared RuleVo objects, so they outlast a
 * single look.
 */
#include "SME_Manager.h"

#include <stdexcept>

#include "SensorManager.h"
#include "core/Clock.h"
#include "core/Timer.h"
#include "events/SensorEvents.h"
#include "events/VideoEvents.h"
#include "globalvars/GlobalVars.h"
#include "recommendationTemplates/RecoLaunchTypeEnum.h"
#include "recommendationTemplates/RecoTypeEnum.h"
#include "recommendationTemplates/TemplateGenerator.h"
#include "synchro/rules/MediaManager.h"
#include "synchro/rules/SensorEnum.h"

SME_Manager& SME_Manager::instance() {
  // The constructor has to be public for make_shared, so creating_ is raised just around this call
  // and the constructor checks it. If construction throws, the flag is lowered and instance_ stays
  // null, so a later call can try again.
  if (!instance_) {
    creating_ = true;
    try {
      instance_ = std::make_shared<SME_Manager>();
    } catch (...) {
      creating_ = false;
      throw;
    }
    creating_ = false;
  }
  return *instance_;
}

bool SME_Manager::hasInstance() { return instance_ != nullptr; }

void SME_Manager::dropInstance() {
  // Moving the pointer out first means hasInstance() already answers false while the engine's
  // destructor runs at the end of this function.
  auto old = std::move(instance_);
  instance_.reset();
}

SME_Manager::SME_Manager() {
  if (!creating_) throw std::logic_error("Singleton error");
  // Starts from the stored globals, so a weather reply that arrived before the engine existed
  // counts at the first look.
  newWeatherCode_ = SME_Helper::weatherFilterCode(GlobalVars::WEATHER_CODE);
  temperature_ = GlobalVars::TEMPERATURE;
  rules_ = SME_Helper::basicFilter(GlobalVars::RULES);
  entries_.reserve(rules_.size());
  for (const auto& rule : rules_) {
    Entry entry{rule, {}};
    if (rule->clauses) {
      for (const auto& c : *rule->clauses) {
        Clause clause;
        if (c && c->sensor) {
          if (c->sensor->name == SensorEnum::TEMPERATURE)
            clause.kind = Clause::Kind::Temperature;
          else if (c->sensor->name == SensorEnum::WEATHER)
            clause.kind = Clause::Kind::Weather;
        }
        // A clause on another sensor, or without one, is dropped here and so cannot fail its rule.
        // A rule left with no clauses is valid at every look.
        if (clause.kind == Clause::Kind::Pass) continue;
        clause.operation = SME_Helper::operationOf(c->operation);
        clause.operand = SME_Helper::operandOf(*c);
        entry.clauses.push_back(clause);
      }
    }
    entries_.push_back(std::move(entry));
  }
  subscribe();
  speed_timer = std::make_shared<core::Timer>(SPEED_TIME);
  speed_timer->addEventListener(core::Timer::TIMER, this, &SME_Manager::onTick);
  speed_timer->start();
  displayRecoTimer = std::make_shared<core::Timer>(DISPLAY_TIME);
  displayRecoTimer->addEventListener(core::Timer::TIMER, this, &SME_Manager::onDisplayTimer);
}

SME_Manager::~SME_Manager() {
  if (speed_timer) speed_timer->stop();
  if (displayRecoTimer) displayRecoTimer->stop();
  // The check matters because unsubscribe() calls SensorManager::instance(), which would create a
  // new feed merely to remove listeners from it.
  if (SensorManager::hasInstance()) unsubscribe();
}

void SME_Manager::subscribe() {
  SensorManager& feed = SensorManager::instance();
  feed.addEventListener(SensorEvents::SensorEvents_SPEED, this, &SME_Manager::onSpeedUpdate);
  feed.addEventListener(SensorEvents::SensorEvents_GEOLOC, this, &SME_Manager::onGeolocUpdate);
}

void SME_Manager::unsubscribe() {
  SensorManager& feed = SensorManager::instance();
  feed.removeEventListener(SensorEvents::SensorEvents_SPEED, this, &SME_Manager::onSpeedUpdate);
  feed.removeEventListener(SensorEvents::SensorEvents_GEOLOC, this, &SME_Manager::onGeolocUpdate);
}

void SME_Manager::pause() {
  unsubscribe();
  speed_timer->stop();
  paused = true;
}

void SME_Manager::resume() {
  subscribe();
  speed_timer->reset();
  speed_timer->start();
  paused = false;
}

void SME_Manager::reset() {
  lastPlay_.reset();
  speedAttempt_ = 0;
  // With the group back at 0, the next look sees any other group as a change, so a priority-1 rule
  // can play again under the same weather.
  currentWeatherCode_ = 0;
}

bool SME_Manager::isDisplayTimerRunning() const { return displayRecoTimer->running(); }

void SME_Manager::onSpeedUpdate(SensorEvents& e) {
  // Metres per second become km/h: 10 gives 36. Without a reading the value is NaN, which fails
  // the comparison with the threshold in onTick().
  kmPerHour_ = e.geoEvent ? e.geoEvent->speed * 3.6 : std::numeric_limits<double>::quiet_NaN();
}

void SME_Manager::onGeolocUpdate(SensorEvents& e) {
  newWeatherCode_ = SME_Helper::weatherFilterCode(e.weatherCode);
  temperature_ = e.temperature;
}

void SME_Manager::onTick() {
  // A missing or negative speed is not above the threshold: with no fix the car counts as
  // standing still from the 4th tick on.
  if (kmPerHour_ > STOPPED_KMH) {
    // The count below still runs on a moving tick, so it ends at 1. The next two slow ticks make
    // it 2 and 3, and the third slow tick sets isStopped_.
    isStopped_ = false;
    speedAttempt_ = 0;
  }
  if (speedAttempt_ >= 3) {
    isStopped_ = true;
    speedAttempt_ = 0;
  } else {
    ++speedAttempt_;
  }
  // The standstill count above goes on while a recommendation is displayed; just the search is
  // held back.
  if (GlobalVars::RECO_DISPLAYED) return;
  if (!lastPlay_ || core::Clock::get().now() - *lastPlay_ > TEMPORISE_TIME) lookingForRule();
}

// All clauses must pass. An unknown temperature fails a rule that has a temperature clause,
// whatever its operation.
bool SME_Manager::isValid(const Entry& entry) const {
  for (const Clause& c : entry.clauses) {
    if (c.kind == Clause::Kind::Temperature) {
      if (std::isnan(temperature_) || !SME_Helper::passes(c.operation, c.operand, temperature_)) return false;
    } else if (!SME_Helper::passes(c.operation, c.operand, newWeatherCode_)) {
      return false;
    }
  }
  return true;
}

void SME_Manager::lookingForRule() {
  p1_.clear();
  p2_.clear();
  p3_.clear();
  for (const Entry& entry : entries_) {
    RuleVo& rule = *entry.rule;
    // Cleared at each look, so a rule that was valid earlier but is not now does not hold up
    // checkIfAllPlayed().
    rule.used = false;
    if (rule.priority < 1 || rule.priority > 3 || !isValid(entry)) continue;
    rule.used = true;
    (rule.priority == 1 ? p1_ : rule.priority == 2 ? p2_ : p3_).push_back(entry.rule);
  }
  std::shared_ptr<RuleVo> candidate;
  if (currentWeatherCode_ != newWeatherCode_) {
    candidate = SME_Helper::returnFirstRule(p1_);
    // The new group is taken over only when a priority-1 rule was found. Otherwise the difference
    // remains, and later looks try priority 1 again.
    if (candidate) currentWeatherCode_ = static_cast<int>(newWeatherCode_);
  }
  if (!candidate && isStopped_) {
    candidate = SME_Helper::returnFirstRule(p2_);
    if (!candidate) candidate = SME_Helper::returnFirstRule(p3_);
  }
  if (candidate) play(*candidate);
  checkIfAllPlayed();
}

void SME_Manager::play(RuleVo& rule) {
  // Keeps the engine alive to the end of this method, even if a listener or an opened screen drops
  // the single instance.
  auto hold = weak_from_this().lock();
  if (rule.type == RecoTypeEnum::APP_REC || rule.type == RecoTypeEnum::PRODUCT_REC ||
      rule.type == RecoTypeEnum::SERVICE_REC) {
    // A rule whose record is missing opens nothing: no close to wait for.
    if (TemplateGenerator::launchTemplateByRule(RecoLaunchTypeEnum::drive, rule)) {
      GlobalVars::CURRENT_DISPLAYED_RECO_TOUCHED = false;
      // Measured from this opening, even if an earlier close is still pending.
      displayRecoTimer->reset();
      displayRecoTimer->start();
    }
  } else {
    playSmeRule(rule);
  }
  // Priority-1 rules are never marked, as the change of weather group already limits them. The
  // mark and the time below are set even when no screen or video came up.
  if (rule.priority != 1) rule.played = true;
  lastPlay_ = core::Clock::get().now();
}

void SME_Manager::playSmeRule(const RuleVo& rule) {
  if (!rule.smeRule || !MediaManager::isVideo(rule.smeRule->media)) return;
  VideoEvents e(VideoEvents::VideoEvents_PLAY_STAGE, true);
  e.isFromDriveMode = true;
  e.vidLocation = QStringLiteral("center");
  e.skipButton = true;
  e.url = MediaManager::getMediaUrl(rule.smeRule->media);
  e.subtitle = rule.smeRule->subtitle;
  e.code = QString::number(static_cast<int>(newWeatherCode_));
  dispatchEvent(e);
}

// Starts a new round once no valid priority-2 or priority-3 rule is left unplayed. If A and B are
// valid and both have played, all flags are cleared, including those of rules not valid now; if
// just A has played, nothing changes.
void SME_Manager::checkIfAllPlayed() {
  for (const auto& rule : rules_)
    if (!rule->played && rule->used && (rule->priority == 2 || rule->priority == 3)) return;
  for (const auto& rule : rules_) rule->played = false;
}

void SME_Manager::onDisplayTimer() {
  // Puts the timer back, so that the close happens once for each start in play(). A recommendation
  // the user has touched stays open.
  displayRecoTimer->reset();
  if (!GlobalVars::CURRENT_DISPLAYED_RECO_TOUCHED) TemplateGenerator::closeTemplate();
}
