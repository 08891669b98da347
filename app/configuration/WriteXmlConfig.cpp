#include "configuration/WriteXmlConfig.h"

#include "core/Files.h"
#include "core/Xml.h"
#include "globalvars/GlobalFcts.h"
#include "globalvars/GlobalVars.h"

namespace {

QString element(const char* name, const QString& value) {
  const QString tag = QString::fromLatin1(name);
  return QLatin1Char('<') + tag + QLatin1Char('>') + core::xml::escape(value) + QStringLiteral("</") + tag +
         QLatin1Char('>');
}

}  // namespace

QByteArray WriteXmlConfig::content() {
  const QString text = QStringLiteral("<data>") + element("appVersionNumber", GlobalVars::APP_VERSION_NUMBER) +
                       element("disclaimerDontShowAgain", GlobalVars::disclaimerDontShowAgainValue) +
                       element("country", GlobalVars::countryValue) + element("language", GlobalVars::languageValue) +
                       QStringLiteral("</data>");
  return text.toUtf8();
}

bool WriteXmlConfig::writeXml() {
  GlobalVars::APP_VERSION_NUMBER = GlobalFcts::getAppVersion();
  return core::files::writeAtomic(GlobalVars::CONFIG_FILE, content());
}
