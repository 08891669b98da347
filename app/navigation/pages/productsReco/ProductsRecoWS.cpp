/*
 * Shows one picture and a label, and a tap sends the products list request to the stage.
 */
#include "navigation/pages/productsReco/ProductsRecoWS.h"

#include "events/NavEvents.h"
#include "navigation/pages/PageLayout.h"

ProductsRecoWS::ProductsRecoWS(const QString&, const QString&, unsigned color)
    : CategoryPage("PRODUCTS_RECO_WS_TITLE", "PRODUCTS_RECO_WS_SUBTITLE", color) {}

void ProductsRecoWS::initSpecificElement() {
  pic = picture("pokkoProducts");
  makeLabel("TAP_TO_START");
  onTap([this] { sendOnStage(NavEvents::NavEvent_PRODUCTLIST_START); });
}

void ProductsRecoWS::addSpecificElement() {
  addChild(pic);
  addChild(label);
}

void ProductsRecoWS::portraitHandler() {
  pivot(pic.get(), 0.5, 0.5);
  keepRatio(pic.get(), 1);
  sizer().getPosition("Ucenter", pic.get(), 0, 0.618 * H());
  layoutLabel();
}

void ProductsRecoWS::landscapeHandler() {
  // Landscape anchors the picture by its bottom centre, portrait by its middle. Both handlers set
  // the pivot because the previous orientation's value would otherwise remain.
  pivot(pic.get(), 0.5, 1);
  keepRatio(pic.get(), 0.75);
  sizer().getPosition("DR", pic.get(), -pic->width() / 2, 0);
  layoutLabel();
}
