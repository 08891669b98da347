/*
 * Measures a stage and lays objects out against the result. define subscribes to the stage's
 * resizes; each one runs UpdateSize, which stores the extents through xMax and yMax of the
 * subclass and then tells the listeners. The layout methods read the extents as they are at the
 * call, so objects must be laid out again after each DONE_RESIZE.
 */
#include "ui/SizeUIBase.h"

#include <algorithm>
#include <cmath>

#include "vesto/Stage.h"

void SizeUIBase::define(const std::shared_ptr<vesto::Stage>& stage) {
  // Without this, a replaced stage would go on triggering updates.
  if (auto old = stage_.lock()) old->removeEventListenersOf(this);
  stage_ = stage;
  if (stage) {
    stage->addEventListener(vesto::ResizeEvent::RESIZE, this, "UpdateSize",
                            [this](core::Event& e) { UpdateSize(&e); });
  }
  UpdateSize();
}

void SizeUIBase::UpdateSize(core::Event*) {
  if (auto s = stage_.lock()) {
    xMax() = s->stageWidth();
    yMax() = s->stageHeight();
  }
  // Keeps the service alive if a listener drops its last other reference during the dispatch.
  auto hold = weak_from_this().lock();
  dispatchEventWith(DONE_RESIZE, false);
}

// Offsets are added, so a margin from the right or bottom edge is negative: "UR" with extent 800
// and dx -20 gives x 780.
void SizeUIBase::getPosition(const QString& code, vesto::DisplayObject* obj, double dx, double dy) const {
  if (!obj) return;
  const double X = xMax(), Y = yMax();
  if (code == "UL") obj->setPosition(dx, dy);
  else if (code == "UR") obj->setPosition(X + dx, dy);
  else if (code == "DL") obj->setPosition(dx, Y + dy);
  else if (code == "DR") obj->setPosition(X + dx, Y + dy);
  else if (code == "center") obj->setPosition(X * 0.5 + dx, Y * 0.5 + dy);
  else if (code == "Ucenter") obj->setPosition(X * 0.5 + dx, dy);
  else if (code == "Dcenter") obj->setPosition(X * 0.5 + dx, Y + dy);
  else if (extended_ && code == "Lcenter") obj->setPosition(dx, Y * 0.5 + dy);
  else if (extended_ && code == "Rcenter") obj->setPosition(X + dx, Y * 0.5 + dy);
}

// After a stretch to a box, the smaller scale keeps the object inside it: scales 2 and 4 both
// become 2.
void SizeUIBase::smallerScaleToBoth(vesto::DisplayObject* obj) {
  const double s = std::min(obj->scaleX(), obj->scaleY());
  obj->setScaleX(s);
  obj->setScaleY(s);
}

void SizeUIBase::getSizeAbs(vesto::DisplayObject* obj, double a, double b, const QString& mode) const {
  if (!obj) return;
  const double X = xMax(), Y = yMax();
  if (mode == "both") {
    obj->setWidth(X - a);
    obj->setHeight(Y - b);
  } else if (mode == "width") {
    obj->setWidth(X - a);
  } else if (mode == "height") {
    obj->setHeight(Y - b);
  } else if (mode == "ratio") {
    obj->setWidth(X - a);
    obj->setHeight(Y - b);
    smallerScaleToBoth(obj);
  } else if (mode == "keepRatio") {
    const double w = obj->width(), h = obj->height();
    // Guards the divisions below; the negated form also stops NaN.
    if (!(w > 0) || !(h > 0)) return;
    // Here a and b are fractions, and the shorter side sets the width: extents 400 by 800 with a
    // 0.5 give width 200, and a ratio of 2 gives height 100.
    const double r = w / h;
    const double target = X < Y ? X * a : Y * b;
    obj->setWidth(target);
    obj->setHeight(target / r);
  } else if (extended_ && mode == "specialRatio") {
    // One axis stays at scale 1, so taking the smaller scale can shrink the object but never
    // enlarge it past its natural size.
    obj->setScaleX(1);
    obj->setScaleY(1);
    if (X < Y)
      obj->setHeight(Y - b);
    else
      obj->setWidth(X - a);
    smallerScaleToBoth(obj);
  } else if (extended_ && mode == "ratioBy3") {
    obj->setWidth(3 * X);
    obj->setHeight(3 * Y);
    smallerScaleToBoth(obj);
  }
}

void SizeUIBase::getSizeScale(vesto::DisplayObject* obj, double fx, double fy) const {
  if (!obj) return;
  obj->setWidth(xMax() * fx);
  obj->setHeight(yMax() * fy);
}
