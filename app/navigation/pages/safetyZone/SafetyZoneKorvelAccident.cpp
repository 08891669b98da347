/*
 * Shows the accident pictures with two buttons, one that dials a hotline and one that announces
 * the accident information by an event. The elements are created and hooked up once, then stacked,
 * and layout() places them for either orientation. The info button is placed first, because its
 * bounds limit the room of the others.
 */
#include "navigation/pages/safetyZone/SafetyZoneKorvelAccident.h"

#include <algorithm>

#include "globalvars/GlobalVars.h"
#include "events/NavEvents.h"
#include "navigation/pages/PageLayout.h"
#include "navigation/pages/safetyZone/SafetyRoom.h"
#include "safety/PhoneCall.h"
#include "safety/SafetyHelper.h"

SafetyZoneKorvelAccident::SafetyZoneKorvelAccident(const QString&, const QString&, unsigned color)
    : CategoryPage("SAFETY_ZONE_WS_TITLE", "SAFETY_ZONE_KORVEL_ACCIDENT_SUBTITLE", color) {}

void SafetyZoneKorvelAccident::initSpecificElement() {
  car = picture("accidentCar");
  man = picture("accidentMan", 0, 1);
  accident = std::make_shared<controls::Button>();
  accident->setSkin(controls::Button::State::Up, picture("accidentIcon", 0, 0));
  // With the pivot at the middle of the foot, the layout can give the point the button stands on.
  // It is derived from the button's size, so the skin has to be set before.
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

void SafetyZoneKorvelAccident::call() {
  const QString home = GlobalVars::countryValue;
  const QStringList numbers = SafetyHelper::getAccident(home);
  // Also covers a record with fewer than two numbers, so both indexes below are in range.
  if (home == QLatin1String("Other") || numbers.size() < 2) {
    PhoneCall::dial({});
    return;
  }
  // The first number serves a user whose position is in the home country, the second one everybody
  // else.
  PhoneCall::dial(home == GlobalVars::currentCountrieFromGps ? numbers[0] : numbers[1]);
}

void SafetyZoneKorvelAccident::addSpecificElement() {
  addChildAt(car, 0);
  addChild(man);
  addChild(accident);
  addChild(info);
}

void SafetyZoneKorvelAccident::layout(bool landscape) {
  const SafetyRoom room = SafetyRoom::of(*this);
  sizer().getPosition("DR", info.get(), -0.02 * W(), -0.02 * H());
  const QRectF infoBox = info->getBounds(this);
  const double shorter = std::min(W(), H());
  // The size is handed over as a share of the shorter side: with 600 in landscape the wish is 180,
  // but a room only 150 high cuts it to 150 / 600 = 0.25.
  keepRatio(accident.get(), std::min((landscape ? 0.3 : 0.32) * shorter, room.bottom - room.top) / shorter);
  const double bottom = std::min(room.bottom, infoBox.top() - SafetyRoom::gap);
  if (!landscape) {
    // The call button above the down arrow's place; the helper and the car side by side
    // between it and the header.
    sizer().getPosition("UL", accident.get(), W() / 2, bottom);
    // Needs the button's final height, so it has to follow keepRatio().
    const double top = bottom - accident->height() - SafetyRoom::gap;
    SafetyRoom::sideBySide(*man, *car, QRectF(room.left, room.top, room.right - room.left, top - room.top));
    return;
  }
  // The call button at the foot of the room; the helper to its left, the car to its right.
  sizer().getPosition("UL", accident.get(), W() / 2, room.bottom);
  const double half = accident->width() / 2 + SafetyRoom::gap;
  // The pictures may reach below the room's bottom here, which is why their boxes also stay
  // outside middleLeft and middleRight.
  const double top = room.top, foot = H() - SafetyRoom::gap;
  const QRectF manBox(room.left, top, std::min(W() / 2 - half, room.middleLeft) - room.left, foot - top);
  const double carLeft = std::max(W() / 2 + half, room.middleRight);
  const QRectF carBox(carLeft, top, std::min(room.right, infoBox.left() - SafetyRoom::gap) - carLeft, foot - top);
  // One scale for both keeps the helper and the car in proportion; the tighter box decides.
  const double scale = std::min(SafetyRoom::fitScale(*man, manBox.width(), manBox.height()),
                                SafetyRoom::fitScale(*car, carBox.width(), carBox.height()));
  // Each picture leans towards the button, the helper to the right and the car to the left, and
  // both stand on the same foot line.
  SafetyRoom::place(*man, scale, manBox, 1, 1);
  SafetyRoom::place(*car, scale, carBox, 0, 1);
}

void SafetyZoneKorvelAccident::portraitHandler() { layout(false); }

void SafetyZoneKorvelAccident::landscapeHandler() { layout(true); }
