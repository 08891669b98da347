#pragma once

#include <QString>
#include <map>
#include <memory>
#include <string>

#include "controls/Label.h"
#include "controls/TextFormat.h"
#include "vesto/DisplayObjectContainer.h"
#include "vesto/TouchEvent.h"

namespace controls {

// A push button: a skin (any display object, usually an Image) and a label, both chosen by
// the button's state. It shows the down look while a touch that began on it is over it, and
// dispatches TRIGGERED when that touch ends on it. A "touchCancel" event on the button (a
// scroll container around it starts a drag) drops the touch: no TRIGGERED follows.
//
// A state without a skin or a label format of its own borrows one: Down, Disabled and
// SelectedUp borrow Up's; SelectedDown borrows SelectedUp's, then Up's.
class Button : public vesto::DisplayObjectContainer {
 public:
  // A touch that began on the button ended on it (not bubbling).
  static inline const std::string TRIGGERED = "triggered";

  enum class State { Up, Down, Disabled, SelectedUp, SelectedDown };

  explicit Button(const QString& label = {});
  ~Button() override;

  // The skin shown in state; nullptr removes it. Can be changed at any time.
  void setSkin(State state, vesto::DisplayObjectPtr skin);
  // The skin given for state itself (no borrowing), or nullptr.
  vesto::DisplayObjectPtr skin(State state) const;
  // The skin shown now, or nullptr.
  vesto::DisplayObject* currentSkin() const { return shownSkin_.get(); }

  // The label's format in state.
  void setLabelFormat(State state, const TextFormat& format);
  // The format used in state, borrowing included.
  const TextFormat& labelFormat(State state) const;

  const QString& label() const { return label_->text(); }
  void setLabel(const QString& text);
  // Wraps the label's words at width (centred across the button); 0 or less: one line.
  void setLabelWrapWidth(double width);
  double labelWrapWidth() const { return wrapWidth_; }
  // The label's embedded-font and pixel-snapping settings (see Label); snapping also puts the
  // label on whole pixels of the button.
  void setEmbedFonts(bool embed) { label_->setEmbedFonts(embed); }
  void setSnapToPixels(bool snap);
  // The label display, for reading its look and size.
  const std::shared_ptr<Label>& labelDisplay() const { return label_; }

  // Fixes the button's size; the skin is stretched to it. A negative side follows the skin
  // (or the label when there is no skin).
  void setFixedSize(double width, double height);
  double fixedWidth() const { return fixedW_; }
  double fixedHeight() const { return fixedH_; }

  // A disabled button shows its Disabled look and ignores touches.
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // A selected button uses the Selected looks.
  bool isSelected() const { return selected_; }
  void setSelected(bool selected);
  // The state shown now.
  State currentState() const;

  // The button itself wherever its skin or label is hit, so that a touch keeps its target
  // when the skin changes under it.
  vesto::DisplayObject* hitTest(QPointF localPoint) override;
  void dispose() override;

 protected:
  // Changes made between holdRefresh() and releaseRefresh() update the button's look once, at
  // the release (a subclass setting up many of them at construction lays its label out once).
  void holdRefresh() { ++refreshHolds_; }
  void releaseRefresh() {
    if (refreshHolds_ > 0 && --refreshHolds_ == 0 && refreshPending_) refresh();
  }

 private:
  void onTouch(vesto::TouchEvent& e);
  bool over(QPointF global);
  void refresh();
  vesto::DisplayObjectPtr resolveSkin(State s) const;

  std::map<State, vesto::DisplayObjectPtr> skins_;
  std::map<State, TextFormat> formats_;
  vesto::DisplayObjectPtr shownSkin_;
  std::shared_ptr<Label> label_;
  double wrapWidth_ = 0;
  double fixedW_ = -1;
  double fixedH_ = -1;
  bool enabled_ = true;
  bool selected_ = false;
  bool pressed_ = false;
  int touchId_ = -1;
  int refreshHolds_ = 0;
  bool refreshPending_ = false;
};

}  // namespace controls
