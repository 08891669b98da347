/*
 * Decides which rules may run, keeping no state of its own. basicFilter drops rules by comparing
 * clause texts with the current GlobalVars values, and returnFirstRule picks from a list in order.
 * Temperature and weather clauses take another path: the operation text becomes an enum, the
 * operand a number, and passes compares the two. The returned lists share their rule objects with
 * the input.
 */
#include "synchro/rules/SME_Helper.h"

#include <cmath>

#include "core/Lenient.h"
#include "globalvars/GlobalVars.h"
#include "synchro/rules/OperationEnum.h"
#include "synchro/rules/SensorEnum.h"

SME_Helper::Operation SME_Helper::operationOf(const QString& operation) {
  if (operation == OperationEnum::EQUAL) return Operation::Equal;
  if (operation == OperationEnum::INF) return Operation::Inf;
  if (operation == OperationEnum::SUP) return Operation::Sup;
  if (operation == OperationEnum::NOTEQUAL) return Operation::NotEqual;
  return Operation::Other;
}

// The tested value stands on the left of the comparison: "Inf" with operand 10 passes for a
// temperature of 5, not for 10.
bool SME_Helper::passes(Operation operation, double v, double x) {
  switch (operation) {
    case Operation::Equal:
      return v == x;
    case Operation::Inf:
      return x < v;
    case Operation::Sup:
      return x > v;
    case Operation::NotEqual:
      return v != x;
    case Operation::Other:
      break;
  }
  return false;
}

double SME_Helper::operandOf(const ClauseVo& clause) { return core::lenient::toNumber(clause.value); }

bool SME_Helper::temperatureFilter(const ClauseVo& clause, double temperature) {
  return passes(operationOf(clause.operation), operandOf(clause), temperature);
}

bool SME_Helper::weatherFilter(const ClauseVo& clause, double weatherGroup) {
  return passes(operationOf(clause.operation), operandOf(clause), weatherGroup);
}

namespace {

// Only three sensors can exclude here; a temperature or weather clause leaves the rule in.
bool excluded(const ClauseVo& clause) {
  if (!clause.sensor) return false;
  const QString& name = clause.sensor->name;
  const QString* wanted = nullptr;
  if (name == SensorEnum::LANG)
    wanted = &GlobalVars::languageValue;
  else if (name == SensorEnum::STORE)
    wanted = &GlobalVars::OS;
  else if (name == SensorEnum::COUNTRY)
    wanted = &GlobalVars::countryValue;
  else
    return false;
  return clause.value.isEmpty() || clause.value != *wanted;
}

// One excluding clause is enough to drop the rule; null clauses are skipped, and a rule without a
// clause list stays.
bool kept(const RuleVo& rule) {
  if (!rule.clauses) return true;
  for (const auto& clause : *rule.clauses)
    if (clause && excluded(*clause)) return false;
  return true;
}

}  // namespace

RuleList SME_Helper::basicFilter(const std::shared_ptr<RuleList>& rules) {
  return rules ? basicFilter(*rules) : RuleList();
}

RuleList SME_Helper::basicFilter(const RuleList& rules) {
  RuleList out;
  for (const auto& rule : rules)
    if (rule && kept(*rule)) out.push_back(rule);
  return out;
}

// Does not set played, so the same rule comes back until a caller marks it.
std::shared_ptr<RuleVo> SME_Helper::returnFirstRule(const RuleList& rules) {
  for (const auto& rule : rules)
    if (rule && !rule->played) return rule;
  return nullptr;
}

int SME_Helper::weatherFilterCode(double code) {
  // NaN fails every comparison below and would reach the integer conversion.
  if (std::isnan(code)) return 0;
  if (code < 300) return 200;
  if (code >= 300 && code <= 399) return 300;
  if (code == 500 || code == 501) return 500;
  if (code >= 502 && code <= 599) return 502;
  if ((code >= 400 && code <= 499) || (code >= 600 && code <= 699)) return 600;
  if (code >= 700 && code <= 799) return 700;
  if (code >= 804 && code <= 900) return 803;
  return core::lenient::toInt(code);
}
