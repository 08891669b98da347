#pragma once

#include <memory>

#include "synchro/rules/RulesXmlHelper.h"

// Static pieces of the rule engine: the clause tests, the filter by language, store and country
// (also used by the products list), the pick of the first unplayed rule and the weather groups.
class SME_Helper {
 public:
  SME_Helper() = delete;

  // The comparisons of a clause, read once from its operation text.
  enum class Operation { Equal, Inf, Sup, NotEqual, Other };
  static Operation operationOf(const QString& operation);
  // Whether a clause with the operation and operand v passes for the tested value x: "Equal"
  // v == x, "Inf" x < v, "Sup" x > v, "NotEqual" v != x, anything else never. A comparison
  // with NaN is false, so with a NaN on either side only "NotEqual" passes.
  static bool passes(Operation operation, double v, double x);
  // The clause's operand as a number: empty text 0, non-numeric text NaN.
  static double operandOf(const ClauseVo& clause);

  // The clause test with the temperature (degrees Celsius) and with the weather group.
  static bool temperatureFilter(const ClauseVo& clause, double temperature);
  static bool weatherFilter(const ClauseVo& clause, double weatherGroup);

  // The rules, in order, that no "Lang", "Store" or "Country" clause excludes: such a clause
  // excludes a rule when its value is empty or differs (exactly, case-sensitively) from
  // GlobalVars::languageValue, OS or countryValue. Clauses without a sensor and of other sensors
  // do not matter. No vector gives an empty result.
  static RuleList basicFilter(const std::shared_ptr<RuleList>& rules);
  static RuleList basicFilter(const RuleList& rules);

  // The first rule whose played flag is false, or nullptr.
  static std::shared_ptr<RuleVo> returnFirstRule(const RuleList& rules);

  // The weather group of a weather code: NaN 0; below 300 200; 300-399 300; 500 and 501 500;
  // 502-599 502; 400-499 and 600-699 600; 700-799 700; 804-900 803; any other code itself, cut
  // to an integer (800 to 803 and above 900).
  static int weatherFilterCode(double code);
};
