#pragma once

#include <QString>

// The rule types (RuleVo::type).
class RecoTypeEnum {
 public:
  RecoTypeEnum() = delete;
  static inline const QString APP_REC = QStringLiteral("APP_REC");
  static inline const QString PRODUCT_REC = QStringLiteral("PRODUCT_REC");
  static inline const QString SERVICE_REC = QStringLiteral("SERVICE_REC");
  // A video rule: the rule engine plays it itself.
  static inline const QString SME_RULE = QStringLiteral("SME_RULE");
};
