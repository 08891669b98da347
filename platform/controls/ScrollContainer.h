#pragma once

#include <QPointF>
#include <memory>
#include <string>
#include <vector>

#include "vesto/DisplayObjectContainer.h"
#include "vesto/TextField.h"
#include "vesto/TouchEvent.h"

namespace gestures {
class Gesture;
}

namespace controls {

class DragClaim;

// A vertical scroller: a viewport of a set size that shows a window onto its items.
// - Only what lies inside the viewport is drawn and hit; the whole viewport takes touches, gaps
//   between items included.
// - The single touch drags the items up and down once it has moved more than DRAG_SLOP; the
//   position stays between 0 and maxVerticalScrollPosition() (no overshoot, no animation).
// - A touch that begins inside the viewport is the container's: its TouchEvents go no further
//   up the tree (a menu listening on the stage does not move), and once the drag starts every
//   other gesture of that touch fails (no tap on an item or on a page around the container)
//   and the items hear TOUCH_CANCEL (a Button under the finger does not trigger).
// - Items are placed by hand, or one under the other by the vertical layout (gap, horizontal
//   alignment within the viewport width). Sizes are read again on every frame while the
//   container is on the stage, and at once by updateLayout().
// - One thumb picture, no track: it stands at the viewport's right edge, at the top for
//   position 0 and at the bottom for the maximum, and shows only while there is something to
//   scroll and room for it.
// - A zero, negative or non-finite side counts as 0: nothing is shown, nothing breaks.
class ScrollContainer : public vesto::DisplayObjectContainer {
 public:
  // Dispatched (not bubbling) on the container whenever the scroll position changes.
  static inline const std::string SCROLL = "scroll";
  // Broadcast (not bubbling) to every listening object among the items when a drag starts: a
  // control that follows the touch (a Button's pressed look) lets it go, so that the end of the
  // drag over it does not count as a press.
  static inline const std::string TOUCH_CANCEL = "touchCancel";
  // The movement (stage pixels) after which a touch becomes a drag.
  static constexpr double DRAG_SLOP = 8;

  enum class Layout { Manual, Vertical };

  ScrollContainer();
  ~ScrollContainer() override;

  // The viewport's size in the container's space.
  void setViewSize(double width, double height);
  double viewWidth() const { return viewW_; }
  double viewHeight() const { return viewH_; }

  // Adds an item on top of the others (at the end of the vertical layout).
  void addItem(vesto::DisplayObjectPtr item);
  // Adds many items in order with a single layout pass (a long list is built in linear time).
  void addItems(const std::vector<vesto::DisplayObjectPtr>& items);
  void removeItem(const vesto::DisplayObject* item, bool dispose = false);
  void removeItems(bool dispose = false);
  int numItems() const;
  vesto::DisplayObjectPtr itemAt(int index) const;
  // The layer that holds the items; its y is minus the scroll position.
  vesto::DisplayObjectContainer& content() const { return *content_; }

  // Manual: items keep the places they are given (in content coordinates). Vertical: items one
  // under the other from the top, gap between them, aligned in the viewport width.
  void setLayout(Layout layout, double gap = 0, vesto::HAlign align = vesto::HAlign::Left);
  Layout layout() const { return layout_; }
  double gap() const { return gap_; }

  // The content's height: the bottom of its lowest item (0 when empty).
  double contentHeight() const { return contentH_; }
  double verticalScrollPosition() const { return pos_; }
  // Clamped to 0..maxVerticalScrollPosition().
  void setVerticalScrollPosition(double position);
  double maxVerticalScrollPosition() const;
  // Straight to the top, without animation (a drag under way goes on from there).
  void scrollToTop() { setVerticalScrollPosition(0); }

  // The thumb picture (nullptr: none). The container owns and places it.
  void setThumb(vesto::DisplayObjectPtr thumb);
  vesto::DisplayObject* thumb() const { return thumb_.get(); }

  // Lays the items out again and re-reads the content's height (clamping the position).
  void updateLayout();

  // True while a touch drags the items.
  bool isDragging() const { return dragging_; }

  vesto::DisplayObject* hitTest(QPointF localPoint) override;
  void dispose() override;

 protected:
  // Called after each layout pass, before the content is measured (subclasses size their items).
  virtual void layoutItems() {}

 private:
  void onTouch(vesto::TouchEvent& e);
  void placeContent();

  std::shared_ptr<vesto::Sprite> content_;
  vesto::DisplayObjectPtr thumb_;
  std::shared_ptr<DragClaim> claim_;
  Layout layout_ = Layout::Manual;
  double gap_ = 0;
  vesto::HAlign align_ = vesto::HAlign::Left;
  double viewW_ = 0, viewH_ = 0;
  double contentH_ = 0;
  double pos_ = 0;
  int touchId_ = -1;
  bool dragging_ = false;
  double touchStartY_ = 0, posStart_ = 0;
};

// A text that scrolls: one text field as wide as the viewport, its height following the text.
class ScrollText : public ScrollContainer {
 public:
  ScrollText(const QString& fontName, double fontSize, unsigned color, vesto::HAlign align = vesto::HAlign::Left);

  const QString& text() const { return field_->text(); }
  // Replaces the text; the position is kept where it still fits.
  void setText(const QString& text);
  const std::shared_ptr<vesto::TextField>& textField() const { return field_; }

 protected:
  void layoutItems() override;

 private:
  std::shared_ptr<vesto::TextField> field_;
};

}  // namespace controls
