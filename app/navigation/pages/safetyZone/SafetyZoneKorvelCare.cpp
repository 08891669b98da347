#include "navigation/pages/safetyZone/SafetyZoneKorvelCare.h"

#include <algorithm>

#include "globalvars/GlobalVars.h"
#include "navigation/pages/PageLayout.h"
#include "navigation/pages/safetyZone/SafetyRoom.h"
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

void SafetyZoneKorvelCare::layout(bool landscape) {
  const SafetyRoom room = SafetyRoom::of(*this);
  sizer().getPosition("DR", info.get(), -0.02 * W(), -0.02 * H());
  const double infoTop = info->getBounds(this).top();
  // The call button has laid its parts out at this layout change already: both are centred on
  // its y, the picture starting at its x.
  double rowWidth = 0, rowHeight = 0;
  if (careButton->button) {
    rowWidth = careButton->button->width() + careButton->text->width();
    rowHeight = std::max(careButton->button->height(), careButton->text->height());
  }
  if (!landscape) {
    // The call row above the down arrow and the info button; the mechanic and the car side by
    // side between it and the header.
    const double rowTop = std::min(room.bottom, infoTop - SafetyRoom::gap) - rowHeight;
    careButton->setPosition(W() / 2 - rowWidth / 2, rowTop + rowHeight / 2);
    SafetyRoom::sideBySide(*man, *car,
                           QRectF(room.left, room.top, room.right - room.left, rowTop - SafetyRoom::gap - room.top));
    return;
  }
  // Landscape leaves no room beside the row, which is half the stage and more wide: the row
  // goes under the header, the mechanic and the car stand below it, either side of the down
  // arrow.
  careButton->setPosition(W() / 2 - rowWidth / 2, room.top + rowHeight / 2);
  const double top = room.top + rowHeight + SafetyRoom::gap, bottom = H() - SafetyRoom::gap;
  const QRectF manBox(room.left, top, room.middleLeft - room.left, bottom - top);
  const QRectF carBox(room.middleRight, top,
                      std::min(room.right, info->getBounds(this).left() - SafetyRoom::gap) - room.middleRight,
                      bottom - top);
  const double scale = std::min(SafetyRoom::fitScale(*man, manBox.width(), manBox.height()),
                                SafetyRoom::fitScale(*car, carBox.width(), carBox.height()));
  SafetyRoom::place(*man, scale, manBox, 1, 1);
  SafetyRoom::place(*car, scale, carBox, 0, 1);
}

void SafetyZoneKorvelCare::portraitHandler() { layout(false); }

void SafetyZoneKorvelCare::landscapeHandler() { layout(true); }
