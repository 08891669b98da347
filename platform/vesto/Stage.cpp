#include "vesto/Stage.h"

#include <algorithm>

namespace vesto {

Stage::Stage(double width, double height, unsigned color) : width_(width), height_(height), color_(color) {}

void Stage::setStageSize(double w, double h) {
  width_ = w;
  height_ = h;
}

void Stage::resize(double w, double h) {
  setStageSize(w, h);
  ResizeEvent e(w, h);
  dispatchEvent(e);
}

DisplayObject* Stage::hitTest(QPointF p) {
  if (!visible() || !touchable()) return nullptr;
  if (DisplayObject* hit = DisplayObjectContainer::hitTest(p)) return hit;
  if (p.x() >= 0 && p.y() >= 0 && p.x() < width_ && p.y() < height_) return this;
  return nullptr;
}

QRectF Stage::boundsWith(const QTransform& m) const { return m.mapRect(QRectF(0, 0, width_, height_)); }

void Stage::processTouch(const RawTouch& raw) {
  auto hold = weak_from_this().lock();
  bool deliver = false;
  if (raw.phase == TouchPhase::Began && !active_) {
    DisplayObject* hit = hitTest(raw.global);
    if (hit) {
      active_ = true;
      activeId_ = raw.id;
      touch_ = Touch{raw.id, TouchPhase::Began, raw.global, raw.global, raw.timestamp, hit};
      touchTarget_ = hit->weak_from_this();
      deliver = true;
    }
  } else if (active_ && raw.id == activeId_ && raw.phase != TouchPhase::Began) {
    touch_.previousGlobal = touch_.global;
    touch_.global = raw.global;
    touch_.phase = raw.phase;
    touch_.timestamp = raw.timestamp;
    deliver = true;
  }
  if (deliver) {
    const Touch t = touch_;
    if (raw.phase == TouchPhase::Ended) {
      active_ = false;
      activeId_ = -1;
    }
    if (auto target = touchTarget_.lock()) {
      TouchEvent e({t});
      target->dispatchEvent(e);
    }
    if (raw.phase == TouchPhase::Ended) touchTarget_.reset();
  }
  rawObservers_.erase(std::remove_if(rawObservers_.begin(), rawObservers_.end(),
                                     [](const auto& o) { return o.token.expired(); }),
                      rawObservers_.end());
  const auto observers = rawObservers_;
  for (const auto& o : observers) {
    auto live = o.token.lock();
    if (live) o.fn(raw);
  }
}

void Stage::addRawTouchObserver(const core::Lifetime* owner, std::function<void(const RawTouch&)> fn) {
  rawObservers_.push_back({owner, owner->lifeToken(), std::move(fn)});
}

void Stage::removeRawTouchObserver(const core::Lifetime* owner) {
  rawObservers_.erase(std::remove_if(rawObservers_.begin(), rawObservers_.end(),
                                     [owner](const auto& o) { return o.owner == owner; }),
                      rawObservers_.end());
}

void Stage::advanceTime(double passedSeconds) {
  EnterFrameEvent e(passedSeconds);
  broadcastEvent(e);
}

}  // namespace vesto
