#pragma once

#include <QString>

#include "globalvars/GlobalVars.h"
#include "locale/LocaleManager.h"

// The catalogue text of key in the current language (the key itself while no catalogue exists).
inline QString catalogueText(const QString& key) {
  return GlobalVars::locales ? GlobalVars::locales->getString("bundleName", key) : key;
}
