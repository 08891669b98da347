/*
 * Builds the country box from its background picture, whose size sets the text area and the
 * arrow's place, and turns a tap on the arrow into an event.
 */
#include "configuration/CountryComponent.h"

#include "button/PictureButton.h"
#include "events/CommonEvents.h"
#include "globalvars/GlobalVars.h"

CountryComponent::CountryComponent(const QString& name) {
  auto& assets = GlobalVars::ASSETS_MANAGER_CONFIG;
  box = std::make_shared<vesto::Image>(assets ? assets->getTexture("country") : nullptr);
  addChild(box);
  // The text is 30 narrower than the box and starts at 15, so 15 stays free on either side; the
  // clamp stops a box under 30 wide from giving a negative width.
  countryText = std::make_shared<vesto::TextField>(std::max(0.0, box->width() - 30), std::max(1.0, box->height()),
                                                   QString(), "korvelHd", GlobalVars::subtitleSize, 0xFFFFFF);
  countryText->setHAlign(vesto::HAlign::Left);
  countryText->setVAlign(vesto::VAlign::Center);
  countryText->setTouchable(false);
  countryText->setPosition(15, 0);
  addChild(countryText);
  arrow = std::make_shared<PictureButton>("arrowPassif", "arrowActif", assets);
  arrow->setPosition(box->width() + 5, (box->height() - arrow->height()) / 2);
  addChild(arrow);
  arrow->onTap([this] {
    CommonEvents tap(CommonEvents::CommonEvents_TAP);
    dispatchEvent(tap);
  });
  update(name);
}

void CountryComponent::update(const QString& name) { countryText->setText(name.isNull() ? QStringLiteral("") : name); }
