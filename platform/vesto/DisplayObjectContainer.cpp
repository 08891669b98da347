#include "vesto/DisplayObjectContainer.h"

#include <algorithm>

#include "vesto/RenderContext.h"
#include "vesto/Stage.h"

namespace vesto {

namespace {
void broadcastTo(DisplayObject* o, const std::string& type) {
  // Collect first: a handler may change the tree.
  std::vector<DisplayObjectPtr> targets;
  std::function<void(DisplayObject*)> walk = [&](DisplayObject* d) {
    if (d->hasEventListener(type)) targets.push_back(d->sharedSelf());
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(d))
      for (const auto& ch : c->children()) walk(ch.get());
  };
  walk(o);
  for (auto& t : targets) {
    core::Event e(type, false);
    t->dispatchEvent(e);
  }
}
}  // namespace

DisplayObjectContainer::~DisplayObjectContainer() {
  for (auto& c : children_) c->setParent(nullptr);
}

DisplayObjectPtr DisplayObjectContainer::addChild(DisplayObjectPtr child) {
  return addChildAt(std::move(child), numChildren());
}

DisplayObjectPtr DisplayObjectContainer::addChildAt(DisplayObjectPtr child, int index) {
  if (!child || child.get() == this) return child;
  if (child->parent() == this) {
    setChildIndex(child.get(), std::min(index, numChildren() - 1));
    return child;
  }
  if (child->parent()) child->parent()->removeChild(child.get());
  index = std::clamp(index, 0, numChildren());
  children_.insert(children_.begin() + index, child);
  child->setParent(this);
  child->dispatchEventWith(ADDED, true);
  if (stage()) broadcastTo(child.get(), ADDED_TO_STAGE);
  return child;
}

DisplayObjectPtr DisplayObjectContainer::removeChild(const DisplayObject* child, bool dispose) {
  const int i = getChildIndex(child);
  if (i < 0) return nullptr;
  return removeChildAt(i, dispose);
}

DisplayObjectPtr DisplayObjectContainer::removeChildAt(int index, bool dispose) {
  if (index < 0 || index >= numChildren()) return nullptr;
  DisplayObjectPtr child = children_[index];
  child->dispatchEventWith(REMOVED, true);
  if (stage()) broadcastTo(child.get(), REMOVED_FROM_STAGE);
  // Handlers may have moved it already.
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it != children_.end()) {
    children_.erase(it);
    child->setParent(nullptr);
  }
  if (dispose) child->dispose();
  return child;
}

void DisplayObjectContainer::removeChildren(bool dispose) {
  while (!children_.empty()) removeChildAt(numChildren() - 1, dispose);
}

DisplayObjectPtr DisplayObjectContainer::getChildAt(int index) const {
  if (index < 0) index += numChildren();
  if (index < 0 || index >= numChildren()) return nullptr;
  return children_[index];
}

DisplayObjectPtr DisplayObjectContainer::getChildByName(const QString& name) const {
  for (const auto& c : children_)
    if (c->name() == name) return c;
  return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
  for (int i = 0; i < numChildren(); ++i)
    if (children_[i].get() == child) return i;
  return -1;
}

void DisplayObjectContainer::setChildIndex(const DisplayObject* child, int index) {
  const int old = getChildIndex(child);
  if (old < 0) return;
  index = std::clamp(index, 0, numChildren() - 1);
  if (old == index) return;
  DisplayObjectPtr c = children_[old];
  children_.erase(children_.begin() + old);
  children_.insert(children_.begin() + index, c);
}

bool DisplayObjectContainer::contains(const DisplayObject* child) const {
  for (const DisplayObject* o = child; o != nullptr; o = o->parent())
    if (o == this) return true;
  return false;
}

QRectF DisplayObjectContainer::boundsWith(const QTransform& m) const {
  if (children_.empty()) return QRectF(m.map(QPointF(0, 0)), QSizeF(0, 0));
  QRectF r;
  bool first = true;
  for (const auto& c : children_) {
    const QRectF b = c->boundsWith(c->transformationMatrix() * m);
    if (first) {
      r = b;
      first = false;
    } else {
      r = r.united(b);
    }
  }
  return r;
}

DisplayObject* DisplayObjectContainer::hitTest(QPointF localPoint) {
  if (!visible() || !touchable()) return nullptr;
  if (clipRect_ && !clipRect_->contains(localPoint)) return nullptr;
  for (int i = numChildren() - 1; i >= 0; --i) {
    DisplayObject* c = children_[i].get();
    if (!c->visible() || !c->touchable()) continue;
    bool ok = false;
    const QTransform inv = c->transformationMatrix().inverted(&ok);
    if (!ok) continue;
    if (DisplayObject* hit = c->hitTest(inv.map(localPoint))) return hit;
  }
  return nullptr;
}

void DisplayObjectContainer::render(RenderContext& ctx) {
  QPainter* p = ctx.painter;
  const bool clip = clipRect_.has_value();
  if (clip) {
    p->save();
    p->setTransform(ctx.transform);
    p->setClipRect(*clipRect_, Qt::IntersectClip);
  }
  const QTransform parentTransform = ctx.transform;
  const double parentAlpha = ctx.alpha;
  const BlendMode parentBlend = ctx.blendMode;
  for (const auto& c : children_) {
    if (!c->visible() || c->alpha() <= 0 || c->scaleX() == 0 || c->scaleY() == 0) continue;
    ctx.transform = c->transformationMatrix() * parentTransform;
    ctx.alpha = parentAlpha * c->alpha();
    ctx.blendMode = c->blendMode() == BlendMode::Normal ? parentBlend : c->blendMode();
    c->render(ctx);
  }
  ctx.transform = parentTransform;
  ctx.alpha = parentAlpha;
  ctx.blendMode = parentBlend;
  if (clip) p->restore();
}

void DisplayObjectContainer::dispose() {
  auto kids = std::move(children_);
  children_.clear();
  for (auto& c : kids) {
    c->setParent(nullptr);
    c->dispose();
  }
  DisplayObject::dispose();
}

void DisplayObjectContainer::collectListeners(const std::string& type, std::vector<DisplayObjectPtr>& out) {
  if (hasEventListener(type)) out.push_back(sharedSelf());
  for (const auto& c : children_) {
    if (auto* cc = dynamic_cast<DisplayObjectContainer*>(c.get()))
      cc->collectListeners(type, out);
    else if (c->hasEventListener(type))
      out.push_back(c);
  }
}

void DisplayObjectContainer::broadcastEvent(core::Event& ev) {
  std::vector<DisplayObjectPtr> targets;
  collectListeners(ev.type(), targets);
  for (auto& t : targets) {
    auto copy = ev.clone();
    t->dispatchEvent(*copy);
  }
}

}  // namespace vesto
