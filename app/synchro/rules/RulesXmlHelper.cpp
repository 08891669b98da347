/*
 * Turns the rules list into rule objects, one for each child element of the root, and collects
 * their app, product and service payloads along the way. Reading builds everything in a local
 * result and leaves the shared dictionaries alone; entering then files the payloads under their
 * ids. Parsing does both in that order and hands back only the rules. A rule shares its payload
 * objects with the collected lists, so a change made through a dictionary entry shows in the rule
 * too.
 */
#include "synchro/rules/RulesXmlHelper.h"

#include "globalvars/GlobalVars.h"
#include "synchro/rules/XmlFields.h"

using namespace rulesxml;
using core::xml::Node;

RuleList RulesXmlHelper::parse(const core::xml::Tree& doc) { return parse(doc.root()); }

RuleList RulesXmlHelper::parse(const Node& root) {
  RulesRecords records = read(root);
  enter(records);
  // Moving is possible because entering only copied payload pointers and never touched the rule
  // list.
  return std::move(records.rules);
}

RulesRecords RulesXmlHelper::read(const Node& root) {
  RulesRecords out;
  for (Node e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
    auto rule = std::make_shared<RuleVo>();
    rule->enabled = getBooleanValue(text(e, "enabled"));
    rule->label = text(e, "label");
    rule->priority = integer(e, "priority");
    rule->published = true;
    rule->type = text(e, "ruleType");
    rule->version = integer(e, "version");
    rule->id = integer(e, "id");
    // A payload that occurs twice: the later one is the rule's, each goes into its dictionary.
    for (Node c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
      const QString name = c.localName();
      if (name == QLatin1String("appRecommendation")) {
        rule->appRec = parseAppRecommendation(c);
        out.apps.push_back(rule->appRec);
      } else if (name == QLatin1String("smeRule")) {
        // This payload stays with its rule alone; it is not collected for a dictionary.
        rule->smeRule = parseSme(c);
      } else if (name == QLatin1String("productRecommendation")) {
        rule->productRec = parseProduct(c);
        out.products.push_back(rule->productRec);
      } else if (name == QLatin1String("serviceRecommendation")) {
        rule->serviceRec = parseService(c);
        out.services.push_back(rule->serviceRec);
      } else if (name == QLatin1String("clauses")) {
        // A second clauses element replaces the first instead of adding to it.
        rule->clauses = std::make_shared<ClauseList>(parseClauses(c));
      }
    }
    // A rule without a known payload is kept as well, with its payload pointers null.
    out.rules.push_back(std::move(rule));
  }
  return out;
}

void RulesXmlHelper::enter(const RulesRecords& records) {
  // Nothing is cleared first: a repeated id takes the later payload, and entries under other ids
  // stay from earlier calls.
  for (const auto& app : records.apps) GlobalVars::APP_VO_DICT[app->id] = app;
  for (const auto& product : records.products) GlobalVars::PRODUCT_VO_DICT[product->id] = product;
  for (const auto& service : records.services) GlobalVars::SERVICE_VO_DICT[service->id] = service;
}

std::shared_ptr<AppRecVo> RulesXmlHelper::parseAppRecommendation(const Node& e) {
  return std::make_shared<AppRecVo>(text(e, "androidPackage"), text(e, "applePackage"), text(e, "description"),
                                    integer(e, "iconFile"), integer(e, "media"), text(e, "title"), integer(e, "id"),
                                    text(e, "subtitle"));
}

std::shared_ptr<SmeRuleVo> RulesXmlHelper::parseSme(const Node& e) {
  return std::make_shared<SmeRuleVo>(integer(e, "media"), integer(e, "id"), text(e, "subtitle"));
}

// Product and service payloads share their layout.
template <class T>
static std::shared_ptr<T> parseRecommendation(const Node& e) {
  // The arguments go by position, so swapping two numbers or two texts would still compile and
  // fill the wrong fields.
  return std::make_shared<T>(integer(e, "id"), integer(e, "media"), integer(e, "headerFile"), text(e, "info"),
                             text(e, "link"), text(e, "description"), text(e, "title"), text(e, "subtitle"),
                             text(e, "phone"), text(e, "website"));
}

std::shared_ptr<ProductRecVo> RulesXmlHelper::parseProduct(const Node& e) { return parseRecommendation<ProductRecVo>(e); }

std::shared_ptr<ServiceRecVo> RulesXmlHelper::parseService(const Node& e) { return parseRecommendation<ServiceRecVo>(e); }

ClauseList RulesXmlHelper::parseClauses(const Node& e) {
  ClauseList out;
  std::shared_ptr<SensorVo> sensor;  // carried over to the following clauses
  for (Node c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
    // A new sensor object replaces the pointer, so earlier clauses keep theirs. If clauses 1 and 3
    // have a sensor and 2 has none, 1 and 2 share the first. Clauses before any sensor get null,
    // and of several in one clause the last counts.
    for (const Node& s : c.children(u"sensor"))
      sensor = std::make_shared<SensorVo>(real(s, "defaultValue"), real(s, "maxiValue"), real(s, "minValue"),
                                          text(s, "name"), real(s, "refreshRate"), integer(s, "id"));
    out.push_back(std::make_shared<ClauseVo>(text(c, "operation"), integer(c, "rule"), text(c, "value"),
                                             integer(c, "id"), sensor));
  }
  return out;
}

bool RulesXmlHelper::getBooleanValue(const QString& text) {
  if (text.isEmpty()) return false;
  // This is a substring test: "TRUE" and "untrue" both give true, "1" and "yes" give false.
  return text.toLower().contains(QLatin1String("true"));
}
