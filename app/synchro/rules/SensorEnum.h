#pragma once

#include <QString>

// The quantities a rule clause can test, as the rules document spells them.
class SensorEnum {
 public:
  SensorEnum() = delete;
  static inline const QString SPEED = QStringLiteral("Speed");
  static inline const QString TEMPERATURE = QStringLiteral("Temperature");
  static inline const QString WEATHER = QStringLiteral("Weather");
  static inline const QString LANG = QStringLiteral("Lang");
  static inline const QString COUNTRY = QStringLiteral("Country");
  static inline const QString RANDOM = QStringLiteral("Random");
  static inline const QString STORE = QStringLiteral("Store");
};
