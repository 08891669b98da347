#pragma once

#include <QPointF>
#include <memory>

#include "core/Clock.h"
#include "gestures/Gesture.h"

namespace gestures {

// One finger touching the target and lifting on it again, quickly and without a drag.
// Recognised (GestureEvent::GESTURE_RECOGNIZED at the lift point) when the touch ends on the
// target or inside it, less than maxDuration after it began, having never moved more than slop
// from where it began. A second finger on the target fails the tap.
class TapGesture : public Gesture {
 public:
  static constexpr double DEFAULT_SLOP = 15;           // stage pixels
  static constexpr double DEFAULT_MAX_DURATION = 400;  // ms

  // A tap on target, alive until target is destroyed or disposed, owner (when given) dies, or
  // dispose() is called.
  static std::shared_ptr<TapGesture> create(vesto::DisplayObject* target, const core::Lifetime* owner = nullptr);

  // How far (stage pixels) the touch may wander from where it began.
  double slop() const { return slop_; }
  void setSlop(double px);
  // How long (ms on the one clock) the touch may stay down.
  double maxDuration() const { return maxDuration_; }
  void setMaxDuration(double ms);

 protected:
  TapGesture(vesto::DisplayObject* target, const core::Lifetime* owner) : Gesture(target, owner) {}
  void touchBegan(const vesto::RawTouch& touch) override;
  void touchMoved(const vesto::RawTouch& touch) override;
  void touchEnded(const vesto::RawTouch& touch) override;
  void resetTouches() override;

 private:
  bool wandered(QPointF p) const;
  void stopTimer();

  double slop_ = DEFAULT_SLOP;
  double maxDuration_ = DEFAULT_MAX_DURATION;
  QPointF start_;
  double startTime_ = 0;
  core::Clock::TimerId timer_ = 0;
};

}  // namespace gestures
