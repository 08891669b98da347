#pragma once

#include <memory>

#include "vesto/DisplayObjectContainer.h"

namespace controls {

// A container that places its items in a row or a column.
// - Horizontal: left to right, gap pixels apart, each aligned vertically (top, middle, bottom)
//   within the group's height. Vertical: top to bottom, gap apart, each aligned horizontally
//   (left, centre, right) within the group's width.
// - The group's width and height are the items' extent unless set; a set side is the room the
//   items are aligned in and the size the group reports (items may overflow it). A negative or
//   non-finite side goes back to the items' extent.
// - Along the layout the items start at the group's start, or, with a justify of Center or
//   End, are shifted as one block within the set side along the layout.
// - Items are placed by their bounds, so pivots and scales are respected.
// - The layout runs on every change made through the group and on updateLayout(); after
//   changing an item's size, call updateLayout().
class LayoutGroup : public vesto::DisplayObjectContainer {
 public:
  enum class Direction { Horizontal, Vertical };
  enum class Align { Start, Center, End };

  explicit LayoutGroup(Direction direction = Direction::Vertical, double gap = 0, Align align = Align::Start);

  void addItem(vesto::DisplayObjectPtr item);
  void removeItem(const vesto::DisplayObject* item, bool dispose = false);

  void setDirection(Direction d);
  Direction direction() const { return direction_; }
  void setGap(double gap);
  double gap() const { return gap_; }
  // Alignment across the direction of the layout.
  void setAlign(Align a);
  Align align() const { return align_; }
  // Where the block of items sits along the layout, within a set side.
  void setJustify(Align a);
  Align justify() const { return justify_; }

  // Sets (or with a negative value frees) the group's sides.
  void setGroupSize(double width, double height);
  // The group's size: the set sides, else the items' extent.
  double groupWidth() const;
  double groupHeight() const;

  void updateLayout();

  QRectF boundsWith(const QTransform& m) const override;

 private:
  Direction direction_;
  double gap_;
  Align align_;
  Align justify_ = Align::Start;
  double setW_ = -1, setH_ = -1;
  double extentW_ = 0, extentH_ = 0;
};

}  // namespace controls
