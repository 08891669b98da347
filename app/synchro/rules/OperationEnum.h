#pragma once

#include <QString>

// The comparisons a rule clause can make, as the rules document spells them.
class OperationEnum {
 public:
  OperationEnum() = delete;
  static inline const QString INF = QStringLiteral("Inf");
  static inline const QString SUP = QStringLiteral("Sup");
  static inline const QString EQUAL = QStringLiteral("Equal");
  static inline const QString NOTEQUAL = QStringLiteral("NotEqual");
};
