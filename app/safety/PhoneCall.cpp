/*
 * Checks a table number and then either passes it to the platform's dialler or shows a message.
 * dial relies on isDiallable, which in turn starts with hasNumber.
 */
#include "safety/PhoneCall.h"

#include "InterfaceManager.h"
#include "device/Services.h"
#include "locale/CatalogueText.h"

bool PhoneCall::hasNumber(const QString& number) {
  return !number.isNull() && !number.isEmpty() && number != QLatin1String("none");
}

bool PhoneCall::isDiallable(const QString& number) {
  if (!hasNumber(number)) return false;
  // Separators alone are not enough: "+49 30/12" passes, "+ -" fails for want of a digit, and
  // "(030)" fails at the bracket.
  bool digit = false;
  for (const QChar c : number) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
      digit = true;
      continue;
    }
    if (c != QLatin1Char('+') && c != QLatin1Char(' ') && c != QLatin1Char('-') && c != QLatin1Char('/')) return false;
  }
  return digit;
}

QString PhoneCall::address(const QString& number) { return QStringLiteral("tel://") + number; }

bool PhoneCall::dial(const QString& number) {
  if (!isDiallable(number)) {
    InterfaceManager::getInstance().showKorvelPopup(catalogueText("NO_NUMBER"));
    return false;
  }
  // "tel://" + number would put the number where an address keeps its host.
  device::Services::urlOpener().openUrl(QStringLiteral("tel:") + number);
  return true;
}
