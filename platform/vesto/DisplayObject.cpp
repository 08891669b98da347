#include "vesto/DisplayObject.h"

#include <cmath>

#include "vesto/DisplayObjectContainer.h"
#include "vesto/RenderContext.h"
#include "vesto/Stage.h"

namespace vesto {

DisplayObject::DisplayObject() = default;
DisplayObject::~DisplayObject() = default;

void DisplayObject::setRotation(double radians) {
  if (!std::isfinite(radians)) radians = 0;
  radians = std::fmod(radians, 2 * M_PI);
  if (radians < -M_PI) radians += 2 * M_PI;
  if (radians > M_PI) radians -= 2 * M_PI;
  rotation_ = radians;
}

void DisplayObject::setAlpha(double v) {
  if (std::isnan(v)) v = 0;
  alpha_ = v < 0 ? 0 : (v > 1 ? 1 : v);
}

QTransform DisplayObject::transformationMatrix() const {
  QTransform t;
  t.translate(x_, y_);
  if (rotation_ != 0) t.rotateRadians(rotation_);
  t.scale(scaleX_, scaleY_);
  t.translate(-pivotX_, -pivotY_);
  return t;
}

QTransform DisplayObject::transformTo(const DisplayObject* targetSpace) const {
  if (targetSpace == this) return {};
  QTransform toBase;
  for (const DisplayObject* o = this; o != nullptr; o = o->parent_) {
    if (o == targetSpace) return toBase;
    toBase = toBase * o->transformationMatrix();
  }
  if (targetSpace == nullptr) return toBase;
  QTransform targetToBase;
  for (const DisplayObject* o = targetSpace; o != nullptr; o = o->parent_)
    targetToBase = targetToBase * o->transformationMatrix();
  bool invertible = false;
  const QTransform inv = targetToBase.inverted(&invertible);
  return invertible ? toBase * inv : toBase;
}

QRectF DisplayObject::boundsWith(const QTransform& m) const { return m.mapRect(localRect()); }

QRectF DisplayObject::getBounds(const DisplayObject* targetSpace) const {
  return boundsWith(transformTo(targetSpace));
}

double DisplayObject::width() const { return boundsWith(transformationMatrix()).width(); }
double DisplayObject::height() const { return boundsWith(transformationMatrix()).height(); }

void DisplayObject::setWidth(double w) {
  if (scaleX_ == 0) scaleX_ = 1;
  const double actual = width();
  if (actual > 0 && std::isfinite(w)) scaleX_ = w / (actual / scaleX_);
}

void DisplayObject::setHeight(double h) {
  if (scaleY_ == 0) scaleY_ = 1;
  const double actual = height();
  if (actual > 0 && std::isfinite(h)) scaleY_ = h / (actual / scaleY_);
}

QPointF DisplayObject::localToGlobal(QPointF local) const { return transformTo(nullptr).map(local); }

QPointF DisplayObject::globalToLocal(QPointF global) const {
  bool ok = false;
  const QTransform inv = transformTo(nullptr).inverted(&ok);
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
  disposed_ = true;
  filter_.reset();
  removeEventListeners();
  endLifetime();
}

DisplayObject* DisplayObject::hitTest(QPointF localPoint) {
  if (!visible_ || !touchable_) return nullptr;
  const QRectF r = localRect();
  if (localPoint.x() >= r.left() && localPoint.x() < r.right() && localPoint.y() >= r.top() &&
      localPoint.y() < r.bottom())
    return this;
  return nullptr;
}

void DisplayObject::render(RenderContext&) {}

core::EventDispatcher* DisplayObject::bubbleParent() const { return parent_; }

}  // namespace vesto
