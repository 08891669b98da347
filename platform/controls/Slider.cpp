/*
 * Turns a horizontal touch position into a value within a range and places a thumb to match.
 * valueAt() maps a point to a value, normalised() clamps it and rounds it to a step, and place()
 * maps the value back to a thumb position. During a drag, onTouch() either sets the value at each
 * move or, when live_ is false, keeps it in pending_ and sets it once at the end.
 */
#include "controls/Slider.h"

#include <algorithm>
#include <cmath>

namespace controls {

Slider::Slider() : hitArea_(std::make_shared<vesto::Quad>(0, 0, 0x000000)) {
  // The skins are made untouchable, so this transparent quad alone decides where the slider is
  // hit.
  hitArea_->setAlpha(0);
  addChild(hitArea_);
  addEventListener(vesto::TouchEvent::TOUCH, this, &Slider::onTouch);
}

double Slider::normalised(double v) const {
  if (!std::isfinite(v)) v = min_;
  v = std::clamp(v, min_, max_);
  if (step_ > 0) {
    // Steps count from min_ and not from 0: in 1 to 10 with step 2, 4.2 is 1.6 steps, rounds to 2
    // and gives 5.
    v = min_ + std::round((v - min_) / step_) * step_;
    // A range that is not a whole number of steps keeps its end.
    v = std::clamp(v, min_, max_);
    // Steps such as 0.05 leave tails (0.30000000000000004); twelve digits are plenty.
    v = std::round(v * 1e12) / 1e12;
  }
  return v;
}

void Slider::setRange(double minimum, double maximum) {
  min_ = std::isfinite(minimum) ? minimum : 0;
  // A maximum at or below the minimum shrinks the range to the single value min_.
  max_ = std::isfinite(maximum) && maximum > min_ ? maximum : min_;
  setValue(value_);
  // An unchanged value still needs a new place: 5 is halfway in 0 to 10 but a quarter of the way
  // in 0 to 20.
  place();
}

void Slider::setStep(double step) {
  step_ = std::isfinite(step) && step > 0 ? step : 0;
  setValue(value_);
}

void Slider::setValue(double value) {
  const double v = normalised(value);
  if (v == value_) return;
  value_ = v;
  place();
  dispatchEventWith(CHANGE);
}

void Slider::setSize(double width, double height) {
  w_ = std::isfinite(width) && width > 0 ? width : 0;
  h_ = std::isfinite(height) && height > 0 ? height : 0;
  hitArea_->setSize(w_, h_);
  if (track_) {
    track_->setWidth(w_);
    track_->setHeight(h_);
  }
  place();
}

void Slider::setTrackSkin(vesto::DisplayObjectPtr skin) {
  if (track_) removeChild(track_.get());
  track_ = std::move(skin);
  if (!track_) return;
  track_->setTouchable(false);
  // Index 1 puts the track above the hit area and below the thumb.
  addChildAt(track_, 1);
  if (w_ > 0) track_->setWidth(w_);
  if (h_ > 0) track_->setHeight(h_);
}

void Slider::setThumbSkin(ThumbState state, vesto::DisplayObjectPtr skin) {
  if (skin) skin->setTouchable(false);
  thumbs_[static_cast<int>(state)] = std::move(skin);
  showThumb();
}

void Slider::showThumb() {
  vesto::DisplayObjectPtr want = thumbs_[static_cast<int>(ThumbState::Normal)];
  // Without a Down skin the Normal one stays during a drag.
  if (isDragging() && thumbs_[static_cast<int>(ThumbState::Down)]) want = thumbs_[static_cast<int>(ThumbState::Down)];
  if (want == shownThumb_) return;
  if (shownThumb_) removeChild(shownThumb_.get());
  shownThumb_ = want;
  if (shownThumb_) addChild(shownThumb_);
  place();
}

double Slider::thumbWidth() const { return shownThumb_ ? shownThumb_->width() : 0; }

void Slider::place() {
  if (!shownThumb_) return;
  const double tw = thumbWidth();
  const double run = std::max(0.0, w_ - tw);
  const double shown = isDragging() && !live_ ? pending_ : value_;
  // An empty range puts the thumb at the left end. With a width of 200, a thumb of 20 and a value
  // halfway, the thumb's left edge is at 90.
  const double f = max_ > min_ ? (shown - min_) / (max_ - min_) : 0;
  const QRectF b = shownThumb_->getBounds(this);
  // By its bounds, so a skin with a pivot sits where one without would.
  shownThumb_->setX(shownThumb_->x() - b.left() + f * run);
  shownThumb_->setY(shownThumb_->y() - b.top() + (h_ - b.height()) / 2);
}

// The inverse of place(), with localX as the thumb's centre: 100 in a width of 200 with a thumb of
// 20 is 90 of 180, so halfway. The result can lie outside the range until normalised() clamps it.
double Slider::valueAt(double localX) const {
  const double tw = thumbWidth();
  const double run = w_ - tw;
  if (!(run > 0)) return min_;
  return min_ + (localX - tw / 2) / run * (max_ - min_);
}

vesto::DisplayObject* Slider::hitTest(QPointF p) {
  if (!visible() || !touchable()) return nullptr;
  if (DisplayObjectContainer::hitTest(p)) return this;
  return nullptr;
}

void Slider::onTouch(vesto::TouchEvent& e) {
  const vesto::Touch* t = e.getTouch(this);
  if (!t) return;
  const double x = t->getLocation(this).x();
  if (t->phase == vesto::TouchPhase::Began) {
    if (touchId_ >= 0) return;
    const double tw = thumbWidth();
    const double centre = shownThumb_ ? shownThumb_->getBounds(this).center().x() : x;
    const bool onThumb = std::abs(x - centre) <= tw / 2;
    // With a page size set, a press beside the thumb moves the value one page towards the finger
    // and starts no drag.
    if (!onThumb && page_ > 0) {
      setValue(value_ + (x < centre ? -page_ : page_));
      return;
    }
    touchId_ = t->id;
    // Keeps the finger's distance from the thumb's centre, so the thumb does not jump when
    // grabbed. Pressed at 106 with the centre at 100, a move to 126 puts the centre at 120. A
    // press beside it centres the thumb on the finger.
    grab_ = onThumb ? x - centre : 0;
    pending_ = value_;
    showThumb();
  }
  if (t->id != touchId_) return;
  const double v = normalised(valueAt(x - grab_));
  if (live_) {
    setValue(v);
  } else {
    pending_ = v;
    place();
  }
  if (t->phase == vesto::TouchPhase::Ended) {
    touchId_ = -1;
    showThumb();
    if (!live_) setValue(pending_);
    // setValue() returns before placing when the value is unchanged, so the thumb is placed here
    // in either case.
    place();
  }
}

}  // namespace controls
