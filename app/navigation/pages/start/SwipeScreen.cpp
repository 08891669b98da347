/*
 * Lays out one picture and the swipe label, resizing and moving the same picture for each
 * orientation.
 */
#include "navigation/pages/start/SwipeScreen.h"

#include "navigation/pages/PageLayout.h"

SwipeScreen::SwipeScreen(const QString&, const QString&, unsigned color)
    : CategoryPage("WELCOME_SCREEN_BOOT_TITLE", "WELCOME_SCREEN_BOOT_SUBTITLE", color) {}

void SwipeScreen::initSpecificElement() {
  pic = picture("welcomeScreenPokko");
  makeLabel("SWIPE_TO_BEGIN", false);
}

void SwipeScreen::addSpecificElement() {
  addChild(pic);
  addChild(label);
}

void SwipeScreen::portraitHandler() {
  keepRatio(pic.get(), 0.8);
  sizer().getPosition("Ucenter", pic.get(), 0, 0.618 * H());
  layoutLabel();
}

void SwipeScreen::landscapeHandler() {
  keepRatio(pic.get(), 0.65);
  // The width is read after keepRatio has resized the picture, so the offset is half of the new
  // width.
  sizer().getPosition("UR", pic.get(), -pic->width() / 2, 0.562 * H());
  layoutLabel();
}
