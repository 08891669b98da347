#pragma once

#include <QString>
#include <QStringList>

// Lookups of the safety pages over the country table (GlobalVars::countries). The last matching
// record wins; a null argument matches nothing; no match gives a null text.
class SafetyHelper {
 public:
  SafetyHelper() = delete;

  // The code of the country whose German or English name is name, in any language.
  static QString getCountryCodeFromName(const QString& name);
  // The code of the record with that row identifier.
  static QString getCountryCode(const QString& id);
  // Police, fire brigade and ambulance numbers of a country code.
  static QString getPolice(const QString& code);
  static QString getFire(const QString& code);
  static QString getEmergency(const QString& code);
  // Name of the breakdown-assistance service of a country code.
  static QString getCareName(const QString& code);
  // Breakdown assistance: {number inside the country, number from abroad}; both null when no
  // record matches.
  static QStringList getCare(const QString& code);
  // Accident hotline: {number inside the country, number from abroad}; both null when no record
  // matches.
  static QStringList getAccident(const QString& code);
};
