#include "configuration/WriteXmlConfig.h"

#include <QtGlobal>

#include "InterfaceManager.h"
#include "core/Files.h"
#include "core/Xml.h"
#include "globalvars/GlobalFcts.h"
#include "globalvars/GlobalVars.h"
#include "locale/CatalogueText.h"

namespace {

QString element(const char* name, const QString& value) {
  const QString tag = QString::fromLatin1(name);
  // A carriage return written as it stands would be read back as a line feed (XML normalises
  // line ends), so it goes out as a character reference.
  QString text = core::xml::escape(value);
  text.replace(QLatin1Char('\r'), QLatin1String("&#13;"));
  return QLatin1Char('<') + tag + QLatin1Char('>') + text + QStringLiteral("</") + tag + QLatin1Char('>');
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
  QString reason;
  if (core::files::writeAtomic(GlobalVars::CONFIG_FILE, content(), &reason)) return true;
  // The settings stay in GlobalVars for this run; the user is told that the next start will not
  // know them.
  qWarning("The settings could not be saved to %s: %s", qPrintable(GlobalVars::CONFIG_FILE), qPrintable(reason));
  InterfaceManager::getInstance().showKorvelPopup(catalogueText(QStringLiteral("SETTINGS_NOT_SAVED")));
  return false;
}
