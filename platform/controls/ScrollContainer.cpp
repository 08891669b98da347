/*
 * Scrolls a content layer vertically behind a clip rectangle by setting the layer's y to minus the
 * position. Size, item and layout changes end in updateLayout(), which sizes, stacks and measures
 * the items, clamps the position and calls placeContent() to move the layer and the thumb. Touches
 * reach onTouch(), which turns a long enough movement into a drag, claims the touch from other
 * gestures and feeds setVerticalScrollPosition(). ScrollText builds on this with a single field
 * sized in layoutItems().
 */
#include "controls/ScrollContainer.h"

#include <algorithm>
#include <cmath>

#include "gestures/Gesture.h"
#include "vesto/Stage.h"

namespace controls {

namespace {

double side(double v) { return std::isfinite(v) && v > 0 ? v : 0; }

}  // namespace

// Takes a touch for the container that it began in: asked first (highest priority), it does
// nothing until the container starts a drag, then recognises, which fails every other gesture
// of the touch.
class DragClaim : public gestures::Gesture {
 public:
  static std::shared_ptr<DragClaim> create(vesto::DisplayObject* target) {
    std::shared_ptr<DragClaim> g(new DragClaim(target));
    g->setPriority(1 << 20);
    track(g);
    return g;
  }
  // Does nothing unless the gesture is still undecided and holds a touch, so a drag can call it
  // without checking first.
  void claim(QPointF at) {
    if (state() == gestures::GestureState::Possible && touchCount() > 0) recognize(at);
  }

 protected:
  explicit DragClaim(vesto::DisplayObject* target) : Gesture(target, target) {}
  void touchBegan(const vesto::RawTouch&) override {}
  void touchMoved(const vesto::RawTouch&) override {}
  void touchEnded(const vesto::RawTouch&) override { fail(); }
};

ScrollContainer::ScrollContainer() : content_(std::make_shared<vesto::Sprite>()) {
  addChild(content_);
  // Nothing is drawn until setViewSize() gives the viewport an area.
  setClipRect(QRectF(0, 0, 0, 0));
  claim_ = DragClaim::create(this);
  addEventListener(vesto::TouchEvent::TOUCH, this, &ScrollContainer::onTouch);
  // Items can change size without telling the container, so the layout is run again on each frame
  // event.
  addEventListener(ENTER_FRAME, this, "sync", [this](core::Event&) { updateLayout(); });
}

ScrollContainer::~ScrollContainer() = default;

void ScrollContainer::setViewSize(double width, double height) {
  viewW_ = side(width);
  viewH_ = side(height);
  setClipRect(QRectF(0, 0, viewW_, viewH_));
  updateLayout();
}

void ScrollContainer::addItem(vesto::DisplayObjectPtr item) {
  if (!item) return;
  content_->addChild(std::move(item));
  updateLayout();
}

void ScrollContainer::addItems(const std::vector<vesto::DisplayObjectPtr>& items) {
  // Null entries are skipped, as in addItem().
  for (const auto& item : items)
    if (item) content_->addChild(item);
  updateLayout();
}

void ScrollContainer::removeItem(const vesto::DisplayObject* item, bool dispose) {
  content_->removeChild(item, dispose);
  updateLayout();
}

void ScrollContainer::removeItems(bool dispose) {
  content_->removeChildren(dispose);
  updateLayout();
}

int ScrollContainer::numItems() const { return content_->numChildren(); }

vesto::DisplayObjectPtr ScrollContainer::itemAt(int index) const { return content_->getChildAt(index); }

void ScrollContainer::setLayout(Layout layout, double gap, vesto::HAlign align) {
  layout_ = layout;
  gap_ = std::isfinite(gap) ? gap : 0;
  align_ = align;
  updateLayout();
}

// Content shorter than the viewport gives 0, so it cannot be scrolled.
double ScrollContainer::maxVerticalScrollPosition() const { return std::max(0.0, contentH_ - viewH_); }

void ScrollContainer::setVerticalScrollPosition(double position) {
  if (!std::isfinite(position)) position = 0;
  // Content of 500 in a view of 200 allows 0 to 300, so a request for 400 ends at 300. SCROLL is
  // sent only if the clamped value differs from the present one.
  const double p = std::clamp(position, 0.0, maxVerticalScrollPosition());
  if (p == pos_) return;
  pos_ = p;
  placeContent();
  dispatchEventWith(SCROLL);
}

void ScrollContainer::setThumb(vesto::DisplayObjectPtr thumb) {
  if (thumb_ && thumb_->parent() == this) removeChild(thumb_.get());
  thumb_ = std::move(thumb);
  if (thumb_) {
    thumb_->setTouchable(false);
    // The thumb is a child of the container and not of the content, so it does not move with the
    // items. The layout runs again afterwards because subclasses subtract the thumb's width from
    // their room.
    addChild(thumb_);
  }
  updateLayout();
}

void ScrollContainer::updateLayout() {
  if (isDisposed()) return;
  // Must come before stacking and measuring, since the sizes set here decide where later items go
  // and how high the content is.
  layoutItems();
  if (layout_ == Layout::Vertical) {
    // Heights of 40 and 60 with a gap of 10 put the items at 0 and 50. The content height is then
    // 110, because it is read from the bounds and leaves out the gap after the last item.
    double y = 0;
    for (const auto& item : content_->children()) {
      const QRectF b = item->getBounds(content_.get());
      double x = 0;
      if (align_ == vesto::HAlign::Center) x = (viewW_ - b.width()) / 2;
      if (align_ == vesto::HAlign::Right) x = viewW_ - b.width();
      item->setPosition(item->x() + x - b.left(), item->y() + y - b.top());
      y += b.height() + gap_;
    }
  }
  double bottom = 0;
  for (const auto& item : content_->children()) bottom = std::max(bottom, item->getBounds(content_.get()).bottom());
  contentH_ = bottom;
  const double before = pos_;
  // Content that shrank or a viewport that grew can leave the position past the new maximum.
  // Listeners hear SCROLL only if the clamp moved it.
  pos_ = std::clamp(pos_, 0.0, maxVerticalScrollPosition());
  placeContent();
  if (pos_ != before) dispatchEventWith(SCROLL);
}

void ScrollContainer::placeContent() {
  content_->setY(-pos_);
  if (!thumb_) return;
  const double max = maxVerticalScrollPosition();
  const double th = thumb_->height(), tw = thumb_->width();
  const bool shown = max > 0 && viewH_ >= th && viewW_ >= tw;
  thumb_->setVisible(shown);
  if (!shown) return;
  const QRectF b = thumb_->getBounds(this);
  const double x = viewW_ - tw;
  // max is above 0 here, since shown requires it. With a view of 200, a thumb of 20 and position
  // 150 of 300, the thumb's top is at 90.
  const double y = (viewH_ - th) * (pos_ / max);
  thumb_->setPosition(thumb_->x() + x - b.left(), thumb_->y() + y - b.top());
}

void ScrollContainer::onTouch(vesto::TouchEvent& e) {
  const vesto::Touch* t = e.getTouch(this);
  if (!t) return;
  // The touch is the container's: nothing above it (the menu on the stage) follows it.
  e.stopPropagation();
  // Measured in the container's space and not the content's, which moves during the drag and would
  // feed back into the distance.
  const double y = t->getLocation(this).y();
  switch (t->phase) {
    case vesto::TouchPhase::Began:
      touchId_ = t->id;
      dragging_ = false;
      touchStartY_ = y;
      posStart_ = pos_;
      break;
    case vesto::TouchPhase::Moved:
      // Movement of a touch other than the one that began last is ignored.
      if (t->id != touchId_) return;
      if (!dragging_) {
        if (std::abs(y - touchStartY_) <= DRAG_SLOP) return;
        dragging_ = true;
        // The items follow the finger from the end of the slop on, without a jump.
        touchStartY_ += y > touchStartY_ ? DRAG_SLOP : -DRAG_SLOP;
        claim_->claim(t->global);
        core::Event cancel(TOUCH_CANCEL, false);
        content_->broadcastEvent(cancel);
      }
      // Moving the finger up raises the position. A touch from 100 to 80 passes the slop of 8, the
      // start becomes 92 and the position grows by 12.
      setVerticalScrollPosition(posStart_ - (y - touchStartY_));
      break;
    case vesto::TouchPhase::Ended:
      if (t->id != touchId_) return;
      touchId_ = -1;
      dragging_ = false;
      break;
  }
}

vesto::DisplayObject* ScrollContainer::hitTest(QPointF localPoint) {
  if (!visible() || !touchable()) return nullptr;
  if (!QRectF(0, 0, viewW_, viewH_).contains(localPoint)) return nullptr;
  if (vesto::DisplayObject* hit = DisplayObjectContainer::hitTest(localPoint)) return hit;
  // Gaps between items and empty space below them count as the container, so a drag can begin
  // there.
  return this;
}

void ScrollContainer::dispose() {
  if (claim_) claim_->dispose();
  claim_.reset();
  // The local pointer keeps the thumb alive through the base disposal. The check afterwards avoids
  // disposing it twice.
  auto thumb = thumb_;
  thumb_.reset();
  DisplayObjectContainer::dispose();
  if (thumb && !thumb->isDisposed()) thumb->dispose();
}

ScrollText::ScrollText(const QString& fontName, double fontSize, unsigned color, vesto::HAlign align)
    : field_(std::make_shared<vesto::TextField>(0, 0, QString(), fontName, fontSize, color)) {
  field_->setAutoSize(vesto::AutoSize::Vertical);
  field_->setWordWrap(true);
  field_->setHAlign(align);
  field_->setVAlign(vesto::VAlign::Top);
  addItem(field_);
}

void ScrollText::setText(const QString& text) {
  field_->setText(text);
  // Measures the new text at once, so the content height and the position are current without
  // waiting for the next frame.
  updateLayout();
}

void ScrollText::layoutItems() {
  const double room = viewWidth() - (thumb() ? thumb()->width() : 0);
  // The thumb's width is left free even while it is hidden: a view of 300 with a thumb of 12 gives
  // 288. Height 0 goes with the vertical auto-size.
  field_->setBoxSize(std::max(0.0, room), 0);
  field_->setPosition(0, 0);
}

}  // namespace controls
