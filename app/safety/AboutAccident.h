#pragma once

#include "safety/AboutScreen.h"

// The info screen of the brand's accident hotline, opened from the info button of its safety page.
class AboutAccident : public AboutScreen {
 public:
  AboutAccident(const QString& title = "", const QString& subtitle = "", unsigned color = 0xFFFFFF, bool needLoad = false);
};
