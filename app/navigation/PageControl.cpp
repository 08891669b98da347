/*
 * Mirrors the grid's position in a line of square dots, driven by navigation events on the stage.
 * On first joining the stage it subscribes and builds the dots. Each event then relights them, and
 * on the y axis a category change first rebuilds the set from the page count in the event.
 */
#include "navigation/PageControl.h"

#include "events/NavEvents.h"
#include "globalvars/GlobalFcts.h"
#include "vesto/Quad.h"
#include "vesto/Stage.h"

PageControl::PageControl(const QString& axis_, int dotQuantity_, double dotInterSpaces_, int dotSize_)
    : axis(axis_), dotQuantity(dotQuantity_), dotInterSpaces(dotInterSpaces_), dotSize(dotSize_) {
  addEventListener(ADDED_TO_STAGE, this, "build", [this](core::Event&) { onAddedToStage(); });
}

void PageControl::onAddedToStage() {
  // A later return to the stage does nothing here, so listeners and dots are not doubled.
  if (built_) return;
  built_ = true;
  vesto::Stage* st = stage();
  st->addEventListener(NavEvents::NavEvent_READY, this, &PageControl::onNavChanged);
  if (axis == QLatin1String("x")) {
    st->addEventListener(NavEvents::NavEvent_MOVE_ON_X, this, &PageControl::onNavChanged);
  } else {
    st->addEventListener(NavEvents::NavEvent_MOVE_ON_X, this, &PageControl::rebootYaxis);
    st->addEventListener(NavEvents::NavEvent_MOVE_ON_Y, this, &PageControl::onNavChanged);
  }
  holder = std::make_shared<vesto::Sprite>();
  addChild(holder);
  buildDots();
}

// Appends to dots, so an earlier set has to be cleared before this runs again.
void PageControl::buildDots() {
  for (int i = 0; i < dotQuantity; ++i) {
    auto dot = std::make_shared<vesto::Quad>(dotSize, dotSize, dotColorDefault);
    dot->setAlpha(dotAlphaDefault);
    if (axis == QLatin1String("x"))
      dot->setPosition(i * dotInterSpaces, 0);
    else
      dot->setPosition(0, i * dotInterSpaces);
    holder->addChild(dot);
    dots.push_back(dot);
  }
  holder->setVisible(dotQuantity >= 2);
}

void PageControl::light(int index, unsigned colour) {
  for (const auto& d : dots) {
    auto* q = static_cast<vesto::Quad*>(d.get());
    q->setColor(dotColorDefault);
    q->setAlpha(dotAlphaDefault);
  }
  // An index without a dot leaves the whole line in its default look.
  if (index < 0 || index >= static_cast<int>(dots.size())) return;
  // The settings colour is too dark to read on the pages; its dot shows white.
  auto* q = static_cast<vesto::Quad*>(dots[index].get());
  q->setColor(colour == 0x4D4D4D ? 0xFFFFFF : colour);
  q->setAlpha(1);
}

void PageControl::onNavChanged(NavEvents& e) {
  light(axis == QLatin1String("x") ? e.currentPageX : e.currentPageY, e.colorPage);
}

void PageControl::rebootYaxis(NavEvents& e) {
  GlobalFcts::removeChildArray(dots);
  dots.clear();
  dotQuantity = e.currentMaxY;
  buildDots();
  // NavEvent_MOVE_ON_X goes out before the grid resets its row, so currentPageY may still hold the
  // old one; a category is entered at row 0.
  light(0, e.colorPage);
}

void PageControl::removeEvents() {
  // The stage is needed to unsubscribe, so this has to run while the control is still on it.
  if (vesto::Stage* st = stage()) {
    st->removeEventListener(NavEvents::NavEvent_READY, this, &PageControl::onNavChanged);
    st->removeEventListener(NavEvents::NavEvent_MOVE_ON_X, this, &PageControl::onNavChanged);
    st->removeEventListener(NavEvents::NavEvent_MOVE_ON_X, this, &PageControl::rebootYaxis);
    st->removeEventListener(NavEvents::NavEvent_MOVE_ON_Y, this, &PageControl::onNavChanged);
  }
}
