/*
 * Creates menu pages from dotted class names, since C++ cannot construct a class from a string. A
 * table built on first use pairs each qualified name with a function that makes the page, and
 * create, has and names all read it. Names are compared whole and case-sensitively, so callers
 * should form them with qualifiedName.
 */
#include "navigation/NavPageRegistry.h"

#include <map>

#include "navigation/pages/Params/ParamsWS.h"
#include "navigation/pages/driveZoneInstrument/DriveModeInstruWS.h"
#include "navigation/pages/driveZonePokko/DriveModeWS.h"
#include "navigation/pages/funZone/FunZonePhotoBooth.h"
#include "navigation/pages/funZone/FunZoneStrokePokko.h"
#include "navigation/pages/funZone/FunZoneWS.h"
#include "navigation/pages/productsReco/ProductsRecoWS.h"
#include "navigation/pages/productsReco/ProductsVideoWS.h"
#include "navigation/pages/safetyZone/SafetyZoneKorvelAccident.h"
#include "navigation/pages/safetyZone/SafetyZoneKorvelCare.h"
#include "navigation/pages/safetyZone/SafetyZoneServices.h"
#include "navigation/pages/safetyZone/SafetyZoneWS.h"
#include "navigation/pages/start/SwipeScreen.h"

#ifndef KORVEL_PACKAGE_PREFIX
// A build may define its own prefix, which must be a string literal. Table keys and names formed
// by qualifiedName then change together, but a name spelled out by hand would no longer match.
#define KORVEL_PACKAGE_PREFIX "com.korvel.wendrix"
#endif

namespace {

// Gives each page class the same call signature. Page must derive from BasicView and accept title,
// subtitle and color, otherwise the table does not compile.
template <class Page>
NavPageRegistry::Factory factory() {
  return [](const QString& title, const QString& subtitle, unsigned color) -> std::shared_ptr<BasicView> {
    return std::make_shared<Page>(title, subtitle, color);
  };
}

const std::map<QString, NavPageRegistry::Factory>& table() {
  // A new page needs its header included above and a row here; without the row create answers null
  // for it.
  static const std::map<QString, NavPageRegistry::Factory> t = {
      {NavPageRegistry::qualifiedName("start", "SwipeScreen"), factory<SwipeScreen>()},
      {NavPageRegistry::qualifiedName("driveZonePokko", "DriveModeWS"), factory<DriveModeWS>()},
      {NavPageRegistry::qualifiedName("driveZoneInstrument", "DriveModeInstruWS"), factory<DriveModeInstruWS>()},
      {NavPageRegistry::qualifiedName("funZone", "FunZoneWS"), factory<FunZoneWS>()},
      {NavPageRegistry::qualifiedName("funZone", "FunZoneStrokePokko"), factory<FunZoneStrokePokko>()},
      {NavPageRegistry::qualifiedName("funZone", "FunZonePhotoBooth"), factory<FunZonePhotoBooth>()},
      {NavPageRegistry::qualifiedName("safetyZone", "SafetyZoneWS"), factory<SafetyZoneWS>()},
      {NavPageRegistry::qualifiedName("safetyZone", "SafetyZoneServices"), factory<SafetyZoneServices>()},
      {NavPageRegistry::qualifiedName("safetyZone", "SafetyZoneKorvelCare"), factory<SafetyZoneKorvelCare>()},
      {NavPageRegistry::qualifiedName("safetyZone", "SafetyZoneKorvelAccident"), factory<SafetyZoneKorvelAccident>()},
      {NavPageRegistry::qualifiedName("productsReco", "ProductsRecoWS"), factory<ProductsRecoWS>()},
      {NavPageRegistry::qualifiedName("productsReco", "ProductsVideoWS"), factory<ProductsVideoWS>()},
      {NavPageRegistry::qualifiedName("Params", "ParamsWS"), factory<ParamsWS>()},
  };
  return t;
}

}  // namespace

QString NavPageRegistry::packagePrefix() { return QStringLiteral(KORVEL_PACKAGE_PREFIX); }

QString NavPageRegistry::qualifiedName(const QString& folder, const QString& className) {
  // With the default prefix, "funZone" and "FunZoneWS" give
  // "com.korvel.wendrix.navigation.pages.funZone.FunZoneWS".
  return packagePrefix() + QStringLiteral(".navigation.pages.") + folder + QLatin1Char('.') + className;
}

std::shared_ptr<BasicView> NavPageRegistry::create(const QString& qualifiedName, const QString& title,
                                                   const QString& subtitle, unsigned color) {
  const auto& t = table();
  auto it = t.find(qualifiedName);
  // Each successful call makes a new page; an unknown name gives null, which the caller has to
  // handle.
  return it == t.end() ? nullptr : it->second(title, subtitle, color);
}

bool NavPageRegistry::has(const QString& qualifiedName) { return table().count(qualifiedName) > 0; }

QStringList NavPageRegistry::names() {
  QStringList out;
  // The names come out in the map's sorted order, not in the order of the rows: the "Params" page
  // is first because capitals sort before small letters.
  for (const auto& [name, f] : table()) out << name;
  return out;
}
