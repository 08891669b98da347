#pragma once

#include <QString>

// One record of the country table: names, emergency numbers and the brand's assistance numbers
// of a country. A care or hotline number that is "none" or empty means the service does not
// exist there.
class countryVo {
 public:
  QString id;
  QString countryCode;
  QString countryDe;
  QString countryUs;
  QString amabulance;
  QString police;
  QString fireBrigade;
  // Breakdown assistance: dialled inside the country, dialled from abroad, and its local name.
  QString lokalCare;
  QString interCare;
  QString namingCare;
  // Accident hotline: dialled inside the country, and from abroad.
  QString lokalHotline;
  QString interHotline;
};
