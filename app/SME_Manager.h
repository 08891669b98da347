#pragma once

#include <QString>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "core/EventDispatcher.h"
#include "synchro/rules/RulesXmlHelper.h"
#include "synchro/rules/SME_Helper.h"

namespace core {
class Timer;
}
class SensorEvents;

// The rule engine. While drive mode is open it ticks every 5 s and, at most once in 120 s and
// only while no recommendation screen is open, plays a rule: a priority-1 rule when the weather
// group has changed, otherwise a priority-2 or priority-3 rule while the car stands still.
// Recommendation rules open their screen through TemplateGenerator (closed again 10 s later);
// a video rule dispatches VideoEvents_PLAY_STAGE (bubbling) on the engine itself.
//
// The rules are the basicFilter of GlobalVars::RULES taken once, at creation. Everything runs
// on the app's loop and the one clock.
class SME_Manager : public core::EventDispatcher {
 public:
  // The engine's tick, the time a recommendation stays open and the least time between plays.
  static constexpr double SPEED_TIME = 5000;
  static constexpr double DISPLAY_TIME = 10000;
  static constexpr double TEMPORISE_TIME = 120000;
  // Above this speed (km/h) the car counts as moving.
  static constexpr double STOPPED_KMH = 5;

  // The single engine, created on first use (the first opening of drive mode); creating it
  // creates the sensor feed if it does not exist yet.
  static SME_Manager& instance();
  // True once the engine exists.
  static bool hasInstance();
  // Drops the single engine (tests).
  static void dropInstance();

  // Only instance() creates the engine: any other construction throws std::logic_error
  // ("Singleton error").
  SME_Manager();
  ~SME_Manager() override;

  // Stops listening to the sensor feed and stops the tick. A recommendation on screen is still
  // closed on time.
  void pause();
  // Listens again and restarts the tick from zero. Call only while paused.
  void resume();
  // Forgets the last play, the standstill count and the weather group of the last priority-1
  // play; played flags, standstill, speed, current group and temperature stay.
  void reset();
  // Does nothing.
  void kill() {}

  // The sensor feed's fixes and weather replies.
  void onSpeedUpdate(SensorEvents& e);
  void onGeolocUpdate(SensorEvents& e);

  // One look for a rule and, when one is found, its play (also run by the tick).
  void lookingForRule();

  // True while paused.
  bool paused = false;

  // The engine's rules, in list order.
  const RuleList& rules() const { return rules_; }
  bool isStopped() const { return isStopped_; }
  int speedAttempt() const { return speedAttempt_; }
  double kmPerHour() const { return kmPerHour_; }
  // The current weather group, and the group at the last priority-1 play.
  double newWeatherCode() const { return newWeatherCode_; }
  int currentWeatherCode() const { return currentWeatherCode_; }
  double temperature() const { return temperature_; }
  // When the last rule was played (clock ms), if any.
  std::optional<double> lastPlay() const { return lastPlay_; }
  // True while the recommendation close is pending.
  bool isDisplayTimerRunning() const;

 private:
  // A clause with its sensor and operation read once: the tick tests every clause of every rule.
  struct Clause {
    enum class Kind { Pass, Temperature, Weather };
    Kind kind = Kind::Pass;
    SME_Helper::Operation operation = SME_Helper::Operation::Other;
    double operand = 0;
  };
  struct Entry {
    std::shared_ptr<RuleVo> rule;
    std::vector<Clause> clauses;
  };

  void subscribe();
  void unsubscribe();
  void onTick();
  void onDisplayTimer();
  bool isValid(const Entry& entry) const;
  void play(RuleVo& rule);
  void playSmeRule(const RuleVo& rule);
  void checkIfAllPlayed();

  RuleList rules_;
  std::vector<Entry> entries_;
  bool isStopped_ = false;
  int speedAttempt_ = 0;
  double kmPerHour_ = std::numeric_limits<double>::quiet_NaN();
  double newWeatherCode_ = 0;
  int currentWeatherCode_ = 0;
  double temperature_ = std::numeric_limits<double>::quiet_NaN();
  std::optional<double> lastPlay_;
  std::shared_ptr<core::Timer> speed_timer;
  std::shared_ptr<core::Timer> displayRecoTimer;
  // The valid rules of each priority at the current look (reused between looks).
  RuleList p1_, p2_, p3_;

  static inline std::shared_ptr<SME_Manager> instance_;
  static inline bool creating_ = false;
};
