#pragma once

#include <QString>

// Lookups of the settings screen over the country table (GlobalVars::countries). The last
// matching record wins; a null argument matches nothing; no match gives a null text.
class ConfigHelper {
 public:
  ConfigHelper() = delete;

  // The name of the country in the current language (German or English); null for any other
  // language value.
  static QString getCountryNameFromCode(const QString& code = QStringLiteral(""));
  // The code of the country whose German or English name is name; null when the current
  // language is neither of the two.
  static QString getcountryCodeFromName(const QString& name = QStringLiteral(""));
};
