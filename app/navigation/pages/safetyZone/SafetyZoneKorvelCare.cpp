/*
 * Sets up a page whose main button carries a text built from the home country and dials that
 * country's assistance. The country globals are read again at each tap, so the number follows
 * their current values. A second button dispatches an information event from the page, and both
 * orientations share one layout().
 */
#include "navigation/pages/safetyZone/SafetyZoneKorvelCare.h"

#include <cmath>

#include "globalvars/GlobalVars.h"
#include "navigation/pages/PageLayout.h"
#include "events/NavEvents.h"
#include "safety/CareButton.h"
#include "safety/PhoneCall.h"
#include "safety/SafetyHelper.h"

SafetyZoneKorvelCare::SafetyZoneKorvelCare(const QString&, const QString&, unsigned color)
    : CategoryPage("SAFETY_ZONE_WS_TITLE", "SAFETY_ZONE_KORVEL_CARE_SUBTITLE", color) {}

QString SafetyZoneKorvelCare::callText() const {
  const QString name = SafetyHelper::getCareName(GlobalVars::countryValue);
  // A home country without a record has no assistance name: the button then reads "CALL" alone.
  return name.isEmpty() ? QStringLiteral("CALL") : QStringLiteral("CALL ") + name;
}

void SafetyZoneKorvelCare::initSpecificElement() {
  car = picture("assistanceCar");
  man = picture("assistanceMan", 0, 1);
  // Without an asset manager the button is made with a null texture, and its text is still passed.
  auto careTexture = GlobalVars::ASSETS_MANAGER_NAVIGATION ? GlobalVars::ASSETS_MANAGER_NAVIGATION->getTexture("care")
                                                           : nullptr;
  careButton = std::make_shared<CareButton>(careTexture, callText());
  info = std::make_shared<controls::Button>();
  info->setSkin(controls::Button::State::Up, picture("infoPassif", 0, 0));
  info->setSkin(controls::Button::State::Down, picture("infoActif", 0, 0));
  info->setPivotX(info->width());
  info->setPivotY(info->height());
  // The picture and the text both call.
  onTap([] { call(); }, careButton.get());
  onTap(
      [this] {
        NavEvents e(NavEvents::NavEvent_ABOUTCARE_START);
        dispatchEvent(e);
      },
      info.get());
}

// Two numbers are required before either is indexed. The first is for a GPS country equal to the
// home country, the second for any other value, an unset one included; a home of "Other" or a
// shorter list passes an empty number to dial().
void SafetyZoneKorvelCare::call() {
  const QString home = GlobalVars::countryValue;
  const QStringList numbers = SafetyHelper::getCare(home);
  if (home == QLatin1String("Other") || numbers.size() < 2) {
    PhoneCall::dial({});
    return;
  }
  PhoneCall::dial(home == GlobalVars::currentCountrieFromGps ? numbers[0] : numbers[1]);
}

void SafetyZoneKorvelCare::addSpecificElement() {
  // The car goes to the back so that the man and the buttons are drawn over it.
  addChildAt(car, 0);
  addChild(man);
  addChild(careButton);
  addChild(info);
}

// The man is pivoted at his bottom-left corner, so his offsets are margins from the left and
// bottom edges: with W() = 1000 and H() = 600, landscape gives 30 and -18, portrait 30 and -120.
void SafetyZoneKorvelCare::layout(bool landscape) {
  keepRatio(car.get(), landscape ? 0.9 : 0.95);
  sizer().getPosition("center", car.get(), landscape ? 0.12 * W() : 0, landscape ? 0.02 * H() : -0.02 * H());
  keepRatio(man.get(), landscape ? 0.45 : 0.42);
  sizer().getPosition("DL", man.get(), 0.03 * W(), -(landscape ? 0.03 : 0.2) * H());
  // The call button has laid its parts out at this layout change already; centre the row.
  const double rowWidth = careButton->button ? careButton->button->width() + careButton->text->width() : 0;
  // The row is moved left by half its combined width: a button of 100 and a text of 200 give -150.
  // Without an inner button the width counts as 0 and no shift is made.
  sizer().getPosition("Dcenter", careButton.get(), -rowWidth / 2, -(landscape ? 0.14 : 0.12) * H());
  sizer().getPosition("DR", info.get(), -0.02 * W(), -0.02 * H());
}

void SafetyZoneKorvelCare::portraitHandler() { layout(false); }

void SafetyZoneKorvelCare::landscapeHandler() { layout(true); }
