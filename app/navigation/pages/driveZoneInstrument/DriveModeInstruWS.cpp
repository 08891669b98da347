/*
 * Keeps two dashboard pictures but has only one on display at a time. Neither is added with the
 * label; the first orientation handler to run does that through swap(), and later ones exchange
 * them.
 */
#include "navigation/pages/driveZoneInstrument/DriveModeInstruWS.h"

#include "events/NavEvents.h"
#include "navigation/pages/PageLayout.h"

DriveModeInstruWS::DriveModeInstruWS(const QString&, const QString&, unsigned color)
    : CategoryPage("DRIVE_MODE_INSTRU_WS_TITLE", "DRIVE_MODE_INSTRU_WS_SUBTITLE", color) {}

void DriveModeInstruWS::initSpecificElement() {
  dashboardPortrait = picture("dashboardPortrait");
  dashboardLandscape = picture("dashboardLandscape");
  makeLabel("TAP_TO_START");
  onTap([this] { sendOnStage(NavEvents::NavEvent_DASHBOARD_START); });
}

void DriveModeInstruWS::addSpecificElement() { addChild(label); }

// Safe to repeat for the same orientation, since the parent checks skip a removal or an addition
// already done. The label is added again last because a newly added picture would otherwise cover
// it.
void DriveModeInstruWS::swap(const std::shared_ptr<vesto::Image>& pic, const std::shared_ptr<vesto::Image>& other) {
  if (other->parent() == this) removeChild(other.get());
  if (pic->parent() != this) addChild(pic);
  addChild(label);
}

void DriveModeInstruWS::portraitHandler() {
  swap(dashboardPortrait, dashboardLandscape);
  keepRatio(dashboardPortrait.get(), 1);
  sizer().getPosition("Ucenter", dashboardPortrait.get(), 0, 0.75 * H());
  layoutLabel();
}

void DriveModeInstruWS::landscapeHandler() {
  swap(dashboardLandscape, dashboardPortrait);
  // The ratio is read before setWidth() changes the width. A 1600 by 800 picture gives 2, so with
  // W() = 1000 it becomes 1000 by 500; a zero height falls back to 1 instead of dividing by zero.
  const double ratio =
      dashboardLandscape->height() > 0 ? dashboardLandscape->width() / dashboardLandscape->height() : 1;
  dashboardLandscape->setWidth(W());
  dashboardLandscape->setHeight(W() / ratio);
  sizer().getPosition("center", dashboardLandscape.get(), 0, 0.35 * H());
  layoutLabel();
}
