/*
 * Places children one after another along one axis and aligns them across it, working from their
 * bounds in the group's space. The setters store their value and run updateLayout(), which
 * measures, places, shifts the block if justified and then records the extents. groupWidth() and
 * groupHeight() fall back on those extents, so a free side is as recent as the last pass.
 */
#include "controls/LayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace controls {

namespace {
double freeOrSet(double v) { return std::isfinite(v) && v >= 0 ? v : -1; }
// A room of 100 and a size of 30 give 0, 35 and 70. An item larger than the room gets a negative
// offset with Center or End, so it overflows at the start.
double offset(LayoutGroup::Align a, double room, double size) {
  switch (a) {
    case LayoutGroup::Align::Start:
      return 0;
    case LayoutGroup::Align::Center:
      return (room - size) / 2;
    case LayoutGroup::Align::End:
      return room - size;
  }
  return 0;
}
}  // namespace

LayoutGroup::LayoutGroup(Direction direction, double gap, Align align)
    : direction_(direction), gap_(std::isfinite(gap) ? gap : 0), align_(align) {}

void LayoutGroup::addItem(vesto::DisplayObjectPtr item) {
  if (!item) return;
  addChild(std::move(item));
  updateLayout();
}

void LayoutGroup::removeItem(const vesto::DisplayObject* item, bool dispose) {
  removeChild(item, dispose);
  updateLayout();
}

void LayoutGroup::setDirection(Direction d) {
  direction_ = d;
  updateLayout();
}

void LayoutGroup::setGap(double gap) {
  gap_ = std::isfinite(gap) ? gap : 0;
  updateLayout();
}

void LayoutGroup::setAlign(Align a) {
  align_ = a;
  updateLayout();
}

void LayoutGroup::setJustify(Align a) {
  justify_ = a;
  updateLayout();
}

void LayoutGroup::setGroupSize(double width, double height) {
  setW_ = freeOrSet(width);
  setH_ = freeOrSet(height);
  updateLayout();
}

double LayoutGroup::groupWidth() const { return setW_ >= 0 ? setW_ : extentW_; }
double LayoutGroup::groupHeight() const { return setH_ >= 0 ? setH_ : extentH_; }

void LayoutGroup::updateLayout() {
  const bool row = direction_ == Direction::Horizontal;
  // The extent across the layout, to align in when no side is set.
  double across = 0, along = 0;
  // Alignment needs the largest size across the layout, so it is found before the first item is
  // placed.
  for (const auto& item : children()) {
    const QRectF b = item->getBounds(this);
    across = std::max(across, row ? b.height() : b.width());
  }
  const double room = row ? (setH_ >= 0 ? setH_ : across) : (setW_ >= 0 ? setW_ : across);
  bool first = true;
  for (const auto& item : children()) {
    if (!first) along += gap_;
    first = false;
    const QRectF b = item->getBounds(this);
    const double a = offset(align_, room, row ? b.height() : b.width());
    const double tx = row ? along : a, ty = row ? a : along;
    // Moves the item by the distance from its present bounds to the wanted place: with x 10, a
    // left edge at -5 and a target of 20, x becomes 35.
    item->setPosition(item->x() + tx - b.left(), item->y() + ty - b.top());
    along += row ? b.width() : b.height();
  }
  const double alongRoom = row ? setW_ : setH_;
  if (alongRoom >= 0 && justify_ != Align::Start) {
    const double shift = offset(justify_, alongRoom, along);
    for (const auto& item : children())
      item->setPosition(item->x() + (row ? shift : 0), item->y() + (row ? 0 : shift));
  }
  extentW_ = row ? along : across;
  extentH_ = row ? across : along;
}

QRectF LayoutGroup::boundsWith(const QTransform& m) const {
  const QRectF own = m.mapRect(QRectF(0, 0, groupWidth(), groupHeight()));
  const QRectF kids = DisplayObjectContainer::boundsWith(m);
  // With both sides free the children's real bounds count, even away from the origin. One set side
  // is enough to report the group's own rectangle.
  if (setW_ < 0 && setH_ < 0) return kids.isNull() ? own : kids;
  return own;
}

}  // namespace controls
