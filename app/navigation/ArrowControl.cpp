/*
 * Shows the four menu arrows and follows the navigation through events on the stage. Entering the
 * stage builds the pictures once and registers the listeners. NavEvents then update the stored
 * page and limits, from which onNavChanged sets the visibility, while DONE_RESIZE from the sizer
 * leads to layout, which takes the places from placeOf.
 */
#include "navigation/ArrowControl.h"

#include "events/NavEvents.h"
#include "globalvars/GlobalVars.h"
#include "ui/vesto_ui/SizeUI_Vesto.h"
#include "vesto/Stage.h"

namespace {
// The pivot is a fraction of the picture's size, taken here before layout changes the width and
// height.
std::shared_ptr<vesto::Image> arrow(const QString& name, double fx, double fy) {
  auto t = GlobalVars::ASSETS_MANAGER_NAVIGATION ? GlobalVars::ASSETS_MANAGER_NAVIGATION->getTexture(name) : nullptr;
  auto img = std::make_shared<vesto::Image>(t);
  img->setPivotX(img->width() * fx);
  img->setPivotY(img->height() * fy);
  return img;
}
}  // namespace

// On an 800 by 480 landscape stage the width is 0.12 * 480 = 57.6; a 100 by 50 picture makes the
// height 28.8, and the left arrow's top is 240 + 28.8 - 14.4 = 254.4. Without a usable texture the
// place is square.
QRectF ArrowControl::placeOf(Arrow which) {
  const double W = SizeUI_Vesto::StageXMax, H = SizeUI_Vesto::StageYMax;
  // The order must match the Arrow enum, whose value is the index.
  static const char* names[] = {"arrowL", "arrowR", "arrowU", "arrowD"};
  const auto& nav = GlobalVars::ASSETS_MANAGER_NAVIGATION;
  const auto t = nav ? nav->getTexture(names[static_cast<int>(which)]) : nullptr;
  // "keepRatio" at 0.12: a fraction of the width in portrait, of the height otherwise.
  const double w = 0.12 * (W < H ? W : H);
  const double h = t && t->width() > 0 ? w * t->height() / t->width() : w;
  const double sideMiddle = H / 2 + (GlobalVars::deviceOrientation == "LANDSCAPE" ? h : 0);
  switch (which) {
    case Arrow::Left:
      return {margin, sideMiddle - h / 2, w, h};
    case Arrow::Right:
      return {W - margin - w, sideMiddle - h / 2, w, h};
    case Arrow::Up:
      return {W / 2 - w / 2, margin, w, h};
    case Arrow::Down:
      break;
  }
  return {W / 2 - w / 2, H - margin - h, w, h};
}

ArrowControl::ArrowControl(int maxX_) : maxX(maxX_) {
  addEventListener(ADDED_TO_STAGE, this, "build", [this](core::Event&) { onAddedToStage(); });
}

void ArrowControl::onAddedToStage() {
  if (built_) return;
  built_ = true;
  auto& sizer = SizeUI_Vesto::getInstance();
  sizer.addEventListener(SizeUIBase::DONE_RESIZE, this, &ArrowControl::layout);
  // The arrows do not exist yet, so a DONE_RESIZE sent from here is ignored by layout; the call to
  // layout at the end places them.
  sizer.UpdateSize();
  vesto::Stage* st = stage();
  st->addEventListener(NavEvents::NavEvent_READY, this, &ArrowControl::onReady);
  st->addEventListener(NavEvents::NavEvent_MOVE_ON_X, this, &ArrowControl::onMoveX);
  st->addEventListener(NavEvents::NavEvent_MOVE_ON_Y, this, &ArrowControl::onMoveY);
  arrowL = arrow("arrowL", 0, 0.5);
  arrowR = arrow("arrowR", 1, 0.5);
  arrowU = arrow("arrowU", 0.5, 0);
  arrowD = arrow("arrowD", 0.5, 1);
  for (const auto& a : {arrowL, arrowR, arrowU, arrowD}) addChild(a);
  layout();
  onNavChanged();
}

void ArrowControl::layout() {
  if (!arrowL) return;
  // One rule places the arrows and tells the pages where they will stand; each picture's pivot
  // (set when it was made) lies at the same fraction of its place.
  const struct {
    vesto::Image* img;
    Arrow which;
    double fx, fy;
  } each[] = {{arrowL.get(), Arrow::Left, 0, 0.5},
              {arrowR.get(), Arrow::Right, 1, 0.5},
              {arrowU.get(), Arrow::Up, 0.5, 0},
              {arrowD.get(), Arrow::Down, 0.5, 1}};
  for (const auto& a : each) {
    const QRectF place = placeOf(a.which);
    a.img->setWidth(place.width());
    a.img->setHeight(place.height());
    a.img->setPosition(place.left() + a.fx * place.width(), place.top() + a.fy * place.height());
  }
}

// maxX and maxY are counts, so the last index is one less: with four columns the right arrow shows
// on columns 0 to 2. maxY starts at 0, which hides the down arrow until a column event arrives.
void ArrowControl::onNavChanged() {
  if (!arrowL) return;
  arrowL->setVisible(currentX > 0);
  arrowR->setVisible(currentX < maxX - 1);
  arrowU->setVisible(currentY > 0);
  arrowD->setVisible(currentY < maxY - 1);
}

void ArrowControl::onReady(NavEvents&) { onNavChanged(); }

void ArrowControl::onMoveX(NavEvents& e) {
  // The row count belongs to the column and comes with this event alone; onMoveY leaves it
  // untouched.
  maxY = e.currentMaxY;
  currentX = e.currentPageX;
  onNavChanged();
}

void ArrowControl::onMoveY(NavEvents& e) {
  currentY = e.currentPageY;
  onNavChanged();
}

// Call this while the arrows are still on the stage; without one, only the sizer's listener is
// dropped.
void ArrowControl::removeEvents() {
  SizeUI_Vesto::getInstance().removeEventListener(SizeUIBase::DONE_RESIZE, this, &ArrowControl::layout);
  if (vesto::Stage* st = stage()) {
    st->removeEventListener(NavEvents::NavEvent_READY, this, &ArrowControl::onReady);
    st->removeEventListener(NavEvents::NavEvent_MOVE_ON_X, this, &ArrowControl::onMoveX);
    st->removeEventListener(NavEvents::NavEvent_MOVE_ON_Y, this, &ArrowControl::onMoveY);
  }
}
