#pragma once

#include <QString>

// Calls a number of the country table through the phone's dialler.
class PhoneCall {
 public:
  PhoneCall() = delete;

  // True unless the number is null, "none" or empty (the service does not exist there).
  static bool hasNumber(const QString& number);
  // True when number can be dialled: it has a number, holds at least one digit and nothing but
  // digits, "+", spaces, "-" and "/".
  static bool isDiallable(const QString& number);
  // The call's address, "tel://" + the number as the table holds it.
  static QString address(const QString& number);
  // Hands the number to the dialler ("tel:" + number, which the platform reads as a call), or
  // shows the NO_NUMBER message when it cannot be dialled. True when dialled.
  static bool dial(const QString& number);
};
