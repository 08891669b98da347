// Where the menu's dashboard pictures ("dashboardPortrait", "dashboardLandscape") have their
// gauges, in the pictures' own pixels; kept apart from the drawing so that the app's tests can
// check them against the page.
//
// In landscape the dashboard page shows the picture as wide as the stage with its centre 0.35 of
// the stage's height below the middle, so only its upper part is on the stage and the page's label
// and the menu's dots stand over its lower left and lower middle: the gauges keep to the band that
// stays visible and free on the common landscape stages (16:9 to 2:1 and 5:3). In portrait the
// label stands on the panel's lower edge, below the two dials.
#pragma once

namespace dashboard_picture {

constexpr int kPortraitWidth = 640, kPortraitHeight = 480;
constexpr int kLandscapeWidth = 1136, kLandscapeHeight = 420;

struct Gauge {
  double x, y, radius;  // the dial's centre and radius
  double needleDegrees;
  const char* caption;
  // The dial's outer edge, its ring included (the ring is 6 % of the radius wide).
  double reach() const { return radius * 1.03; }
};

constexpr Gauge kPortraitGauges[] = {
    {172.8, 200, 140, 120, "TILT"},
    {467.2, 200, 140, 60, "\u00B0C"},
};

// Two small dials above the label's place, the speed dial on the right half, which the label
// never reaches.
constexpr Gauge kLandscapeGauges[] = {
    {210, 86, 72, 120, "TILT"},
    {440, 86, 72, 150, "\u00B0C"},
    {800, 141, 124, 60, "km/h"},
};

// The landscape panel behind the dials: left, top, right, bottom. The portrait one has the
// picture's size less 10 on every side.
constexpr double kLandscapePanel[4] = {6, 6, 1130, 276};

}  // namespace dashboard_picture
