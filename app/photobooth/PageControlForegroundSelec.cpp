/*
 * Puts up the squares when the row arrives on a stage and from then on only recolours them as page
 * events reach that stage. Nothing here remembers the page shown: each event repaints the whole
 * row from its own values.
 */
#include "photobooth/PageControlForegroundSelec.h"

#include "events/NavEvents.h"
#include "vesto/Stage.h"

namespace {
constexpr unsigned kDotColour = 0xFAFAFA;
}

PageControlForegroundSelec::PageControlForegroundSelec(const QString& axis, int dotQuantity, double dotInterSpaces,
                                                       int dotSize)
    : dotSize(dotSize), axis_(axis), dotQuantity_(dotQuantity), dotInterSpaces_(dotInterSpaces) {
  addEventListener(ADDED_TO_STAGE, this, &PageControlForegroundSelec::onAddedToStage, true);
}

void PageControlForegroundSelec::onAddedToStage() {
  vesto::Stage* st = stage();
  if (!st) return;
  st->addEventListener(NavEvents::NavEvent_PhotoBooth_READY, this, &PageControlForegroundSelec::onPage);
  if (axis_ == "x")
    st->addEventListener(NavEvents::NavEvent_PhotoBooth_MOVE_ON_X, this, &PageControlForegroundSelec::onPage);
  for (int i = 0; i < dotQuantity_; ++i) {
    auto dot = std::make_shared<vesto::Quad>(dotSize, dotSize, kDotColour);
    if (axis_ == "x")
      dot->setX(i * dotInterSpaces_);
    else
      dot->setY(i * dotInterSpaces_);
    dots_.push_back(dot);
    addChild(dot);
  }
  if (dotQuantity_ < 2) setVisible(false);
}

// All dots return to the resting colour first, so the previously marked one needs no tracking. A
// page outside the row leaves every dot at rest.
void PageControlForegroundSelec::onPage(core::Event& e) {
  auto& nav = static_cast<NavEvents&>(e);
  for (auto& d : dots_) {
    d->setColor(kDotColour);
    d->setAlpha(1);
  }
  const unsigned c = nav.colorPage == 0x4D4D4D ? 0xFFFFFF : nav.colorPage;
  const int page = axis_ == "x" ? nav.currentPageX : nav.currentPageY;
  if (page >= 0 && page < static_cast<int>(dots_.size())) {
    dots_[page]->setColor(c);
    dots_[page]->setAlpha(1);
  }
}

// Works only while the row is still on the stage, since the listeners are found through stage();
// after removal from it the call does nothing.
void PageControlForegroundSelec::removeEvents() {
  if (vesto::Stage* st = stage()) st->removeEventListenersOf(this);
}
