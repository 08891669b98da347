/*
 * Shows one picture and a label; unlike its sibling pages it registers no tap here.
 */
#include "navigation/pages/funZone/FunZoneWS.h"

#include "navigation/pages/PageLayout.h"

FunZoneWS::FunZoneWS(const QString&, const QString&, unsigned color)
    : CategoryPage("FUN_ZONE_WS_TITLE", "FUN_ZONE_WS_SUBTITLE", color) {}

void FunZoneWS::initSpecificElement() {
  pic = picture("pokkoWithGlasses");
  makeLabel("SWIPE_TO_BEGIN", false);
}

void FunZoneWS::addSpecificElement() {
  addChild(pic);
  addChild(label);
}

void FunZoneWS::portraitHandler() {
  keepRatio(pic.get(), 1);
  sizer().getPosition("Ucenter", pic.get(), 0, 0.618 * H());
  layoutLabel();
}

void FunZoneWS::landscapeHandler() {
  keepRatio(pic.get(), 0.8);
  // The offset is half the width that keepRatio() has just set, so a width of 500 gives -250.
  sizer().getPosition("UR", pic.get(), -pic->width() / 2, 0.562 * H());
  layoutLabel();
}
