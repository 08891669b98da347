#pragma once

#include <memory>
#include <string>
#include <vector>

#include "controls/Button.h"
#include "core/EventDispatcher.h"

namespace controls {

// Keeps exactly one of its toggles selected (radio buttons), once it has any.
// - Toggles are Buttons; the group sets their selected state, so their SelectedUp and
//   SelectedDown skins show the choice. A trigger on a toggle selects it; a trigger on the
//   selected one changes nothing.
// - CHANGE (not bubbling, on the group) fires on every change of the selection, the first one
//   included: the first toggle added becomes selected at once (index 0) and CHANGE fires then,
//   so a listener registered before the toggles are added sees every state the group passes
//   through, in order.
// - setSelectedIndex with the index already selected, or outside the toggles, does nothing.
// - The group holds its toggles but not their place in the tree; it is not a display object.
class ToggleGroup : public core::EventDispatcher {
 public:
  static inline const std::string CHANGE = "change";

  ToggleGroup() = default;
  ~ToggleGroup() override;

  // Adds a toggle at the next index.
  void addItem(const std::shared_ptr<Button>& toggle);
  // Drops every toggle (the selection becomes -1, without CHANGE).
  void removeAllItems();
  int numItems() const { return static_cast<int>(items_.size()); }
  const std::shared_ptr<Button>& itemAt(int index) const { return items_.at(index); }

  // The selected index, -1 while the group is empty.
  int selectedIndex() const { return selected_; }
  void setSelectedIndex(int index);

 private:
  std::vector<std::shared_ptr<Button>> items_;
  int selected_ = -1;
};

// A button that flips between unticked and ticked on each trigger: Up/Down skins unticked,
// SelectedUp/SelectedDown ticked (swapped pictures). CHANGE (not bubbling) fires after each
// flip and after setSelected by code when the value changes. A check box that is not
// toggleable keeps its state on triggers (it still shows its press look and dispatches
// TRIGGERED).
class CheckBox : public Button {
 public:
  static inline const std::string CHANGE = "change";

  CheckBox();

  bool isToggleable() const { return toggleable_; }
  void setToggleable(bool toggleable) { toggleable_ = toggleable; }
  // Sets the ticked state; CHANGE when it changes.
  void setChecked(bool checked);
  bool isChecked() const { return isSelected(); }

 private:
  bool toggleable_ = true;
};

}  // namespace controls
