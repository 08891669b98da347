/*
 * Stacks a hand over the mascot under a label, and a tap sends the stroke game request to the
 * stage. Adding order gives the stacking, so the hand must follow the mascot.
 */
#include "navigation/pages/funZone/FunZoneStrokePokko.h"

#include "events/NavEvents.h"
#include "navigation/pages/PageLayout.h"

FunZoneStrokePokko::FunZoneStrokePokko(const QString&, const QString&, unsigned color)
    : CategoryPage("FUN_ZONE_WS_TITLE", "FUN_ZONE_STROKE_SUBTITLE", color) {}

void FunZoneStrokePokko::initSpecificElement() {
  pokko = picture("pokkoToStroke");
  hand = picture("handWS");
  makeLabel("FREE_HUG");
  onTap([this] { sendOnStage(NavEvents::NavEvent_STROKE_POKKO_START); });
}

void FunZoneStrokePokko::addSpecificElement() {
  addChild(pokko);
  addChild(hand);
  addChild(label);
}

void FunZoneStrokePokko::portraitHandler() {
  keepRatio(pokko.get(), 1);
  sizer().getPosition("Ucenter", pokko.get(), 0, 0.618 * H());
  keepRatio(hand.get(), 0.325);
  sizer().getPosition("Ucenter", hand.get(), 0, 0.75 * H());
  layoutLabel();
}

void FunZoneStrokePokko::landscapeHandler() {
  keepRatio(pokko.get(), 0.9);
  // Half the resized width plus a margin: a width of 400 with W() = 1000 gives -200 - 50 = -250.
  // keepRatio() must therefore run first.
  sizer().getPosition("UR", pokko.get(), -pokko->width() / 2 - 0.05 * W(), 0.562 * H());
  keepRatio(hand.get(), 0.28);
  sizer().getPosition("UR", hand.get(), -hand->width() / 2 - 0.2 * W(), 0.65 * H());
  layoutLabel();
}
