#pragma once

#include <memory>
#include <string>

#include "vesto/DisplayObjectContainer.h"
#include "vesto/Quad.h"
#include "vesto/TouchEvent.h"

namespace controls {

// A horizontal slider: a track of a set size and a thumb that stands at the value's place.
// - The value lies in minimum..maximum and on a whole number of steps from the minimum (a step
//   of 0 or less: any value); every value given, by code or by touch, is brought there.
// - CHANGE is dispatched (not bubbling) on every change of the value, whether by code or by
//   touch; setting the value it has already sends nothing.
// - A touch on the track or the thumb moves the thumb under the finger, and the thumb follows the
//   finger until it lifts. With live dragging the value follows each move; without it the value
//   changes once, when the finger lifts. A touch on the track beside the thumb with a page size
//   above 0 moves the value by one page towards the finger instead.
// - The thumb's centre runs from half a thumb in from the left end to half a thumb in from the
//   right end. Its skins: normal, while pressed, and hover (kept for pointers; a touch screen
//   shows the pressed one).
// - The whole track takes touches, transparent parts included.
class Slider : public vesto::DisplayObjectContainer {
 public:
  static inline const std::string CHANGE = "change";

  enum class ThumbState { Normal, Down, Hover };

  Slider();

  double minimum() const { return min_; }
  double maximum() const { return max_; }
  // Sets the range; the value is brought into it (a CHANGE when it moves). A maximum below the
  // minimum counts as the minimum.
  void setRange(double minimum, double maximum);
  double step() const { return step_; }
  void setStep(double step);
  double page() const { return page_; }
  void setPage(double page) { page_ = std::isfinite(page) && page > 0 ? page : 0; }
  double value() const { return value_; }
  void setValue(double value);
  bool liveDragging() const { return live_; }
  void setLiveDragging(bool live) { live_ = live; }

  // The track's size in the slider's own space (the track skin is stretched to it).
  void setSize(double width, double height);
  double trackWidth() const { return w_; }
  double trackHeight() const { return h_; }
  void setTrackSkin(vesto::DisplayObjectPtr skin);
  void setThumbSkin(ThumbState state, vesto::DisplayObjectPtr skin);
  // The thumb's skin shown now, or nullptr.
  vesto::DisplayObject* thumb() const { return shownThumb_.get(); }
  // True while a finger holds the slider.
  bool isDragging() const { return touchId_ >= 0; }

  vesto::DisplayObject* hitTest(QPointF localPoint) override;

 protected:
  QRectF localRect() const override { return {0, 0, w_, h_}; }

 private:
  void onTouch(vesto::TouchEvent& e);
  double normalised(double v) const;
  double valueAt(double localX) const;
  double thumbWidth() const;
  void place();
  void showThumb();

  double min_ = 0, max_ = 1, step_ = 0, page_ = 0, value_ = 0;
  bool live_ = true;
  double w_ = 0, h_ = 0;
  std::shared_ptr<vesto::Quad> hitArea_;
  vesto::DisplayObjectPtr track_;
  vesto::DisplayObjectPtr thumbs_[3];
  vesto::DisplayObjectPtr shownThumb_;
  int touchId_ = -1;
  double pending_ = 0;
  double grab_ = 0;  // where on the thumb the finger holds it, from the thumb's centre
};

}  // namespace controls
