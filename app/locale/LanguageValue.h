#pragma once

#include <QString>

// The two user-interface languages; also the values stored in the settings file.
class LanguageValue {
 public:
  LanguageValue() = delete;
  static inline const QString de = QStringLiteral("de_DE");
  static inline const QString en = QStringLiteral("en_US");
};
