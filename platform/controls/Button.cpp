/*
 * Shows a skin and a label chosen by the button's state, and turns touches into a TRIGGERED event.
 * Setters and the touch handler change fields and then call refresh, which works out the state,
 * swaps the skin and places the label. A state without a skin or format of its own borrows one in
 * the order lookOrder gives. touchId_ is the touch being followed, negative when there is none.
 */
#include "controls/Button.h"

#include <cmath>
#include <vector>

namespace controls {

namespace {

// The states whose look a state uses, in order of preference.
const std::vector<Button::State>& lookOrder(Button::State s) {
  using S = Button::State;
  // Each list ends in Up, so a single skin for Up serves all states. SelectedDown tries SelectedUp
  // first and so still looks selected without a skin of its own.
  static const std::vector<S> up{S::Up}, down{S::Down, S::Up}, disabled{S::Disabled, S::Up},
      selectedUp{S::SelectedUp, S::Up}, selectedDown{S::SelectedDown, S::SelectedUp, S::Up};
  switch (s) {
    case S::Down:
      return down;
    case S::Disabled:
      return disabled;
    case S::SelectedUp:
      return selectedUp;
    case S::SelectedDown:
      return selectedDown;
    case S::Up:
      break;
  }
  return up;
}

// -1 marks a side that is not fixed. NaN, infinite and negative sizes become -1, while 0 stays a
// fixed side.
double side(double v) { return std::isfinite(v) && v >= 0 ? v : -1; }

}  // namespace

Button::Button(const QString& label) : label_(std::make_shared<Label>(label)) {
  addChild(label_);
  addEventListener(vesto::TouchEvent::TOUCH, this, &Button::onTouch);
  // Ends the press without dispatching TRIGGERED.
  addEventListener("touchCancel", this, "cancel", [this](core::Event&) {
    if (touchId_ < 0) return;
    touchId_ = -1;
    pressed_ = false;
    refresh();
  });
  refresh();
}

Button::~Button() = default;

void Button::setSkin(State state, vesto::DisplayObjectPtr skin) {
  if (skin) {
    skins_[state] = std::move(skin);
  } else {
    skins_.erase(state);
  }
  refresh();
}

vesto::DisplayObjectPtr Button::skin(State state) const {
  auto it = skins_.find(state);
  return it == skins_.end() ? nullptr : it->second;
}

vesto::DisplayObjectPtr Button::resolveSkin(State s) const {
  for (State candidate : lookOrder(s))
    if (auto it = skins_.find(candidate); it != skins_.end()) return it->second;
  return nullptr;
}

void Button::setLabelFormat(State state, const TextFormat& format) {
  formats_[state] = format;
  refresh();
}

const TextFormat& Button::labelFormat(State state) const {
  static const TextFormat plain;
  for (State candidate : lookOrder(state))
    if (auto it = formats_.find(candidate); it != formats_.end()) return it->second;
  return plain;
}

void Button::setLabel(const QString& text) {
  label_->setText(text);
  refresh();
}

void Button::setLabelWrapWidth(double width) {
  wrapWidth_ = std::isfinite(width) && width > 0 ? width : 0;
  refresh();
}

void Button::setSnapToPixels(bool snap) {
  label_->setSnapToPixels(snap);
  refresh();
}

void Button::setFixedSize(double width, double height) {
  fixedW_ = side(width);
  fixedH_ = side(height);
  refresh();
}

void Button::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The touch in progress is forgotten, so its later end triggers nothing, even if the button is
  // enabled again before then.
  pressed_ = false;
  touchId_ = -1;
  refresh();
}

void Button::setSelected(bool selected) {
  if (selected_ == selected) return;
  selected_ = selected;
  refresh();
}

Button::State Button::currentState() const {
  if (!enabled_) return State::Disabled;
  if (selected_) return pressed_ ? State::SelectedDown : State::SelectedUp;
  return pressed_ ? State::Down : State::Up;
}

void Button::refresh() {
  if (isDisposed()) return;
  // While a hold is open the request is only noted, and nothing is laid out.
  if (refreshHolds_ > 0) {
    refreshPending_ = true;
    return;
  }
  refreshPending_ = false;
  const State state = currentState();
  vesto::DisplayObjectPtr skin = resolveSkin(state);
  if (skin != shownSkin_) {
    // A skin that has since moved to another parent is left there.
    if (shownSkin_ && shownSkin_->parent() == this) removeChild(shownSkin_.get());
    shownSkin_ = skin;
    // Index 0 keeps the skin behind the label.
    if (skin) addChildAt(skin, 0);
  }

  label_->setTextFormat(labelFormat(state));
  // Format and width are set before measuring, since the label's size depends on both.
  label_->setFixedSize(wrapWidth_ > 0 ? wrapWidth_ : -1, -1);
  const double lw = label_->width(), lh = label_->height();

  double w = fixedW_, h = fixedH_;
  if (skin) {
    // The skin's own size decides the sides that are not fixed.
    skin->setPosition(0, 0);
    // Back to the unscaled size before measuring; otherwise the size set by an earlier refresh
    // would pass for the skin's own.
    skin->setScale(1);
    if (w < 0) w = skin->width();
    if (h < 0) h = skin->height();
    skin->setWidth(w);
    skin->setHeight(h);
  } else {
    if (w < 0) w = lw;
    if (h < 0) h = lh;
  }

  double x = 0;
  if (wrapWidth_ > 0) {
    // Centres the wrap box whatever the format's align says: a width of 200 and a wrap width of
    // 160 give 20.
    x = (w - wrapWidth_) / 2;
  } else {
    switch (labelFormat(state).align) {
      case vesto::HAlign::Left:
        x = 0;
        break;
      case vesto::HAlign::Center:
        x = (w - lw) / 2;
        break;
      case vesto::HAlign::Right:
        x = w - lw;
        break;
    }
  }
  double y = (h - lh) / 2;
  // Centring can give half pixels: a width of 101 and a label of 50 give 25.5, which rounds to 26.
  if (label_->snapToPixels()) {
    x = std::round(x);
    y = std::round(y);
  }
  label_->setPosition(x, y);
}

void Button::onTouch(vesto::TouchEvent& e) {
  const vesto::Touch* t = e.getTouch(this);
  if (!t || !enabled_) return;
  switch (t->phase) {
    case vesto::TouchPhase::Began:
      // A second finger is ignored while the first is followed.
      if (touchId_ >= 0) return;
      touchId_ = t->id;
      pressed_ = true;
      refresh();
      break;
    case vesto::TouchPhase::Moved:
      if (t->id != touchId_) return;
      // Sliding off releases the look but keeps the touch, so sliding back presses again.
      if (const bool in = over(t->global); in != pressed_) {
        pressed_ = in;
        refresh();
      }
      break;
    case vesto::TouchPhase::Ended: {
      if (t->id != touchId_) return;
      const bool in = over(t->global);
      // The press is closed before the event goes out, so a listener finds the button at rest, and
      // no member is used after the dispatch.
      touchId_ = -1;
      pressed_ = false;
      refresh();
      if (in) dispatchEventWith(TRIGGERED);
      break;
    }
  }
}

bool Button::over(QPointF global) {
  // A button taken off the stage during a touch does not trigger.
  if (!stage()) return false;
  return DisplayObjectContainer::hitTest(globalToLocal(global)) != nullptr;
}

vesto::DisplayObject* Button::hitTest(QPointF localPoint) {
  // Answers with the button itself in place of the skin or label that was hit.
  return DisplayObjectContainer::hitTest(localPoint) ? this : nullptr;
}

void Button::dispose() {
  // The skins not shown are not children, so they are released here.
  auto skins = std::move(skins_);
  skins_.clear();
  shownSkin_.reset();
  DisplayObjectContainer::dispose();
  // The skin shown was a child and one skin may serve several states, so some may be disposed
  // already when their turn comes.
  for (auto& [state, skin] : skins)
    if (!skin->isDisposed()) skin->dispose();
}

}  // namespace controls
