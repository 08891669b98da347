/*
 * Layers a mascot over buildings and sends the drive mode request to the stage on a tap. Each
 * orientation handler sizes a picture first and positions it after.
 */
#include "navigation/pages/driveZonePokko/DriveModeWS.h"

#include "events/NavEvents.h"
#include "navigation/pages/PageLayout.h"

DriveModeWS::DriveModeWS(const QString&, const QString&, unsigned color)
    : CategoryPage("DRIVE_MODE_WS_TITLE", "DRIVE_MODE_WS_SUBTITLE", color) {}

void DriveModeWS::initSpecificElement() {
  buildings = picture("buildings");
  pokko = picture("driveZonePokko");
  makeLabel("TAP_TO_START");
  onTap([this] { sendOnStage(NavEvents::NavEvent_DRIVEMODE_START); });
}

void DriveModeWS::addSpecificElement() {
  // Index 0 puts the buildings behind the page's other children; the mascot and then the label go
  // on top.
  addChildAt(buildings, 0);
  addChild(pokko);
  addChild(label);
}

void DriveModeWS::portraitHandler() {
  keepRatio(buildings.get(), 1);
  sizer().getPosition("center", buildings.get(), 0, -0.1 * H());
  keepRatio(pokko.get(), 1);
  sizer().getPosition("Ucenter", pokko.get(), 0, 0.618 * H());
  layoutLabel();
}

void DriveModeWS::landscapeHandler() {
  keepRatio(buildings.get(), 1);
  // The offset uses the width left by keepRatio(), so the order matters: a width of 600 gives
  // -300.
  sizer().getPosition("Rcenter", buildings.get(), -buildings->width() / 2, 0);
  keepRatio(pokko.get(), 0.9);
  sizer().getPosition("UR", pokko.get(), -pokko->width() / 2, 0.7 * H());
  layoutLabel();
}
