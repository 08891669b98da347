/*
 * Shows one text field per string and reports taps by row index. rows_ and fields_ run in
 * parallel, so the index rowAt() finds among the fields also picks the string in onTap(). The base
 * class calls layoutItems() to set the row widths before it stacks and measures the fields.
 */
#include "controls/List.h"

#include <algorithm>

#include "gestures/GestureEvent.h"
#include "gestures/TapGesture.h"

namespace controls {

List::List() {
  setLayout(Layout::Vertical, 0, vesto::HAlign::Left);
  tap_ = gestures::TapGesture::create(this, this);
  tap_->addEventListener(gestures::GestureEvent::GESTURE_RECOGNIZED, this, &List::onTap);
}

List::~List() = default;

void List::setRows(const QStringList& rows) {
  rows_ = rows;
  rebuild();
  scrollToTop();
}

void List::setRowFormat(const TextFormat& format) {
  format_ = format;
  rebuild();
}

void List::setRowGap(double gap) { setLayout(Layout::Vertical, gap, vesto::HAlign::Left); }

void List::rebuild() {
  // Laying out the emptied content clamps the scroll position to 0, so a new row format also goes
  // back to the top.
  removeItems(true);
  fields_.clear();
  for (const QString& row : rows_) {
    auto f = std::make_shared<vesto::TextField>(0, 0, row, format_.font, format_.size, format_.color, format_.bold);
    f->setAutoSize(vesto::AutoSize::Vertical);
    f->setWordWrap(true);
    f->setHAlign(format_.align);
    f->setVAlign(vesto::VAlign::Top);
    f->setTouchable(false);  // the list takes the touch; rowAt finds the row
    fields_.push_back(f);
    // Added straight to the content, because addItem() would run a full layout for each row.
    content().addChild(f);
  }
  updateLayout();
}

void List::layoutItems() {
  const double room = std::max(0.0, viewWidth() - (thumb() ? thumb()->width() : 0));
  for (const auto& f : fields_) f->setBoxSize(room, 0);
}

int List::rowAt(QPointF global) const {
  if (!stage()) return -1;
  const QPointF inView = globalToLocal(global);
  // Rows scrolled out of view still have bounds, so points outside the viewport are turned away
  // first.
  if (!QRectF(0, 0, viewWidth(), viewHeight()).contains(inView)) return -1;
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const QRectF b = fields_[i]->getBounds(this);
    // Only y is compared, so a row counts across the whole viewport width. On an edge shared by
    // two rows the lower one is taken.
    if (inView.y() >= b.top() && inView.y() < b.bottom()) return static_cast<int>(i);
  }
  return -1;
}

vesto::TextField* List::rowField(int index) const {
  return index >= 0 && index < static_cast<int>(fields_.size()) ? fields_[index].get() : nullptr;
}

void List::onTap(core::Event& e) {
  auto* g = dynamic_cast<gestures::GestureEvent*>(&e);
  if (!g || isDragging()) return;
  const int index = rowAt(g->location);
  if (index < 0) return;
  ListEvent pick(index, rows_[index]);
  dispatchEvent(pick);
}

}  // namespace controls
