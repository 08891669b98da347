/*
 * Shows one of two pairs of background and lamp pictures beneath the swipe label, depending on
 * orientation. initSpecificElement creates both pairs and the label, while addSpecificElement
 * attaches only the label. Each orientation handler calls swap to attach its own pair, then sizes
 * and places it.
 */
#include "navigation/pages/safetyZone/SafetyZoneWS.h"

#include "navigation/pages/PageLayout.h"

SafetyZoneWS::SafetyZoneWS(const QString&, const QString&, unsigned color)
    : CategoryPage("SAFETY_ZONE_WS_TITLE", "SAFETY_ZONE_WS_SUBTITLE", color) {}

void SafetyZoneWS::initSpecificElement() {
  backgroundPortrait = picture("saeftyWSbackgroundPortrait");
  backgroundLandscape = picture("saeftyWSbackgroundLandscape");
  lampPortrait = picture("safetyLampPortrait");
  lampLandscape = picture("safetyLampLandscape", 0, 0.5);
  makeLabel("SWIPE_TO_BEGIN", false);
}

void SafetyZoneWS::addSpecificElement() { addChild(label); }

// Needs the label attached already, because the label's child index decides where the lamp goes.
void SafetyZoneWS::swap(bool landscape) {
  const auto& bg = landscape ? backgroundLandscape : backgroundPortrait;
  const auto& lamp = landscape ? lampLandscape : lampPortrait;
  for (const auto& old :
       {landscape ? backgroundPortrait : backgroundLandscape, landscape ? lampPortrait : lampLandscape})
    if (old->parent() == this) removeChild(old.get());
  if (bg->parent() != this) addChild(bg);
  setChildIndex(bg.get(), 0);
  // The lamp comes out first so that the label's index is read without it; inserting at that index
  // puts the lamp directly beneath the label.
  if (lamp->parent() == this) removeChild(lamp.get());
  addChildAt(lamp, getChildIndex(label.get()));
}

void SafetyZoneWS::portraitHandler() {
  swap(false);
  sizer().getSizeAbs(backgroundPortrait.get(), 0, 0, "both");
  sizer().getPosition("center", backgroundPortrait.get(), 0, 0);
  keepRatio(lampPortrait.get(), 1);
  sizer().getPosition("Ucenter", lampPortrait.get(), 0, 0.618 * H());
  layoutLabel();
}

void SafetyZoneWS::landscapeHandler() {
  swap(true);
  sizer().getSizeAbs(backgroundLandscape.get(), 0, 0, "both");
  sizer().getPosition("center", backgroundLandscape.get(), 0, 0);
  keepRatio(lampLandscape.get(), 1);
  sizer().getPosition("UR", lampLandscape.get(), -lampLandscape->width(), 0.45 * H());
  layoutLabel();
}
