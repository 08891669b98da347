#pragma once

#include "safety/AboutScreen.h"

// The info screen of the brand's breakdown assistance, opened from the info button of its safety page.
class AboutCare : public AboutScreen {
 public:
  AboutCare(const QString& title = "", const QString& subtitle = "", unsigned color = 0xFFFFFF, bool needLoad = false);
};
