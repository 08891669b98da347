/*
 * Shows one picture and a label, and a tap sends the photo booth request to the stage.
 */
#include "navigation/pages/funZone/FunZonePhotoBooth.h"

#include "events/NavEvents.h"
#include "navigation/pages/PageLayout.h"

FunZonePhotoBooth::FunZonePhotoBooth(const QString&, const QString&, unsigned color)
    : CategoryPage("FUN_ZONE_WS_TITLE", "FUN_ZONE_PHOTO_SUBTITLE", color) {}

void FunZonePhotoBooth::initSpecificElement() {
  pic = picture("camera_lens");
  makeLabel("TAP_TO_START");
  onTap([this] { sendOnStage(NavEvents::NavEvent_PHOTOBOOTH_START); });
}

void FunZonePhotoBooth::addSpecificElement() {
  addChild(pic);
  addChild(label);
}

void FunZonePhotoBooth::portraitHandler() {
  keepRatio(pic.get(), 0.75);
  sizer().getPosition("Ucenter", pic.get(), 0, 0.618 * H());
  layoutLabel();
}

// The picture takes a smaller ratio than in portrait and moves to the side: with W() = 1000 and
// H() = 600 its offsets are 770 and about 337.
void FunZonePhotoBooth::landscapeHandler() {
  keepRatio(pic.get(), 0.5);
  sizer().getPosition("UL", pic.get(), 0.77 * W(), 0.562 * H());
  layoutLabel();
}
