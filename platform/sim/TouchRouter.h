#pragma once

#include <QPointF>
#include <functional>
#include <memory>

#include "native/NativeStage.h"
#include "vesto/TouchEvent.h"

namespace sim {

// Turns the mouse into the phone's touches. A press that hits a touchable native object
// (other than the native stage itself) belongs to the native stage; any other press belongs to
// the 2D stage, while the 2D scene is shown. Moves and the release go where the press went.
// The mouse is the first finger (touch id 0). A move with secondFinger set puts a second finger
// (touch id 1) down on the same stage, or moves it: it stands mirrored about the point where the
// press began, so dragging pinches and turns about that point. A move without the flag lifts the
// second finger, and so does the release, before the first finger lifts.
class TouchRouter {
 public:
  // The 2D stage that may take touches now, or nullptr.
  using SceneStage = std::function<vesto::Stage*()>;

  // scene defaults to the stage of vesto::Vesto::current() while it is started and its GPU
  // layer is visible.
  explicit TouchRouter(std::shared_ptr<native::NativeStage> nativeStage, SceneStage scene = {});

  // Feeds one mouse report at point (stage coordinates) and timestamp (ms). Returns the stage
  // that took it, or nullptr.
  vesto::Stage* feed(vesto::TouchPhase phase, QPointF point, double timestamp, bool secondFinger = false);
  // True while the second finger is down.
  bool secondFingerDown() const { return secondDown_; }

 private:
  std::shared_ptr<native::NativeStage> native_;
  SceneStage scene_;
  std::weak_ptr<core::EventDispatcher> target_;
  bool down_ = false;
  bool secondDown_ = false;
  QPointF start_;
  QPointF second_;
};

}  // namespace sim
