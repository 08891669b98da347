#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "synchro/rules/AppRecVo.h"
#include "synchro/rules/ClauseVo.h"
#include "synchro/rules/ProductRecVo.h"
#include "synchro/rules/ServiceRecVo.h"
#include "synchro/rules/SmeRuleVo.h"

// A rule's conditions in document order.
using ClauseList = std::vector<std::shared_ptr<ClauseVo>>;

// One rule of the rules list.
class RuleVo {
 public:
  // The rules parser calls this without arguments and sets each field it reads.
  RuleVo(std::shared_ptr<AppRecVo> appRec = nullptr, std::shared_ptr<ProductRecVo> productRec = nullptr,
         std::shared_ptr<ServiceRecVo> serviceRec = nullptr, std::shared_ptr<SmeRuleVo> smeRule = nullptr,
         std::shared_ptr<ClauseList> clauses = nullptr, bool enabled = false, QString label = {}, int priority = 1,
         bool published = false, QString type = {}, int version = 1, int id = 1)
      : appRec(std::move(appRec)),
        productRec(std::move(productRec)),
        serviceRec(std::move(serviceRec)),
        smeRule(std::move(smeRule)),
        enabled(enabled),
        label(std::move(label)),
        priority(priority),
        published(published),
        type(std::move(type)),
        version(version),
        id(id),
        clauses(std::move(clauses)) {}

  std::shared_ptr<AppRecVo> appRec;
  std::shared_ptr<ProductRecVo> productRec;
  std::shared_ptr<ServiceRecVo> serviceRec;
  std::shared_ptr<SmeRuleVo> smeRule;
  // Carried; a disabled rule still takes part everywhere.
  bool enabled = false;
  // The products list sorts by it.
  QString label;
  // 1, 2 or 3 for rules the engine can play.
  int priority = 1;
  // True for every parsed rule.
  bool published = false;
  // "APP_REC", "PRODUCT_REC", "SERVICE_REC" or "SME_RULE".
  QString type;
  // Carried, read by nothing.
  int version = 1;
  int id = 1;
  // Rule engine state.
  bool played = false;
  bool used = false;
  // Null when the rule has no clauses element.
  std::shared_ptr<ClauseList> clauses;
};
