/*
 * Turns finger moves into steps of offset, rotation and scale. points_ keeps the last position of
 * up to two fingers; each move is measured against it, claims the touches and goes out as one
 * event.
 */
#include "gestures/TransformGesture.h"

#include <cmath>

namespace gestures {

std::shared_ptr<TransformGesture> TransformGesture::create(vesto::DisplayObject* target, const core::Lifetime* owner) {
  std::shared_ptr<TransformGesture> g(new TransformGesture(target, owner));
  track(g);
  return g;
}

void TransformGesture::touchBegan(const vesto::RawTouch& touch) {
  if (points_.size() < 2) points_[touch.id] = touch.global;
}

void TransformGesture::touchMoved(const vesto::RawTouch& touch) {
  auto it = points_.find(touch.id);
  if (it == points_.end()) return;
  const QPointF before = it->second;
  if (before == touch.global) return;
  double dx = 0, dy = 0, rotation = 0, scale = 1;
  if (points_.size() == 1) {
    dx = touch.global.x() - before.x();
    dy = touch.global.y() - before.y();
  } else {
    auto other = points_.begin();
    if (other->first == touch.id) ++other;
    const QPointF fixed = other->second;
    // With the other finger at (0, 0), a move from (100, 0) to (0, 200) gives scale 2, rotation
    // pi/2 and offset (-50, 100).
    const QPointF was = before - fixed, now = touch.global - fixed;
    // The point between the fingers moves by half the moving finger's step.
    dx = (touch.global.x() - before.x()) / 2;
    dy = (touch.global.y() - before.y()) / 2;
    const double lenWas = std::hypot(was.x(), was.y()), lenNow = std::hypot(now.x(), now.y());
    if (lenWas > 0 && lenNow > 0) {
      scale = lenNow / lenWas;
      rotation = std::atan2(now.y(), now.x()) - std::atan2(was.y(), was.x());
      // Takes the short way round: from 179 to -179 degrees the difference is -358, which becomes
      // 2.
      if (rotation > M_PI) rotation -= 2 * M_PI;
      if (rotation < -M_PI) rotation += 2 * M_PI;
    }
  }
  // Stored before the dispatch, because a handler that disables the gesture clears points_ and
  // leaves the iterator invalid.
  it->second = touch.global;
  if (!claim()) return;
  TransformGestureEvent e(this, dx, dy, rotation, scale);
  dispatchEvent(e);
}

void TransformGesture::touchEnded(const vesto::RawTouch& touch) { points_.erase(touch.id); }

}  // namespace gestures
