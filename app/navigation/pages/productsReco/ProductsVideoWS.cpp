/*
 * Shows one picture and a label, and a tap dispatches a video request from the page itself rather
 * than through sendOnStage().
 */
#include "navigation/pages/productsReco/ProductsVideoWS.h"

#include "events/VideoEvents.h"
#include "navigation/pages/PageLayout.h"

ProductsVideoWS::ProductsVideoWS(const QString&, const QString&, unsigned color)
    : CategoryPage("PRODUCTS_VIDEO_TITLE", "PRODUCTS_VIDEO_SUBTITLE", color) {}

void ProductsVideoWS::initSpecificElement() {
  pic = picture("pokkoVideo");
  makeLabel("TAP_TO_START");
  onTap([this] {
    // The same request as the first-start intro; it bubbles from the page to the native layer.
    VideoEvents e(VideoEvents::VideoEvents_PLAY_STAGE);
    // The event is a local object, so its fields are filled in before dispatchEvent() and it is
    // gone once the handler returns.
    e.url = QStringLiteral("assets/video/introVideo.mp4");
    e.vidLocation = QStringLiteral("center");
    e.skipButton = true;
    e.isFromDriveMode = false;
    dispatchEvent(e);
  });
}

void ProductsVideoWS::addSpecificElement() {
  addChild(pic);
  addChild(label);
}

void ProductsVideoWS::portraitHandler() {
  pivot(pic.get(), 0.5, 0.5);
  keepRatio(pic.get(), 1);
  sizer().getPosition("Ucenter", pic.get(), 0, 0.618 * H());
  layoutLabel();
}

void ProductsVideoWS::landscapeHandler() {
  // The pivot moves from the middle to the bottom centre, so the zero vertical offset below refers
  // to the picture's lower edge.
  pivot(pic.get(), 0.5, 1);
  keepRatio(pic.get(), 0.75);
  sizer().getPosition("DR", pic.get(), -pic->width() / 2, 0);
  layoutLabel();
}
