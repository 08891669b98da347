/*
 * Translates between country codes and names by scanning the shared table from start to end,
 * skipping null entries; the scan does not stop at a match, so a later duplicate replaces an
 * earlier one.
 */
#include "configuration/ConfigHelper.h"

#include "configuration/countryVo.h"
#include "globalvars/GlobalVars.h"
#include "locale/LanguageValue.h"

QString ConfigHelper::getCountryNameFromCode(const QString& code) {
  const bool de = GlobalVars::languageValue == LanguageValue::de;
  const bool en = GlobalVars::languageValue == LanguageValue::en;
  QString result;
  if (code.isNull() || !(de || en)) return result;
  for (const auto& c : GlobalVars::countries) {
    if (c && c->countryCode == code) result = de ? c->countryDe : c->countryUs;
  }
  return result;
}

QString ConfigHelper::getcountryCodeFromName(const QString& name) {
  QString result;
  if (name.isNull() || (GlobalVars::languageValue != LanguageValue::de && GlobalVars::languageValue != LanguageValue::en))
    return result;
  for (const auto& c : GlobalVars::countries) {
    // Both names are compared whichever language is current.
    if (c && (c->countryDe == name || c->countryUs == name)) result = c->countryCode;
  }
  return result;
}
