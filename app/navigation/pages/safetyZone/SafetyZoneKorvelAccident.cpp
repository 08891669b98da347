/*
 * Sets up a page with two buttons and no label: one dials a hotline, the other dispatches an
 * information event from the page. The number depends on two shared globals, the home country and
 * the country found by GPS, read at each tap. Both orientation handlers run the same layout() with
 * different figures.
 */
#include "navigation/pages/safetyZone/SafetyZoneKorvelAccident.h"

#include <cmath>

#include "globalvars/GlobalVars.h"
#include "events/NavEvents.h"
#include "navigation/pages/PageLayout.h"
#include "safety/PhoneCall.h"
#include "safety/SafetyHelper.h"

SafetyZoneKorvelAccident::SafetyZoneKorvelAccident(const QString&, const QString&, unsigned color)
    : CategoryPage("SAFETY_ZONE_WS_TITLE", "SAFETY_ZONE_KORVEL_ACCIDENT_SUBTITLE", color) {}

void SafetyZoneKorvelAccident::initSpecificElement() {
  car = picture("accidentCar");
  man = picture("accidentMan", 0, 1);
  accident = std::make_shared<controls::Button>();
  accident->setSkin(controls::Button::State::Up, picture("accidentIcon", 0, 0));
  // The pivot is the bottom centre, so the vertical offset in layout() sets the gap below the
  // button.
  accident->setPivotX(accident->width() / 2);
  accident->setPivotY(accident->height());
  info = std::make_shared<controls::Button>();
  info->setSkin(controls::Button::State::Up, picture("infoPassif", 0, 0));
  info->setSkin(controls::Button::State::Down, picture("infoActif", 0, 0));
  info->setPivotX(info->width());
  info->setPivotY(info->height());
  onTap([] { call(); }, accident.get());
  onTap(
      [this] {
        NavEvents e(NavEvents::NavEvent_ABOUTACCIDENT_START);
        dispatchEvent(e);
      },
      info.get());
}

// The list needs two entries: the first is dialled when the GPS country equals the home country,
// the second in all other cases. The size check comes before any indexing, and a home of "Other"
// or a shorter list passes an empty number to dial().
void SafetyZoneKorvelAccident::call() {
  const QString home = GlobalVars::countryValue;
  const QStringList numbers = SafetyHelper::getAccident(home);
  if (home == QLatin1String("Other") || numbers.size() < 2) {
    PhoneCall::dial({});
    return;
  }
  PhoneCall::dial(home == GlobalVars::currentCountrieFromGps ? numbers[0] : numbers[1]);
}

void SafetyZoneKorvelAccident::addSpecificElement() {
  addChildAt(car, 0);
  addChild(man);
  addChild(accident);
  addChild(info);
}

// The car and the man change both size and offset with the orientation, while the info button
// keeps its place. With W() = 1000 and H() = 600, landscape shifts the car by (120, 12) and
// portrait by (0, -12).
void SafetyZoneKorvelAccident::layout(bool landscape) {
  keepRatio(car.get(), landscape ? 0.9 : 0.95);
  sizer().getPosition("center", car.get(), landscape ? 0.12 * W() : 0, landscape ? 0.02 * H() : -0.02 * H());
  keepRatio(man.get(), landscape ? 0.45 : 0.42);
  sizer().getPosition("DL", man.get(), 0.03 * W(), -(landscape ? 0.03 : 0.2) * H());
  keepRatio(accident.get(), landscape ? 0.3 : 0.32);
  sizer().getPosition("Dcenter", accident.get(), 0, -(landscape ? 0.06 : 0.08) * H());
  sizer().getPosition("DR", info.get(), -0.02 * W(), -0.02 * H());
}

void SafetyZoneKorvelAccident::portraitHandler() { layout(false); }

void SafetyZoneKorvelAccident::landscapeHandler() { layout(true); }
