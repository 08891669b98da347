/*
 * Chooses one of two stages at the press and sends the rest of the drag there, wherever the
 * pointer goes. The second finger has no input of its own: its place is computed from the drag's
 * start and the current point.
 */
#include "sim/TouchRouter.h"

namespace sim {

namespace {
vesto::Stage* currentScene() {
  vesto::Vesto* v = vesto::Vesto::current();
  if (!v || !v->isStarted() || !v->layer().visible()) return nullptr;
  return &v->stage();
}
}  // namespace

TouchRouter::TouchRouter(std::shared_ptr<native::NativeStage> nativeStage, SceneStage scene)
    : native_(std::move(nativeStage)), scene_(scene ? std::move(scene) : SceneStage(currentScene)) {}

vesto::Stage* TouchRouter::feed(vesto::TouchPhase phase, QPointF point, double timestamp, bool secondFinger) {
  const vesto::RawTouch raw{0, phase, point, timestamp};
  if (phase == vesto::TouchPhase::Began) {
    if (down_) return nullptr;
    vesto::Stage* to = nullptr;
    vesto::DisplayObject* hit = native_->hitTest(point);
    if (hit && hit != native_.get())
      to = native_.get();
    else
      to = scene_();
    if (!to) return nullptr;
    down_ = true;
    start_ = point;
    // Held weakly: if the stage dies during the drag, later reports reach nobody, but the finger
    // state still runs to its end.
    target_ = to->weak_from_this();
    to->processTouch(raw);
    return to;
  }
  if (!down_) return nullptr;
  auto held = target_.lock();
  if (phase == vesto::TouchPhase::Ended) {
    down_ = false;
    target_.reset();
  }
  auto* to = dynamic_cast<vesto::Stage*>(held.get());
  // The second finger first: it comes down with the move that brings it and lifts before the first.
  const bool wantSecond = secondFinger && phase == vesto::TouchPhase::Moved;
  if (wantSecond || secondDown_) {
    // A start of (100, 100) and a point of (130, 110) give (70, 90).
    const QPointF mirrored = 2 * start_ - point;
    vesto::TouchPhase second = vesto::TouchPhase::Moved;
    if (wantSecond && !secondDown_) second = vesto::TouchPhase::Began;
    if (!wantSecond) second = vesto::TouchPhase::Ended;
    // A lifting finger keeps its last position, so it ends where it last stood.
    if (second != vesto::TouchPhase::Ended) second_ = mirrored;
    secondDown_ = second != vesto::TouchPhase::Ended;
    if (to) to->processTouch({1, second, second_, timestamp});
  }
  if (to) to->processTouch(raw);
  return to;
}

}  // namespace sim
