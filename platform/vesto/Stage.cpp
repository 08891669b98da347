/*
 * Turns the host's touches, size changes and clock ticks into events on the display tree.
 * processTouch follows one touch at a time: Began picks the target by hitTest, later phases go to
 * that target wherever the point moves, and Ended frees the slot. Raw observers are called
 * afterwards, whether or not the point is the followed one.
 */
#include "vesto/Stage.h"

#include <algorithm>

namespace vesto {

Stage::Stage(double width, double height, unsigned color) : width_(width), height_(height), color_(color) {}

void Stage::setStageSize(double w, double h) {
  if (w == width_ && h == height_) return;
  width_ = w;
  height_ = h;
  markChanged();
}

void Stage::resize(double w, double h) {
  setStageSize(w, h);
  // A resize asks the host for a new picture even at an unchanged size.
  markChanged();
  ResizeEvent e(w, h);
  dispatchEvent(e);
}

DisplayObject* Stage::hitTest(QPointF p) {
  if (!visible() || !touchable()) return nullptr;
  // Children come first. The stage takes the rest of its area without the right and bottom edges:
  // at width 400, x = 399.9 hits and 400 does not.
  if (DisplayObject* hit = DisplayObjectContainer::hitTest(p)) return hit;
  if (p.x() >= 0 && p.y() >= 0 && p.x() < width_ && p.y() < height_) return this;
  return nullptr;
}

QRectF Stage::boundsWith(const QTransform& m) const { return m.mapRect(QRectF(0, 0, width_, height_)); }

void Stage::processTouch(const RawTouch& raw) {
  // Keeps a stage held by a shared_ptr alive to the end, even if a handler drops the last other
  // reference.
  auto hold = weak_from_this().lock();
  std::shared_ptr<core::EventDispatcher> target;
  if (raw.phase == TouchPhase::Began && !active_) {
    if (DisplayObject* hit = hitTest(raw.global)) {
      active_ = true;
      activeId_ = raw.id;
      touch_ = Touch{raw.id, TouchPhase::Began, raw.global, raw.global, raw.timestamp, hit};
      touchTarget_ = hit->weak_from_this();
      target = touchTarget_.lock();
      if (!target) touch_.target = nullptr;  // an object not held by a shared_ptr cannot be tracked
    }
  } else if (active_ && raw.id == activeId_ && raw.phase != TouchPhase::Began) {
    touch_.previousGlobal = touch_.global;
    touch_.global = raw.global;
    touch_.phase = raw.phase;
    touch_.timestamp = raw.timestamp;
    target = touchTarget_.lock();
    if (!target) touch_.target = nullptr;  // the target is gone: nothing to tell
    if (raw.phase == TouchPhase::Ended) {
      // Done before the handlers run, so that one of them may start the next touch.
      active_ = false;
      activeId_ = -1;
      touchTarget_.reset();
    }
  }
  if (target) {
    TouchEvent e({touch_});
    target->dispatchEvent(e);
  }
  rawObservers_.erase(
      std::remove_if(rawObservers_.begin(), rawObservers_.end(), [](const auto& o) { return o.token.expired(); }),
      rawObservers_.end());
  // A callback may add or remove observers, which would break a loop over the member. The token is
  // locked again before each call because an earlier callback may have destroyed that owner.
  const auto observers = rawObservers_;
  for (const auto& o : observers) {
    auto live = o.token.lock();
    if (live) o.fn(raw);
  }
}

const Touch* Stage::currentTouch() const {
  if (!active_) return nullptr;
  // touch_ holds a plain pointer, so it is cleared once the target has gone.
  if (touchTarget_.expired()) touch_.target = nullptr;
  return &touch_;
}

void Stage::addRawTouchObserver(const core::Lifetime* owner, std::function<void(const RawTouch&)> fn) {
  rawObservers_.push_back({owner, owner->lifeToken(), std::move(fn)});
}

void Stage::removeRawTouchObserver(const core::Lifetime* owner) {
  rawObservers_.erase(
      std::remove_if(rawObservers_.begin(), rawObservers_.end(), [owner](const auto& o) { return o.owner == owner; }),
      rawObservers_.end());
}

void Stage::advanceTime(double passedSeconds) {
  EnterFrameEvent e(passedSeconds);
  broadcastEvent(e);
}

}  // namespace vesto
