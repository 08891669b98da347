#pragma once

#include <functional>
#include <vector>

#include "vesto/DisplayObjectContainer.h"
#include "vesto/TouchEvent.h"

namespace vesto {

// Dispatched on the stage when its size changes, on every native resize (even with an unchanged
// size), and whenever the app dispatches one itself.
class ResizeEvent : public core::Event {
 public:
  static inline const std::string RESIZE = "resize";
  ResizeEvent(double w, double h) : core::Event(RESIZE, false), width(w), height(h) {}
  CORE_EVENT_CLONE(ResizeEvent)
  double width;
  double height;
};

// Dispatched on every listening object of the stage once per frame.
class EnterFrameEvent : public core::Event {
 public:
  explicit EnterFrameEvent(double passed) : core::Event(DisplayObject::ENTER_FRAME, false), passedTime(passed) {}
  CORE_EVENT_CLONE(EnterFrameEvent)
  double passedTime;  // seconds since the previous frame
};

// The root of a display tree, with a logical size apart from the viewport it is shown in.
class Stage : public DisplayObjectContainer {
 public:
  Stage(double width, double height, unsigned color = 0x000000);

  double stageWidth() const { return width_; }
  double stageHeight() const { return height_; }
  // Sets the logical size (no event; see resize()).
  void setStageSize(double w, double h);
  // Sets the logical size and dispatches a ResizeEvent.
  void resize(double w, double h);
  unsigned color() const { return color_; }
  void setColor(unsigned c) {
    if (c == color_) return;
    color_ = c;
    markChanged();
  }

  // Feeds one raw touch point from the host. The first active touch point drives the scene's
  // TouchEvents (single touch); every point goes to the raw observers.
  void processTouch(const RawTouch& raw);
  // Observers of raw touch points (gesture recognisers); dropped with their owner.
  void addRawTouchObserver(const core::Lifetime* owner, std::function<void(const RawTouch&)> fn);
  void removeRawTouchObserver(const core::Lifetime* owner);
  // The touch currently down, if any.
  const Touch* currentTouch() const;

  // Dispatches ENTER_FRAME to every listening object on the stage.
  void advanceTime(double passedSeconds);

  DisplayObject* hitTest(QPointF localPoint) override;
  QRectF boundsWith(const QTransform& m) const override;

 private:
  double width_, height_;
  unsigned color_;
  bool active_ = false;
  int activeId_ = -1;
  mutable Touch touch_;
  std::weak_ptr<EventDispatcher> touchTarget_;
  struct RawObserver {
    const core::Lifetime* owner;
    std::weak_ptr<void> token;
    std::function<void(const RawTouch&)> fn;
  };
  std::vector<RawObserver> rawObservers_;
};

}  // namespace vesto
