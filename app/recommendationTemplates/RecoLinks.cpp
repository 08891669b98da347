/*
 * Turns record texts into web addresses and passes them to the phone's URL opener, or dials a
 * number. The address builders return a null string for input they refuse, and the open functions
 * treat that as nothing to open.
 */
#include "recommendationTemplates/RecoLinks.h"

#include <QDebug>
#include <QUrl>

#include "device/Services.h"
#include "device/UrlOpener.h"
#include "globalvars/ServiceSettings.h"
#include "safety/PhoneCall.h"

namespace {

// A host setting of nothing but spaces counts as unset.
QString hostOr(const QString& host, const QString& fallback) {
  const QString h = host.trimmed();
  return h.isEmpty() ? fallback : h;
}

bool isAsciiAlnum(QChar c) {
  return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
         (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

bool open(const QString& url) { return device::Services::urlOpener().openUrl(url); }

}  // namespace

// Encoding keeps the package inside the id parameter: "a&b" becomes "a%26b" and cannot start a
// second parameter.
QString RecoLinks::androidStoreUrl(const QString& androidPackage) {
  if (androidPackage.isEmpty()) return {};
  return QStringLiteral("https://") +
         hostOr(ServiceSettings::ANDROID_STORE_HOST, ServiceSettings::DEFAULT_ANDROID_STORE_HOST) +
         QStringLiteral("/store/apps/details?id=") + QString::fromLatin1(QUrl::toPercentEncoding(androidPackage));
}

QString RecoLinks::iosStoreUrl(const QString& applePackage) {
  if (applePackage.isEmpty()) return {};
  return QStringLiteral("http://") + hostOr(ServiceSettings::IOS_STORE_HOST, ServiceSettings::DEFAULT_IOS_STORE_HOST) +
         QStringLiteral("/us/app/") + QString::fromLatin1(QUrl::toPercentEncoding(applePackage));
}

// Scans the host first, then checks the rest. "host/a?b=1" stops at index 4 on "/" and passes;
// "host:80" stops on ":" and is refused.
bool RecoLinks::isPlainWebsite(const QString& website) {
  qsizetype i = 0;
  while (i < website.size() &&
         (isAsciiAlnum(website[i]) || website[i] == QLatin1Char('.') || website[i] == QLatin1Char('-')))
    ++i;
  // i is 0 for an empty text too, and testing it first keeps website[0] from being read then.
  if (i == 0 || website[0] == QLatin1Char('.') || website[0] == QLatin1Char('-')) return false;
  // The host ends where the path, the query or the fragment begins.
  if (i < website.size() && !QStringLiteral("/?#").contains(website[i])) return false;
  static const QString pathChars = QStringLiteral(".-/_~%?=&#");
  for (; i < website.size(); ++i)
    if (!isAsciiAlnum(website[i]) && !pathChars.contains(website[i])) return false;
  return true;
}

QString RecoLinks::websiteUrl(const QString& website) {
  return isPlainWebsite(website) ? QStringLiteral("http://") + website : QString();
}

bool RecoLinks::openApp(const QString& os, const QString& androidPackage, const QString& applePackage) {
  QString url;
  if (os == QLatin1String("ANDROID"))
    url = androidStoreUrl(androidPackage);
  else if (os == QLatin1String("IOS"))
    url = iosStoreUrl(applePackage);
  // An unknown system and an empty package both leave url empty and end here.
  return !url.isEmpty() && open(url);
}

bool RecoLinks::openProductOrService(const QString& website, const QString& phone) {
  if (!website.isEmpty()) {
    const QString url = websiteUrl(website);
    // A refused website does not fall back to the phone number, even when the record has one.
    if (url.isEmpty()) {
      qWarning("A recommendation's website is not a plain web address; nothing is opened.");
      return false;
    }
    return open(url);
  }
  if (!phone.isEmpty()) return PhoneCall::dial(phone);
  return false;
}
