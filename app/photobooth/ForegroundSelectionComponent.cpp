/*
 * Pages sideways through four foreground pictures and reports the one tapped. Stage touches pass
 * through onTouch to ForegroundSelectionNav, which drags the group and on release calls
 * forceScrollX or setMoveOnX. Both end in makeScroll, which picks the page, starts the tween and
 * announces a change of page. Page position rests on imageWidth, imageGap and imageOffset, which
 * resizeEvents must have set.
 */
#include "photobooth/ForegroundSelectionComponent.h"

#include <cmath>

#include "BasicView.h"
#include "ColorHeader.h"
#include "controls/LayoutGroup.h"
#include "events/NavEvents.h"
#include "events/PhotoBoothEvents.h"
#include "gestures/GestureEvent.h"
#include "gestures/TapGesture.h"
#include "globalvars/GlobalFcts.h"
#include "globalvars/GlobalVars.h"
#include "locale/CatalogueText.h"
#include "photobooth/PageControlForegroundSelec.h"
#include "tween/Tween.h"
#include "ui/vesto_ui/SizeUI_Vesto.h"
#include "vesto/Stage.h"

ForegroundSelectionComponent::ForegroundSelectionComponent() {
  addEventListener(ADDED_TO_STAGE, this, &ForegroundSelectionComponent::onAddedToStage, true);
}

void ForegroundSelectionComponent::onAddedToStage() {
  vesto::Stage* st = stage();
  // header doubles as the sign that the pager is built, so coming back to the stage does not build
  // it twice.
  if (!st || header) return;
  header = std::make_shared<BasicView>(catalogueText("FUN_ZONE_WS_TITLE"), catalogueText("FUN_ZONE_PHOTO_SELECTION"),
                                       kColour, false);
  addChild(header);
  resizeEvents();
  _group = std::make_shared<controls::LayoutGroup>(controls::LayoutGroup::Direction::Horizontal, imageGap,
                                                   controls::LayoutGroup::Align::Center);
  ForegroundSelectionNav::init(this);
  st->addEventListener(vesto::TouchEvent::TOUCH, this, &ForegroundSelectionComponent::onTouch);
  // These names serve as texture names and as the choice sent on a tap; the photo anchors in
  // AdjustImageComponent.cpp use the same ones.
  for (const char* name : {"foreGround1", "foreGround2", "foreGround3", "foreGround4"}) {
    auto assets = GlobalVars::ASSETS_MANAGER_PHOTOBOOTH;
    auto picture = std::make_shared<vesto::Image>(assets ? assets->getTexture(name) : nullptr);
    picture->setName(name);
    auto tap = gestures::TapGesture::create(picture.get(), this);
    const QString n = name;
    tap->addEventListener(gestures::GestureEvent::GESTURE_RECOGNIZED, this, "tap",
                          [this, n](core::Event&) { onImageTap(n); });
    taps_.push_back(tap);
    pictures.push_back(picture);
    _group->addItem(picture);
  }
  addChild(_group);
  dots = std::make_shared<PageControlForegroundSelec>("x", 4);
  dots->setTouchable(false);
  addChild(dots);
  initEvent();
  // The earlier pass ran without pictures; this one fits them and sets the real page width and
  // gap.
  resizeEvents();
}

void ForegroundSelectionComponent::resizeEvents() {
  vesto::Stage* st = stage();
  if (!st || !header) return;
  header->onResize();
  if (header->header) header->header->onResize();
  const double W = SizeUI_Vesto::StageXMax, H = SizeUI_Vesto::StageYMax;
  if (header->header) bottomheight = header->header->y() + header->header->height() + header->header->thickness * 1.5;
  // The stage width is only the limit for the first picture. Its fitted width then becomes the
  // page width and the limit for the others.
  imageWidth = W;
  imageHeight = H - bottomheight - 30;
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    sizeRatio(*pictures[i]);
    if (i == 0) imageWidth = pictures[i]->width();
  }
  // Half the free width serves as margin and as gap, so neighbours start just off stage. With W
  // 400 and pictures 300 wide both are 50, a page step is 350, and page 1 puts the group at -350 +
  // 50 = -300.
  imageOffset = imageGap = (W - imageWidth) / 2;
  if (!_group) return;
  _group->setGap(imageGap);
  _group->setX(-currentIndexNavX * (imageWidth + imageGap) + imageOffset);
  _group->setY(bottomheight - 20);
  _group->setGroupSize(W, H - bottomheight);
  _group->updateLayout();
  if (dots) SizeUI_Vesto::getInstance().getPosition("Dcenter", dots.get(), -dots->width() / 2, -20);
}

// Fits the width first, then the height if that overflows. A 600 x 900 picture in 400 x 450 would
// be 600 high, so it becomes 300 x 450. One without size is left alone.
void ForegroundSelectionComponent::sizeRatio(vesto::DisplayObject& picture) {
  const double w = picture.width(), h = picture.height();
  if (!(w > 0) || !(h > 0)) return;
  const double a = w / h;
  double width = imageWidth, height = width / a;
  if (height > imageHeight) {
    height = imageHeight;
    width = height * a;
  }
  picture.setWidth(width);
  picture.setHeight(height);
}

// Rounds the group's position to whole pages and makes it relative to the current one. With a step
// of 350, a release at -600 on page 1 gives -2 + 1 = -1, which is one page forward.
void ForegroundSelectionComponent::setMoveOnX(double x, double frames) {
  const int n = static_cast<int>(std::floor(x / (imageWidth + imageGap) + 0.5));
  makeScroll(n + currentIndexNavX, frames);
}

void ForegroundSelectionComponent::forceScrollX(int step) { makeScroll(step, GlobalVars::DEFAULT_TWEEN_SPEED); }

// A positive step goes back and a negative one forward, hence the sign change. The tween starts
// even when the page stays the same, which brings a dragged group back into place.
void ForegroundSelectionComponent::makeScroll(int step, double frames) {
  targetIndexNavX =
      static_cast<int>(GlobalFcts::executeThresholdConditions(minX, maxX, targetIndexNavX, -static_cast<double>(step)));
  if (_group)
    tween::to(_group.get(), tween::frames(frames), {{"x", -targetIndexNavX * (imageWidth + imageGap) + imageOffset}},
              tween::Options().ease(tween::Ease::SineOut));
  if (targetIndexNavX != currentIndexNavX) {
    // Updated before the event goes out, so listeners and a resize during the tween already see
    // the new page.
    currentIndexNavX = targetIndexNavX;
    if (vesto::Stage* st = stage()) {
      NavEvents e(NavEvents::NavEvent_PhotoBooth_MOVE_ON_X);
      e.currentPageX = currentIndexNavX;
      e.colorPage = kColour;
      st->dispatchEvent(e);
    }
  }
}

// Announces the starting page, as makeScroll reports only changes.
void ForegroundSelectionComponent::initEvent() {
  if (vesto::Stage* st = stage()) {
    NavEvents e(NavEvents::NavEvent_PhotoBooth_READY);
    e.currentPageX = currentIndexNavX;
    e.colorPage = kColour;
    st->dispatchEvent(e);
  }
}

void ForegroundSelectionComponent::onImageTap(const QString& name) {
  PhotoBoothEvents e(PhotoBoothEvents::PhotoBoothEvents_CHOOSEFOREGROUND);
  e.pictureName = name;
  dispatchEvent(e);
}

// The listener sits on the stage and so also hears touches meant for other screens. Only the first
// touch counts, with its movement measured in the pager's coordinates, the ones the group is moved
// in.
void ForegroundSelectionComponent::onTouch(vesto::TouchEvent& e) {
  if (!_group || !visible()) return;
  // Only while the pager shows: a hidden ancestor hides it too.
  for (const vesto::DisplayObject* o = parent(); o; o = o->parent())
    if (!o->visible()) return;
  if (e.touches().empty()) return;
  const vesto::Touch& t = e.touches().front();
  ForegroundSelectionNav::onTouchStage(t, t.getMovement(this));
}

// Call this while still on stage, because the touch listener is reached through stage().
void ForegroundSelectionComponent::removeEvents() {
  if (vesto::Stage* st = stage())
    st->removeEventListener(vesto::TouchEvent::TOUCH, this, &ForegroundSelectionComponent::onTouch);
  for (auto& t : taps_) t->dispose();
  taps_.clear();
  if (header) header->removeEvents();
  if (dots) dots->removeEvents();
}

// Only a weak reference is kept, so the navigation does not keep the pager alive; null clears it.
void ForegroundSelectionNav::init(ForegroundSelectionComponent* pager) {
  pager_ = pager ? pager->weak_from_this() : std::weak_ptr<core::EventDispatcher>();
}

void ForegroundSelectionNav::onTouchStage(const vesto::Touch& touch, QPointF movement) {
  auto held = pager_.lock();
  auto* pager = dynamic_cast<ForegroundSelectionComponent*>(held.get());
  if (!pager || !pager->_group) return;
  auto* group = pager->_group.get();
  switch (touch.phase) {
    case vesto::TouchPhase::Began:
      lastSwipeValue = 0;
      // Stops a running scroll so that it does not work against the finger.
      if (tween::isTweening(group)) tween::killTweensOf(group);
      break;
    case vesto::TouchPhase::Moved:
      // Moves of one unit or less are ignored and leave lastSwipeValue as it was. A larger one is
      // stored without its fraction: -12.6 becomes -12.
      if (std::abs(movement.x()) > 1) {
        group->setX(group->x() + movement.x());
        lastSwipeValue = static_cast<int>(std::trunc(movement.x()));
      }
      break;
    case vesto::TouchPhase::Ended:
      // A fast last move turns one page in its direction, however short the drag. Otherwise the
      // group settles on the page its position rounds to.
      if (std::abs(lastSwipeValue) >= swipeValue)
        pager->forceScrollX(lastSwipeValue > 0 ? 1 : -1);
      else
        pager->setMoveOnX(group->x(), GlobalVars::DEFAULT_TWEEN_SPEED);
      break;
  }
}
