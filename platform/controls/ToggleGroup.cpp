/*
 * Builds a one-of-many selection and a check box on a button's TRIGGERED event and selected state.
 * Both return early when nothing would change, and otherwise update the state before dispatching
 * CHANGE, so listeners read the new one.
 */
#include "controls/ToggleGroup.h"

namespace controls {

ToggleGroup::~ToggleGroup() = default;

void ToggleGroup::addItem(const std::shared_ptr<Button>& toggle) {
  if (!toggle) return;
  for (const auto& t : items_)
    if (t == toggle) return;
  const int index = static_cast<int>(items_.size());
  items_.push_back(toggle);
  toggle->setSelected(false);
  // The captured index stays right because toggles leave only all together, in removeAllItems(),
  // which also takes these listeners off.
  toggle->addEventListener(Button::TRIGGERED, this, "toggle" + std::to_string(index),
                           [this, index](core::Event&) { setSelectedIndex(index); });
  if (selected_ < 0) setSelectedIndex(index);
}

void ToggleGroup::removeAllItems() {
  for (const auto& t : items_) {
    t->removeEventListenersOf(this);
    t->setSelected(false);
  }
  items_.clear();
  selected_ = -1;
}

void ToggleGroup::setSelectedIndex(int index) {
  if (index < 0 || index >= numItems() || index == selected_) return;
  selected_ = index;
  for (int i = 0; i < numItems(); ++i) items_[i]->setSelected(i == index);
  dispatchEventWith(CHANGE);
}

CheckBox::CheckBox() {
  addEventListener(TRIGGERED, this, "flip", [this](core::Event&) {
    if (toggleable_) setChecked(!isChecked());
  });
}

void CheckBox::setChecked(bool checked) {
  if (checked == isChecked()) return;
  setSelected(checked);
  dispatchEventWith(CHANGE);
}

}  // namespace controls
