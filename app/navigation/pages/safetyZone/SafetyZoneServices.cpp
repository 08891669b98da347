#include "navigation/pages/safetyZone/SafetyZoneServices.h"

#include "controls/Button.h"
#include "label/KorvelCustomLabel.h"
#include "navigation/pages/PageLayout.h"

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
    auto l = std::make_shared<KorvelCustomLabel>(text(key), 300);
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
  const double side = landscape ? 0.2 : 0.17;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    auto& b = buttons[i];
    auto& l = labels[i];
    keepRatio(b.get(), side);
    if (landscape)
      sizer().getPosition("UL", b.get(), W() * (0.2 + 0.25 * i), 0.58 * H());
    else
      sizer().getPosition("Ucenter", b.get(), 0, H() * (0.33 + 0.2 * i));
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
