/*
 * Keeps the geometry, opacity and tree links of a drawable node and converts points and bounds
 * between nodes. Setters normalise their input and store it through assign, and conversions
 * multiply the local matrices along the parent chain. Changes are counted at the root of the tree,
 * reached by following parent_. Size is not stored: it is measured from localRect, and setting it
 * changes the scale.
 */
#include "vesto/DisplayObject.h"

#include <cmath>

#include "vesto/DisplayObjectContainer.h"
#include "vesto/RenderCache.h"
#include "vesto/RenderContext.h"
#include "vesto/Stage.h"

namespace vesto {

DisplayObject::DisplayObject() = default;
DisplayObject::~DisplayObject() = default;

void DisplayObject::markChanged() {
  DisplayObject* o = this;
  while (o->parent_) o = o->parent_;
  ++o->treeChanges_;
}

void DisplayObject::setRotation(double radians) {
  if (!std::isfinite(radians)) radians = 0;
  // fmod leaves a value between -2 pi and 2 pi, so one correction is enough: 3 pi / 2 becomes -pi
  // / 2.
  radians = std::fmod(radians, 2 * M_PI);
  if (radians < -M_PI) radians += 2 * M_PI;
  if (radians > M_PI) radians -= 2 * M_PI;
  assign(rotation_, radians);
}

void DisplayObject::setAlpha(double v) {
  // NaN would pass both comparisons below and be stored.
  if (std::isnan(v)) v = 0;
  assign(alpha_, v < 0 ? 0 : (v > 1 ? 1 : v));
}

QTransform DisplayObject::transformationMatrix() const {
  // Written out rather than composed from translate/rotate/scale: it runs for every object of
  // every frame. Scale first, then rotation, then the move; the pivot is taken off beforehand.
  double m11 = scaleX_, m12 = 0, m21 = 0, m22 = scaleY_;
  if (rotation_ != 0) {
    const double c = std::cos(rotation_), s = std::sin(rotation_);
    m11 = scaleX_ * c;
    m12 = scaleX_ * s;
    m21 = -scaleY_ * s;
    m22 = scaleY_ * c;
  }
  // The offset places the pivot at x_, y_. With x_ 100, pivotX_ 10 and scale 2, dx is 80, and
  // local x 10 lands on 100.
  const double dx = x_ - (pivotX_ * m11 + pivotY_ * m21);
  const double dy = y_ - (pivotX_ * m12 + pivotY_ * m22);
  return QTransform(m11, m12, m21, m22, dx, dy);
}

QTransform DisplayObject::transformTo(const DisplayObject* targetSpace) const {
  if (targetSpace == this) return {};
  QTransform toBase;
  for (const DisplayObject* o = this; o != nullptr; o = o->parent_) {
    if (o == targetSpace) return toBase;
    // Qt applies the left factor first, so each parent's matrix goes on the right.
    toBase = toBase * o->transformationMatrix();
  }
  // A null target means the space outside the root, with the root's own matrix included.
  if (targetSpace == nullptr) return toBase;
  QTransform targetToBase;
  for (const DisplayObject* o = targetSpace; o != nullptr; o = o->parent_)
    targetToBase = targetToBase * o->transformationMatrix();
  bool invertible = false;
  const QTransform inv = targetToBase.inverted(&invertible);
  return invertible ? toBase * inv : toBase;
}

QRectF DisplayObject::boundsWith(const QTransform& m) const { return m.mapRect(localRect()); }

QRectF DisplayObject::getBounds(const DisplayObject* targetSpace) const { return boundsWith(transformTo(targetSpace)); }

// This is the upright box in the parent's space: a 100 by 50 object turned a quarter reports a
// width of 50.
double DisplayObject::width() const { return boundsWith(transformationMatrix()).width(); }
double DisplayObject::height() const { return boundsWith(transformationMatrix()).height(); }

void DisplayObject::setWidth(double w) {
  if (!std::isfinite(w)) return;
  // An object scaled to zero is measured at scale 1; one without content keeps its scale.
  const double old = scaleX_;
  if (scaleX_ == 0) scaleX_ = 1;
  // At scale 0.5 a width of 50 gives 100 unscaled, so asking for 200 sets the scale to 2.
  const double unscaled = width() / std::abs(scaleX_);
  const double next = unscaled > 0 ? w / unscaled * (scaleX_ < 0 ? -1 : 1)  // a mirrored object stays mirrored
                                   : old;
  // The trial scale of 1 is undone first, so assign starts from the real old value.
  scaleX_ = old;
  assign(scaleX_, next);
}

void DisplayObject::setHeight(double h) {
  if (!std::isfinite(h)) return;
  const double old = scaleY_;
  if (scaleY_ == 0) scaleY_ = 1;
  const double unscaled = height() / std::abs(scaleY_);
  const double next = unscaled > 0 ? h / unscaled * (scaleY_ < 0 ? -1 : 1) : old;
  scaleY_ = old;
  assign(scaleY_, next);
}

QPointF DisplayObject::localToGlobal(QPointF local) const { return transformTo(nullptr).map(local); }

QPointF DisplayObject::globalToLocal(QPointF global) const {
  bool ok = false;
  const QTransform inv = transformTo(nullptr).inverted(&ok);
  // Without an inverse, as at scale zero, the point comes back unchanged.
  return ok ? inv.map(global) : global;
}

DisplayObject* DisplayObject::base() {
  DisplayObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

Stage* DisplayObject::stage() const {
  const DisplayObject* o = this;
  while (o->parent_) o = o->parent_;
  return dynamic_cast<Stage*>(const_cast<DisplayObject*>(o));
}

void DisplayObject::removeFromParent(bool dispose) {
  if (parent_) {
    parent_->removeChild(this, dispose);
  } else if (dispose) {
    this->dispose();
  }
}

void DisplayObject::dispose() {
  // Counted at the root; parent_ stays set here, and detaching is left to removeFromParent.
  markChanged();
  disposed_ = true;
  filter_.reset();
  renderCache_.reset();
  removeEventListeners();
  endLifetime();
}

DisplayObject* DisplayObject::hitTest(QPointF localPoint) {
  if (!visible_ || !touchable_) return nullptr;
  // Right and bottom edges are excluded, so objects side by side don't both claim their shared
  // edge, and an empty rectangle is never hit.
  const QRectF r = localRect();
  if (localPoint.x() >= r.left() && localPoint.x() < r.right() && localPoint.y() >= r.top() &&
      localPoint.y() < r.bottom())
    return this;
  return nullptr;
}

void DisplayObject::render(RenderContext&) {}

core::EventDispatcher* DisplayObject::bubbleParent() const { return parent_; }

}  // namespace vesto
