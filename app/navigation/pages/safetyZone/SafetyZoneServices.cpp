/*
 * Offers three emergency call buttons and finds the number to dial from the country of the
 * position. When that gives no number, the page remembers the service, listens on the stage and
 * asks for the country chooser; the pick then completes the call. The pending service and the
 * stage it listens on are set together and cleared together by endPending(). For the layout, each
 * button and its label share an index in two parallel vectors.
 */
#include "navigation/pages/safetyZone/SafetyZoneServices.h"

#include <algorithm>

#include "controls/Button.h"
#include "label/KorvelCustomLabel.h"
#include "events/MoodEvents.h"
#include "events/NavEvents.h"
#include "globalvars/GlobalVars.h"
#include "navigation/pages/PageLayout.h"
#include "navigation/pages/safetyZone/SafetyRoom.h"
#include "safety/PhoneCall.h"
#include "safety/SafetyHelper.h"
#include "vesto/Stage.h"

SafetyZoneServices::SafetyZoneServices(const QString&, const QString&, unsigned color)
    : CategoryPage("SAFETY_ZONE_WS_TITLE", "SAFETY_ZONE_SERVICES_SUBTITLE", color) {}

void SafetyZoneServices::initSpecificElement() {
  pokko = picture("pokkoLookingUp", 1, 1);
  const std::pair<const char*, const char*> services[] = {
      {"policeIcon", "CALL_POLICE"}, {"fireIcon", "CALL_FIRE_BRIGADE"}, {"emergencyIcon", "CALL_AMBULANCE"}};
  for (const auto& [icon, key] : services) {
    auto b = std::make_shared<controls::Button>();
    b->setSkin(controls::Button::State::Up, picture(icon, 0, 0));
    b->setPivotX(b->width() / 2);
    b->setPivotY(b->height() / 2);
    buttons.push_back(b);
    // Read after the push, so the size is 1 for the first button. The order of the table above
    // therefore decides which service a button calls; reorder both together.
    const Service service = buttons.size() == 1 ? Service::Police : buttons.size() == 2 ? Service::FireBrigade : Service::Ambulance;
    onTap([this, service] { call(service); }, b.get());
    auto l = std::make_shared<KorvelCustomLabel>(text(key), -1);
    // The label takes no touches of its own; only the button calls.
    l->setTouchable(false);
    labels.push_back(l);
  }
}

void SafetyZoneServices::addSpecificElement() {
  addChild(pokko);
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    addChild(buttons[i]);
    addChild(labels[i]);
  }
}

void SafetyZoneServices::layoutButtons(bool landscape) {
  const SafetyRoom room = SafetyRoom::of(*this);
  constexpr double labelGap = 4;
  double labelHeight = 0;
  for (const auto& l : labels) labelHeight = std::max(labelHeight, l->height());
  // Buttons shrink where the stage is too short for the column (portrait) or the row (landscape)
  // between the header and the down arrow.
  const double span = room.bottom - room.top;
  // The height left for one button: in landscape a single row with a gap above and below, in
  // portrait a third of the span after four gaps. The label and its distance come off in both
  // cases.
  const double fits = landscape ? span - 2 * SafetyRoom::gap - labelGap - labelHeight
                                : (span - 4 * SafetyRoom::gap) / 3 - labelGap - labelHeight;
  const double side = std::max(0.0, std::min((landscape ? 0.2 : 0.17) * std::min(W(), H()), fits));
  double unit = 0;
  for (const auto& b : buttons) {
    keepRatio(b.get(), side / std::min(W(), H()));
    // The tallest button with its label sets the common unit, so the rows stay evenly spaced if
    // the pictures differ in aspect.
    unit = std::max(unit, b->height() + labelGap + labelHeight);
  }
  // Portrait: a centred column spread evenly over the room. Landscape: a row centred in the
  // room, each button in a third of the width between the side arrows.
  const double spread = landscape ? 0 : (span - 3 * unit) / 4;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    auto& b = buttons[i];
    auto& l = labels[i];
    // For portrait, a span of 800 and a unit of 100 give a spread of (800 - 300) / 4 = 125, so the
    // tops lie 125, 350 and 575 below the room's top.
    const double top = landscape ? room.top + (span - unit) / 2 : room.top + spread + i * (unit + spread);
    // The half puts each button in the middle of its third: between 90 and 690 the centres are
    // 190, 390 and 590.
    const double x = landscape ? room.left + (room.right - room.left) * (i + 0.5) / 3 : W() / 2;
    b->setPosition(x, top + b->height() / 2);
    l->setPosition(x - l->width() / 2, top + b->height() + labelGap);
  }
}

void SafetyZoneServices::layoutMascot(bool landscape) {
  // In the bottom-right corner, below the right arrow in landscape.
  const SafetyRoom room = SafetyRoom::of(*this);
  const double width = 0.3 * std::min(W(), H());
  const double top = landscape ? room.bandBottom : 0;
  SafetyRoom::place(*pokko, SafetyRoom::fitScale(*pokko, width, H() - top), QRectF(0, top, W(), H() - top), 1, 1);
}

void SafetyZoneServices::portraitHandler() {
  layoutMascot(false);
  layoutButtons(false);
}

void SafetyZoneServices::landscapeHandler() {
  layoutMascot(true);
  layoutButtons(true);
}

QString SafetyZoneServices::numberOf(Service service, const QString& code) {
  switch (service) {
    case Service::Police:
      return SafetyHelper::getPolice(code);
    case Service::FireBrigade:
      return SafetyHelper::getFire(code);
    case Service::Ambulance:
      return SafetyHelper::getEmergency(code);
    case Service::None:
      break;
  }
  return {};
}

void SafetyZoneServices::call(Service service) {
  if (service == Service::None) return;
  const QString position = GlobalVars::currentCountrieFromGps;
  // An emergency call never fails only because the position's country gave no number: the user
  // is asked for the country instead.
  if (!position.isNull()) {
    // A known country is not enough: its record may lack this service, and then the chooser is
    // asked as well.
    const QString number = numberOf(service, position);
    if (PhoneCall::hasNumber(number)) {
      PhoneCall::dial(number);
      return;
    }
  }
  vesto::Stage* st = stage();
  if (!st) return;
  // Drops an earlier request and its listeners first, so a second tap does not leave two. It
  // resets the pending service, so it has to come before the assignment below.
  endPending();
  pending_ = service;
  // Kept so that the listeners can still be removed once this page has left the stage; the weak
  // pointer does not prolong the stage's life.
  pendingStage_ = st->sharedSelf();
  st->addEventListener(MoodEvents::MoodEvents_CLOSE, this, &SafetyZoneServices::onPick);
  st->addEventListener(NavEvents::NavEvent_CHOOSE_STOP, this, &SafetyZoneServices::endPending);
  // Sent last, when the listeners are in place, so that even an immediate answer is heard.
  sendOnStage(NavEvents::NavEvent_CHOOSE_START);
}

void SafetyZoneServices::onPick(core::Event& e) {
  auto* pick = dynamic_cast<MoodEvents*>(&e);
  if (!pick || pending_ == Service::None) return;
  // Copied because endPending() sets the member back to None before the number is looked up.
  const Service service = pending_;
  endPending();
  PhoneCall::dial(numberOf(service, SafetyHelper::getCountryCodeFromName(pick->mood)));
}

// Also runs as the listener for the chooser's close, which abandons the call, and does no harm
// when nothing is pending.
void SafetyZoneServices::endPending() {
  pending_ = Service::None;
  if (auto st = pendingStage_.lock()) {
    st->removeEventListener(MoodEvents::MoodEvents_CLOSE, this, &SafetyZoneServices::onPick);
    st->removeEventListener(NavEvents::NavEvent_CHOOSE_STOP, this, &SafetyZoneServices::endPending);
  }
  pendingStage_.reset();
}
