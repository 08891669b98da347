#pragma once

#include <QDomDocument>
#include <memory>
#include <vector>

#include "synchro/rules/RuleVo.h"

// A rules list in document order.
using RuleList = std::vector<std::shared_ptr<RuleVo>>;

// Reads the rules list.
class RulesXmlHelper {
 public:
  RulesXmlHelper() = delete;

  // Each child element of the root is one rule, in document order; every recommendation
  // payload also goes into its GlobalVars dictionary.
  static RuleList parse(const QDomDocument& doc);
  static RuleList parse(const QDomElement& root);
  // One appRecommendation element.
  static std::shared_ptr<AppRecVo> parseAppRecommendation(const QDomElement& e);
  // One smeRule element.
  static std::shared_ptr<SmeRuleVo> parseSme(const QDomElement& e);
  // One productRecommendation element.
  static std::shared_ptr<ProductRecVo> parseProduct(const QDomElement& e);
  // One serviceRecommendation element.
  static std::shared_ptr<ServiceRecVo> parseService(const QDomElement& e);
  // One clauses element: each child is a clause; a clause without a sensor takes the sensor of
  // the nearest clause before it that had one.
  static ClauseList parseClauses(const QDomElement& e);
  // False for a null or empty text, otherwise whether the lower-cased text contains "true".
  static bool getBooleanValue(const QString& text);
};
