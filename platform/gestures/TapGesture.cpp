/*
 * Judges a single finger by distance, time and place. touchBegan() notes where and when it started
 * and arms a timer; a long move or the timer fails the tap early. touchEnded() checks both limits
 * again, then hit-tests the lift point before calling recognize().
 */
#include "gestures/TapGesture.h"

#include <cmath>

#include "core/Timer.h"
#include "vesto/Stage.h"

namespace gestures {

std::shared_ptr<TapGesture> TapGesture::create(vesto::DisplayObject* target, const core::Lifetime* owner) {
  std::shared_ptr<TapGesture> g(new TapGesture(target, owner));
  track(g);
  return g;
}

void TapGesture::setSlop(double px) { slop_ = std::isfinite(px) && px > 0 ? px : 0; }

// With 0 no tap can succeed, as an elapsed time of 0 already reaches the limit.
void TapGesture::setMaxDuration(double ms) { maxDuration_ = std::isfinite(ms) && ms > 0 ? ms : 0; }

// The limit itself is allowed: with a slop of 15, a move of (9, 12) is exactly 15 and passes.
bool TapGesture::wandered(QPointF p) const { return std::hypot(p.x() - start_.x(), p.y() - start_.y()) > slop_; }

void TapGesture::stopTimer() {
  if (timer_) core::cancelLater(timer_);
  timer_ = 0;
}

void TapGesture::touchBegan(const vesto::RawTouch& touch) {
  // deliver() adds the id before calling this, so a second finger sees a count of 2.
  if (touchCount() > 1) {
    stopTimer();
    fail();
    return;
  }
  start_ = touch.global;
  startTime_ = core::Clock::get().now();
  stopTimer();
  // Fails a touch held too long even before it lifts, so that nothing waits on it.
  timer_ = core::callLater(maxDuration_, this, [this] {
    timer_ = 0;
    fail();
  });
}

void TapGesture::touchMoved(const vesto::RawTouch& touch) {
  if (!wandered(touch.global)) return;
  stopTimer();
  fail();
}

void TapGesture::touchEnded(const vesto::RawTouch& touch) {
  stopTimer();
  if (wandered(touch.global) || core::Clock::get().now() - startTime_ >= maxDuration_) {
    fail();
    return;
  }
  vesto::DisplayObject* t = target();
  vesto::Stage* stage = t ? t->stage() : nullptr;
  vesto::DisplayObject* hit = stage ? stage->hitTest(touch.global) : nullptr;
  for (vesto::DisplayObject* o = hit; o != nullptr; o = o->parent()) {
    if (o == t) {
      recognize(touch.global);
      return;
    }
  }
  fail();
}

void TapGesture::resetTouches() { stopTimer(); }

}  // namespace gestures
