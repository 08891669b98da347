#include "vesto/DisplayObjectContainer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "vesto/Filter.h"
#include "vesto/Quad.h"
#include "vesto/RenderCache.h"
#include "vesto/RenderContext.h"
#include "vesto/Stage.h"

namespace vesto {

namespace {
// A listener found in a subtree, held for the dispatch. Only a root that no shared_ptr owns
// (a stage on the stack) has no hold; it outlives the call anyway.
struct Listening {
  DisplayObject* object;
  std::shared_ptr<core::EventDispatcher> hold;
};

void collectSubtree(DisplayObject* d, const std::string& type, std::vector<Listening>& out) {
  if (d->hasEventListener(type)) out.push_back({d, d->weak_from_this().lock()});
  if (auto* c = dynamic_cast<DisplayObjectContainer*>(d))
    for (const auto& ch : c->children()) collectSubtree(ch.get(), type, out);
}

// ADDED_TO_STAGE / REMOVED_FROM_STAGE to every listener of the subtree. Listeners are collected
// first (a handler may change the tree); one that a handler took off the stage meanwhile is
// skipped, so nothing hears of a stage it is no longer on (or hears it twice).
void broadcastTo(DisplayObject* o, const std::string& type) {
  std::vector<Listening> targets;
  collectSubtree(o, type, targets);
  for (auto& t : targets) {
    if (!t.object->stage()) continue;
    core::Event e(type, false);
    t.object->dispatchEvent(e);
  }
}

// FNV-1a over the values that decide how a subtree looks.
struct Hasher {
  std::uint64_t h = 1469598103934665603ull;
  void bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) {
      h ^= b[i];
      h *= 1099511628211ull;
    }
  }
  template <class T>
  void add(const T& v) {
    bytes(&v, sizeof v);
  }
};

// The looks of o's content and of everything below it (o's own place, alpha and blend mode are
// applied when its picture is drawn, so they are left out). Flags blend modes inside the
// subtree: those mix with what lies under the object and cannot be drawn into a picture.
void hashContent(const DisplayObject& o, Hasher& h, bool& innerBlend) {
  const DisplayObject* self = &o;
  h.add(self);
  h.add(o.revision());
  const Filter* f = o.filter().get();
  h.add(f);
  if (f) h.add(f->revision());
  const auto* c = dynamic_cast<const DisplayObjectContainer*>(&o);
  if (!c) return;
  const auto& clip = c->clipRect();
  h.add(clip.has_value());
  if (clip) {
    h.add(clip->x());
    h.add(clip->y());
    h.add(clip->width());
    h.add(clip->height());
  }
  h.add(c->numChildren());
  for (const auto& ch : c->children()) {
    const double v[] = {ch->x(),      ch->y(),      ch->pivotX(),   ch->pivotY(),
                        ch->scaleX(), ch->scaleY(), ch->rotation(), ch->alpha()};
    h.bytes(v, sizeof v);
    h.add(ch->visible());
    h.add(ch->blendMode());
    if (ch->blendMode() != BlendMode::Normal && ch->visible()) innerBlend = true;
    hashContent(*ch, h, innerBlend);
  }
}

bool finiteRect(const QRectF& r) {
  return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

int whole(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// Largest picture a scaled or turned object is cached in; larger ones are drawn directly.
constexpr double kMaxCachePixels = 2048.0 * 2048.0;
// Steps of a pixel a cached picture is placed at: the raster engine's own fixed-point step, so
// a picture samples its source where a direct drawing would.
constexpr int kPhaseSteps = 65536;
// Pictures kept per object for the phases it comes back to, and the size above which only one is.
constexpr std::size_t kMaxPhases = 4;
constexpr double kManyPhasesPixels = 256.0 * 256.0;
}  // namespace

DisplayObjectContainer::~DisplayObjectContainer() {
  for (auto& c : children_) c->setParent(nullptr);
}

DisplayObjectPtr DisplayObjectContainer::addChild(DisplayObjectPtr child) {
  return addChildAt(std::move(child), numChildren());
}

DisplayObjectPtr DisplayObjectContainer::addChildAt(DisplayObjectPtr child, int index) {
  if (!child || child.get() == this) return nullptr;
  // An ancestor of this container would become its own descendant.
  for (const DisplayObject* o = parent(); o != nullptr; o = o->parent())
    if (o == child.get()) return nullptr;
  if (child->parent() == this) {
    setChildIndex(child.get(), std::min(index, numChildren() - 1));
    return child;
  }
  // A handler below may drop the last other reference to this container.
  const auto self = weak_from_this().lock();
  if (child->parent()) child->parent()->removeChild(child.get());
  // A REMOVED handler may have put it somewhere else again; it cannot be in two places.
  if (child->parent()) return nullptr;
  index = std::clamp(index, 0, numChildren());
  children_.insert(children_.begin() + index, child);
  child->setParent(this);
  markChanged();
  child->dispatchEventWith(ADDED, true);
  if (child->parent() == this && stage()) broadcastTo(child.get(), ADDED_TO_STAGE);
  return child;
}

DisplayObjectPtr DisplayObjectContainer::removeChild(const DisplayObject* child, bool dispose) {
  const int i = getChildIndex(child);
  if (i < 0) return nullptr;
  return removeChildAt(i, dispose);
}

DisplayObjectPtr DisplayObjectContainer::removeChildAt(int index, bool dispose) {
  if (index < 0 || index >= numChildren()) return nullptr;
  // A handler below may drop the last other reference to this container.
  const auto self = weak_from_this().lock();
  DisplayObjectPtr child = children_[index];
  child->dispatchEventWith(REMOVED, true);
  if (child->parent() == this && stage()) broadcastTo(child.get(), REMOVED_FROM_STAGE);
  // Handlers may have moved it already.
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it != children_.end()) {
    markChanged();
    children_.erase(it);
    child->setParent(nullptr);
  }
  if (dispose) child->dispose();
  return child;
}

void DisplayObjectContainer::removeChildren(bool dispose) {
  // Over a snapshot, so a handler that adds children back cannot keep this going forever.
  const auto snapshot = children_;
  for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
    if ((*it)->parent() == this)
      removeChild(it->get(), dispose);
    else if (dispose)
      (*it)->dispose();
  }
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
  markChanged();
}

void DisplayObjectContainer::setClipRect(std::optional<QRectF> r) {
  // Exact comparison: QRectF's own is fuzzy.
  const auto same = [](const QRectF& a, const QRectF& b) {
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
  };
  if (r.has_value() == clipRect_.has_value() && (!r || same(*r, *clipRect_))) return;
  clipRect_ = r;
  markChanged();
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
  // What the clip cuts off does not count.
  if (clipRect_) {
    const QRectF clip = m.mapRect(*clipRect_);
    const QRectF cut = r & clip;
    r = cut.isValid() ? cut : QRectF(clip.topLeft(), QSizeF(0, 0));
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
  if (!clipRect_) {
    renderChildren(ctx);
    return;
  }
  QPainter* p = ctx.painter;
  const QRectF oldArea = ctx.visibleArea;
  const bool oldClipped = ctx.clipped, oldComplex = ctx.complexClip;
  const QTransform t = ctx.transform;
  if (t.type() <= QTransform::TxScale && !ctx.complexClip) {
    // An axis-aligned clip is a whole-pixel rectangle on the target: the raster engine's cheap
    // rectangle clip, no painter save/restore.
    const QRectF d = t.mapRect(*clipRect_);
    if (!finiteRect(d)) return;
    QRect pixels(QPoint(whole(d.left()), whole(d.top())), QPoint(whole(d.right()) - 1, whole(d.bottom()) - 1));
    if (!oldArea.isNull()) pixels &= oldArea.toAlignedRect();
    if (pixels.isEmpty()) return;
    ctx.applyIdentity();
    p->setClipRect(pixels, Qt::ReplaceClip);
    ctx.visibleArea = QRectF(pixels);
    ctx.clipped = true;
    renderChildren(ctx);
    ctx.applyIdentity();
    if (oldClipped)
      p->setClipRect(oldArea.toAlignedRect(), Qt::ReplaceClip);
    else
      p->setClipping(false);
  } else {
    p->save();
    ctx.applyTransform(t);
    p->setClipRect(*clipRect_, Qt::IntersectClip);
    ctx.visibleArea = oldArea.isNull() ? t.mapRect(*clipRect_) : oldArea & t.mapRect(*clipRect_);
    ctx.complexClip = true;
    renderChildren(ctx);
    p->restore();
    ctx.forgetPainterState();
  }
  ctx.transform = t;
  ctx.visibleArea = oldArea;
  ctx.clipped = oldClipped;
  ctx.complexClip = oldComplex;
}

void DisplayObjectContainer::renderChildren(RenderContext& ctx) {
  for (const auto& child : children_) renderObject(*child, ctx);
}

void DisplayObjectContainer::renderObject(DisplayObject& object, RenderContext& ctx) {
  DisplayObject* c = &object;
  if (!c->visible() || c->alpha() <= 0 || c->scaleX() == 0 || c->scaleY() == 0) return;
  const QTransform parentTransform = ctx.transform;
  const double parentAlpha = ctx.alpha;
  const BlendMode parentBlend = ctx.blendMode;
  const bool parentMovesOnly = parentTransform.type() <= QTransform::TxTranslate;
  if (parentMovesOnly && c->scaleX() == 1 && c->scaleY() == 1 && c->rotation() == 0)
    // Most objects only move: their transform is a sum, with no matrix product to take.
    ctx.transform = QTransform::fromTranslate(parentTransform.dx() + c->x() - c->pivotX(),
                                              parentTransform.dy() + c->y() - c->pivotY());
  else
    ctx.transform = c->transformationMatrix() * parentTransform;
  ctx.alpha = parentAlpha * c->alpha();
  ctx.blendMode = c->blendMode() == BlendMode::Normal ? parentBlend : c->blendMode();
  // Scaled and turned objects are drawn through a picture of their own: a plain blit of it
  // costs a fraction of a smoothed transformed draw.
  // A rectangle that is only scaled fills exactly as it is (a stretched veil or band): a
  // picture of it would cost a screen-sized image and gain nothing.
  const bool transformed = ctx.transform.type() >= QTransform::TxScale &&
                           !(ctx.transform.type() == QTransform::TxScale && dynamic_cast<const Quad*>(c));
  bool drawn = false;
  if (c->filter() || (transformed && ctx.caching && ctx.blendMode != BlendMode::None)) {
    drawn = drawCached(*c, ctx);
  } else if (c->renderCache_) {
    c->renderCache_.reset();
  }
  if (!drawn) c->render(ctx);
  ctx.transform = parentTransform;
  ctx.alpha = parentAlpha;
  ctx.blendMode = parentBlend;
}

bool DisplayObjectContainer::drawCached(DisplayObject& c, RenderContext& ctx) {
  const QTransform& t = ctx.transform;
  Filter* filter = c.filter().get();
  const bool group = dynamic_cast<DisplayObjectContainer*>(&c) != nullptr;
  // Children mix with what lies below them one by one: a group with a blend mode of its own
  // cannot be flattened into one picture first.
  if (group && !filter && ctx.blendMode != BlendMode::Normal) return false;
  // A group's alpha goes into its picture, child by child as when drawn directly; a single
  // object's (and a filtered picture's) is applied when the picture is drawn.
  const bool bakeAlpha = group && !filter;

  // The picture is drawn at the object's turn and scale; its place is applied when it is
  // blitted at whole pixels, so moving the object keeps the picture.
  const QTransform linear(t.m11(), t.m12(), t.m21(), t.m22(), 0, 0);
  const QRectF bounds = c.boundsWith(linear);
  if (!finiteRect(bounds) || !std::isfinite(t.dx()) || !std::isfinite(t.dy())) return true;
  if (bounds.isEmpty()) return true;

  RenderCacheKey key;
  key.m11 = t.m11();
  key.m12 = t.m12();
  key.m21 = t.m21();
  key.m22 = t.m22();
  key.alpha = bakeAlpha ? ctx.alpha : 1;
  bool innerBlend = false;
  Hasher h;
  hashContent(c, h, innerBlend);
  key.content = h.h;
  key.filterRevision = filter ? filter->revision() : 0;
  if (!filter && innerBlend) return false;

  // The picture is drawn at the fraction of a pixel the object's place falls on and blitted
  // at whole pixels: it lands exactly where the object itself would be drawn.
  const double fx = std::floor(t.dx()), fy = std::floor(t.dy());
  RenderPhase phase{static_cast<int>(std::lround((t.dx() - fx) * kPhaseSteps)),
                    static_cast<int>(std::lround((t.dy() - fy) * kPhaseSteps))};
  int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  if (phase.x == kPhaseSteps) {
    phase.x = 0;
    ++ix;
  }
  if (phase.y == kPhaseSteps) {
    phase.y = 0;
    ++iy;
  }
  // The picture covers the bounds at that phase, with a pixel of margin that keeps antialiased
  // edges inside; origin is its top left from the object's whole-pixel place.
  const double px = phase.x / double(kPhaseSteps), py = phase.y / double(kPhaseSteps);
  QRect area(QPoint(static_cast<int>(std::floor(bounds.left() + px)) - 1,
                    static_cast<int>(std::floor(bounds.top() + py)) - 1),
             QPoint(static_cast<int>(std::ceil(bounds.right() + px)), static_cast<int>(std::ceil(bounds.bottom() + py))));
  QPoint place(ix, iy);
  if (static_cast<double>(area.width()) * area.height() > kMaxCachePixels) {
    if (!filter) return false;
    // A filtered object too large for one picture is drawn for its visible part only.
    const QRectF device = t.mapRect(c.boundsWith(QTransform()));
    const QRectF limit = ctx.visibleArea.isNull() ? device : ctx.visibleArea;
    const QRect crop = (device & limit).toAlignedRect();
    if (crop.isEmpty()) return true;
    key.cropped = true;
    key.crop = crop;
    key.dx = t.dx();
    key.dy = t.dy();
    area = crop;
    place = QPoint(0, 0);
    phase = RenderPhase{};
  }

  auto& cache = c.renderCache_;
  if (!ctx.visibleArea.isNull() && !ctx.visibleArea.intersects(QRectF(area.translated(place)))) {
    // Off the target (a page scrolled away): its memory goes, the key stays for its return.
    if (cache) cache->pictures.clear();
    return true;
  }
  if (!cache) cache = std::make_unique<RenderCache>();
  const bool sameLook = cache->seen && cache->key == key;
  if (!sameLook) {
    cache->key = key;
    cache->seen = true;
    cache->pictures.clear();
    cache->recent.clear();
  }
  // Large pictures are kept for one phase only, so a large object pays for a picture only
  // once it holds still.
  const std::size_t keep = static_cast<double>(area.width()) * area.height() > kManyPhasesPixels ? 1 : kMaxPhases;
  auto& pictures = cache->pictures;
  const RenderCache::Picture* use = nullptr;
  for (const auto& pic : pictures)
    if (pic.phase == phase) use = &pic;
  if (!use) {
    // An object that changed since the last frame (a spin, a tween) is drawn directly until it
    // holds still, and a phase gets a picture only when it comes back: a picture rebuilt every
    // frame costs more than it saves.
    auto& recent = cache->recent;
    const bool cameBack = std::find(recent.begin(), recent.end(), phase) != recent.end();
    if (!(sameLook && cameBack) && (!filter || !pictures.empty())) {
      std::erase(recent, phase);
      recent.push_back(phase);
      if (recent.size() > keep) recent.erase(recent.begin());
      if (!filter) return false;
      // A filter cannot be drawn directly: while it moves, its newest picture is blitted at the
      // nearest whole pixel instead of filtering again every frame.
      use = &pictures.back();
      place += QPoint(static_cast<int>(std::lround(double(phase.x - use->phase.x) / kPhaseSteps)),
                      static_cast<int>(std::lround(double(phase.y - use->phase.y) / kPhaseSteps)));
    }
  }
  if (!use) {
    QImage picture(area.size(), QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) return false;
    picture.fill(0);
    {
      QPainter painter(&picture);
      RenderContext sub;
      sub.painter = &painter;
      sub.transform = key.cropped ? t * QTransform::fromTranslate(-area.left(), -area.top())
                                  : linear * QTransform::fromTranslate(px - area.left(), py - area.top());
      sub.alpha = key.alpha;
      sub.visibleArea = QRectF(QPointF(0, 0), area.size());
      sub.caching = false;
      c.render(sub);
      ctx.drawCount += sub.drawCount;
    }
    if (filter) filter->apply(picture);
    // The oldest picture makes room.
    if (pictures.size() >= keep) pictures.erase(pictures.begin());
    pictures.push_back({phase, area.topLeft(), std::move(picture)});
    use = &pictures.back();
  }
  const QTransform savedTransform = ctx.transform;
  const double savedAlpha = ctx.alpha;
  ctx.transform = QTransform();
  if (bakeAlpha) ctx.alpha = 1;
  ctx.drawImage(use->image, QPointF(place + use->origin), false);
  ctx.transform = savedTransform;
  ctx.alpha = savedAlpha;
  return true;
}

void DisplayObjectContainer::dispose() {
  markChanged();
  auto kids = std::move(children_);
  children_.clear();
  for (auto& c : kids) {
    c->setParent(nullptr);
    c->dispose();
  }
  DisplayObject::dispose();
}

void DisplayObjectContainer::broadcastEvent(core::Event& ev) {
  std::vector<Listening> targets;
  collectSubtree(this, ev.type(), targets);
  for (auto& t : targets) {
    if (!contains(t.object)) continue;
    auto copy = ev.clone();
    t.object->dispatchEvent(*copy);
  }
}

}  // namespace vesto
