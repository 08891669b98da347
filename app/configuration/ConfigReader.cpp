/*
 * Loads the stored settings into GlobalVars at start-up. read fetches the file, apply parses it
 * and replaces unusable values with defaults, and when either fails the device language decides.
 */
#include "configuration/ConfigReader.h"

#include <QDomDocument>
#include <QRegularExpression>

#include "configuration/countryVo.h"
#include "core/Files.h"
#include "core/Xml.h"
#include "globalvars/GlobalVars.h"
#include "locale/LanguageValue.h"

namespace {

QString childText(const QDomElement& root, const QString& name) {
  QString text = core::xml::firstChild(root, name).text().trimmed();
  // Turns a null text into an empty one, so a missing element and an empty one look the same.
  if (text.isNull()) text = QStringLiteral("");
  return text;
}

}  // namespace

void ConfigReader::read(std::function<void(bool fileRead)> onDone, const core::Lifetime* owner) {
  core::files::readAsync(GlobalVars::CONFIG_FILE, owner, [onDone = std::move(onDone)](core::files::ReadResult r) {
    // apply runs just after a successful read, and the fallback language is set before onDone, so
    // the callback finds a valid language either way.
    const bool fileRead = r.ok() && apply(r.data);
    if (!fileRead) chooseLanguageFromDevice();
    if (onDone) onDone(fileRead);
  });
}

bool ConfigReader::apply(const QByteArray& content) {
  QDomDocument doc;
  // Parsing comes before the first assignment, so malformed content leaves the settings untouched.
  if (!core::xml::parse(content, doc)) return false;
  const QDomElement root = doc.documentElement();
  GlobalVars::APP_VERSION_NUMBER = childText(root, QStringLiteral("appVersionNumber"));
  GlobalVars::disclaimerDontShowAgainValue = childText(root, QStringLiteral("disclaimerDontShowAgain"));

  const QString country = childText(root, QStringLiteral("country"));
  GlobalVars::countryValue = isKnownCountry(country) ? country : QStringLiteral("DE");

  const QString language = childText(root, QStringLiteral("language"));
  GlobalVars::languageValue = (language == LanguageValue::de || language == LanguageValue::en) ? language : LanguageValue::de;
  return true;
}

void ConfigReader::chooseLanguageFromDevice() {
  GlobalVars::languageValue = GlobalVars::DEVICE_LANGUAGE == QLatin1String("de") ? LanguageValue::de : LanguageValue::en;
}

bool ConfigReader::isKnownCountry(const QString& code) {
  if (code == QLatin1String("Other")) return true;
  // Without a table just the form can be checked: "FR" passes, while "fr" or "FRA" makes apply
  // fall back to "DE".
  if (GlobalVars::countries.empty()) {
    static const QRegularExpression form(QStringLiteral("^[A-Z]{2}$"));
    return form.match(code).hasMatch();
  }
  for (const auto& c : GlobalVars::countries) {
    if (c && c->countryCode == code) return true;
  }
  return false;
}
