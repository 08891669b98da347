/*
 * Offers three emergency calls and picks the number from the GPS country, not the home country.
 * When that yields no number, call() remembers the service, listens on the stage and asks for the
 * country chooser. onPick() then turns the chosen name into a code and dials, while a closed
 * chooser just clears the wait. Both ways end in endPending(), which keeps the pending service and
 * the stage listeners in step.
 */
#include "navigation/pages/safetyZone/SafetyZoneServices.h"

#include "controls/Button.h"
#include "label/KorvelCustomLabel.h"
#include "events/MoodEvents.h"
#include "events/NavEvents.h"
#include "globalvars/GlobalVars.h"
#include "navigation/pages/PageLayout.h"
#include "safety/PhoneCall.h"
#include "safety/SafetyHelper.h"
#include "vesto/Stage.h"

SafetyZoneServices::SafetyZoneServices(const QString&, const QString&, unsigned color)
    : CategoryPage("SAFETY_ZONE_WS_TITLE", "SAFETY_ZONE_SERVICES_SUBTITLE", color) {}

void SafetyZoneServices::initSpecificElement() {
  pokko = picture("pokkoLookingUp", 1, 1);
  // The order matters: the service is derived below from the position in this table, so moving a
  // row means changing that mapping too.
  const std::pair<const char*, const char*> services[] = {
      {"policeIcon", "CALL_POLICE"}, {"fireIcon", "CALL_FIRE_BRIGADE"}, {"emergencyIcon", "CALL_AMBULANCE"}};
  for (const auto& [icon, key] : services) {
    auto b = std::make_shared<controls::Button>();
    b->setSkin(controls::Button::State::Up, picture(icon, 0, 0));
    b->setPivotX(b->width() / 2);
    b->setPivotY(b->height() / 2);
    buttons.push_back(b);
    // The button is already in the list, so a size of 1 means the first row, 2 the second and
    // anything more the third.
    const Service service = buttons.size() == 1 ? Service::Police : buttons.size() == 2 ? Service::FireBrigade : Service::Ambulance;
    onTap([this, service] { call(service); }, b.get());
    auto l = std::make_shared<KorvelCustomLabel>(text(key), 300);
    // The label takes no touches of its own; only the button has a tap handler.
    l->setTouchable(false);
    labels.push_back(l);
  }
}

void SafetyZoneServices::addSpecificElement() {
  addChild(pokko);
  // Labels share their button's index, which holds because both lists grow once per row.
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    addChild(buttons[i]);
    addChild(labels[i]);
  }
}

// The index spaces the buttons evenly: with W() = 1000 landscape offsets are 200, 450 and 700, and
// with H() = 1000 portrait ones are 330, 530 and 730.
void SafetyZoneServices::layoutButtons(bool landscape) {
  const double side = landscape ? 0.2 : 0.17;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    auto& b = buttons[i];
    auto& l = labels[i];
    keepRatio(b.get(), side);
    if (landscape)
      sizer().getPosition("UL", b.get(), W() * (0.2 + 0.25 * i), 0.58 * H());
    else
      sizer().getPosition("Ucenter", b.get(), 0, H() * (0.33 + 0.2 * i));
    // The button's pivot is its centre, so its x is the middle: at x = 450 a label 300 wide starts
    // at 300, 4 units below the button.
    l->setPosition(b->x() - l->width() / 2, b->y() + b->height() / 2 + 4);
  }
}

void SafetyZoneServices::portraitHandler() {
  keepRatio(pokko.get(), 0.42);
  sizer().getPosition("DR", pokko.get(), 0, 0);
  layoutButtons(false);
}

void SafetyZoneServices::landscapeHandler() {
  keepRatio(pokko.get(), 0.38);
  sizer().getPosition("DR", pokko.get(), 0, 0);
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
    const QString number = numberOf(service, position);
    if (PhoneCall::hasNumber(number)) {
      PhoneCall::dial(number);
      return;
    }
  }
  vesto::Stage* st = stage();
  if (!st) return;
  // Ends an earlier wait first, so a second press replaces the service and does not register the
  // listeners twice.
  endPending();
  pending_ = service;
  // The stage is kept weakly, so the listeners can be removed even after the page has left it,
  // without keeping it alive.
  pendingStage_ = st->sharedSelf();
  // Both listeners are in place before the chooser is requested, so an early pick or close is not
  // missed.
  st->addEventListener(MoodEvents::MoodEvents_CLOSE, this, &SafetyZoneServices::onPick);
  st->addEventListener(NavEvents::NavEvent_CHOOSE_STOP, this, &SafetyZoneServices::endPending);
  sendOnStage(NavEvents::NavEvent_CHOOSE_START);
}

void SafetyZoneServices::onPick(core::Event& e) {
  auto* pick = dynamic_cast<MoodEvents*>(&e);
  if (!pick || pending_ == Service::None) return;
  // Copied first because endPending() resets the pending service to None. The event's mood field
  // carries the name of the chosen country.
  const Service service = pending_;
  endPending();
  PhoneCall::dial(numberOf(service, SafetyHelper::getCountryCodeFromName(pick->mood)));
}

// Also serves directly as the handler for the chooser's close. With nothing pending, lock() gives
// null and only the fields are reset, so extra calls do no harm.
void SafetyZoneServices::endPending() {
  pending_ = Service::None;
  if (auto st = pendingStage_.lock()) {
    st->removeEventListener(MoodEvents::MoodEvents_CLOSE, this, &SafetyZoneServices::onPick);
    st->removeEventListener(NavEvents::NavEvent_CHOOSE_STOP, this, &SafetyZoneServices::endPending);
  }
  pendingStage_.reset();
}
