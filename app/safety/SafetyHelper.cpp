/*
 * Answers questions about a country by scanning the country table from start to end. Names and row
 * identifiers are first turned into a country code, and the code then gives the numbers and the
 * service name through byCode. Nothing is cached, so a changed table shows in the next call.
 */
#include "safety/SafetyHelper.h"

#include "configuration/countryVo.h"
#include "globalvars/GlobalVars.h"

namespace {

// The last record whose code is code, or null.
const countryVo* byCode(const QString& code) {
  const countryVo* found = nullptr;
  // Needed because Qt treats a null and an empty QString as equal: without it, null would match a
  // record whose code is empty.
  if (code.isNull()) return found;
  for (const auto& c : GlobalVars::countries) {
    // The scan goes on after a match, which is what makes the last one win. The pointer refers
    // into the table, so callers copy the text out at once.
    if (c && c->countryCode == code) found = c.get();
  }
  return found;
}

}  // namespace

QString SafetyHelper::getCountryCodeFromName(const QString& name) {
  QString result;
  if (name.isNull()) return result;
  for (const auto& c : GlobalVars::countries) {
    if (c && (c->countryDe == name || c->countryUs == name)) result = c->countryCode;
  }
  return result;
}

QString SafetyHelper::getCountryCode(const QString& id) {
  QString result;
  if (id.isNull()) return result;
  for (const auto& c : GlobalVars::countries) {
    if (c && c->id == id) result = c->countryCode;
  }
  return result;
}

QString SafetyHelper::getPolice(const QString& code) {
  const countryVo* c = byCode(code);
  return c ? c->police : QString();
}

QString SafetyHelper::getFire(const QString& code) {
  const countryVo* c = byCode(code);
  return c ? c->fireBrigade : QString();
}

QString SafetyHelper::getEmergency(const QString& code) {
  const countryVo* c = byCode(code);
  return c ? c->amabulance : QString();
}

QString SafetyHelper::getCareName(const QString& code) {
  const countryVo* c = byCode(code);
  return c ? c->namingCare : QString();
}

QStringList SafetyHelper::getCare(const QString& code) {
  const countryVo* c = byCode(code);
  // The list has two entries even without a match, so indexes 0 and 1 can be read without a length
  // check.
  return c ? QStringList{c->lokalCare, c->interCare} : QStringList{QString(), QString()};
}

QStringList SafetyHelper::getAccident(const QString& code) {
  const countryVo* c = byCode(code);
  return c ? QStringList{c->lokalHotline, c->interHotline} : QStringList{QString(), QString()};
}
