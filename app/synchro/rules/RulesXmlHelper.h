#pragma once

#include <memory>
#include <vector>

#include "core/XmlTree.h"
#include "synchro/rules/RuleVo.h"

// A rules list in document order.
using RuleList = std::vector<std::shared_ptr<RuleVo>>;

// The records of a rules list: the rules, and every recommendation payload in document order
// for its dictionary (a rule holding a payload twice keeps the later, both are entered).
struct RulesRecords {
  RuleList rules;
  std::vector<std::shared_ptr<AppRecVo>> apps;
  std::vector<std::shared_ptr<ProductRecVo>> products;
  std::vector<std::shared_ptr<ServiceRecVo>> services;
};

// Reads the rules list.
class RulesXmlHelper {
 public:
  RulesXmlHelper() = delete;

  // Each child element of the root is one rule, in document order; every recommendation
  // payload also goes into its GlobalVars dictionary.
  static RuleList parse(const core::xml::Tree& doc);
  static RuleList parse(const core::xml::Node& root);
  // The records alone, touching nothing else (so it may run off the loop).
  static RulesRecords read(const core::xml::Node& root);
  // Puts each payload into its GlobalVars dictionary under its id, in document order.
  static void enter(const RulesRecords& records);
  // One appRecommendation element.
  static std::shared_ptr<AppRecVo> parseAppRecommendation(const core::xml::Node& e);
  // One smeRule element.
  static std::shared_ptr<SmeRuleVo> parseSme(const core::xml::Node& e);
  // One productRecommendation element.
  static std::shared_ptr<ProductRecVo> parseProduct(const core::xml::Node& e);
  // One serviceRecommendation element.
  static std::shared_ptr<ServiceRecVo> parseService(const core::xml::Node& e);
  // One clauses element: each child is a clause; a clause without a sensor takes the sensor of
  // the nearest clause before it that had one.
  static ClauseList parseClauses(const core::xml::Node& e);
  // False for a null or empty text, otherwise whether the lower-cased text contains "true".
  static bool getBooleanValue(const QString& text);
};
