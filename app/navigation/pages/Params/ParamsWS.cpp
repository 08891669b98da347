/*
 * Sets up a page with two tap targets: the page itself asks the stage for the settings, while the
 * info button dispatches its own event from the page. Both orientation handlers re-anchor and
 * resize the picture, then place the button and the label.
 */
#include "navigation/pages/Params/ParamsWS.h"

#include "events/NavEvents.h"
#include "navigation/pages/PageLayout.h"

ParamsWS::ParamsWS(const QString&, const QString&, unsigned color)
    : CategoryPage("PARAMS_WS_TITLE", "PARAMS_WS_SUBTITLE", color) {}

void ParamsWS::initSpecificElement() {
  pokko = picture("pokkoWithTool", 0.5, 1);
  makeLabel("TAP_TO_START");
  info = std::make_shared<controls::Button>();
  info->setSkin(controls::Button::State::Up, picture("infoPassif", 0, 0));
  info->setSkin(controls::Button::State::Down, picture("infoActif", 0, 0));
  // The size comes from the skins, so they are set first. The pivot is the bottom-right corner,
  // which the negative offsets in the handlers then move in from the screen's edges.
  info->setPivotX(info->width());
  info->setPivotY(info->height());
  onTap([this] { sendOnStage(NavEvents::NavEvent_CONFIG_START); });
  // The inner tap wins over the page's: a tap on the button sends only this event.
  onTap(
      [this] {
        NavEvents e(NavEvents::NavEvent_COPYRIGHT_START);
        dispatchEvent(e);
      },
      info.get());
}

void ParamsWS::addSpecificElement() {
  addChild(pokko);
  addChild(label);
  addChild(info);
}

void ParamsWS::portraitHandler() {
  pivot(pokko.get(), 0.5, 1);
  keepRatio(pokko.get(), 0.9);
  sizer().getPosition("Dcenter", pokko.get(), 0, -0.1 * H());
  sizer().getPosition("DR", info.get(), -0.02 * W(), -0.02 * H());
  layoutLabel();
}

// The pivot differs from portrait, so each handler sets it again. For a 400 by 600 texture it
// moves from (200, 600) to (400, 600).
void ParamsWS::landscapeHandler() {
  pivot(pokko.get(), 1, 1);
  keepRatio(pokko.get(), 0.9);
  sizer().getPosition("DR", pokko.get(), 0, -0.05 * H());
  sizer().getPosition("DR", info.get(), -0.02 * W(), -0.02 * H());
  layoutLabel();
}
