/*
 * Lays out plain text in a box and paints it from a cached picture, both on demand. The setters do
 * no layout work: a change to text, font, alignment or box marks layout and picture stale, a
 * change of color only the picture. Reading a size or bounds runs layout(); render() and
 * cachedImage() go through buildPicture(), which lays out first and then paints. The results live
 * in mutable members, so a const getter may be the call that does the work.
 */
#include "vesto/TextField.h"

#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "vesto/Fonts.h"
#include "vesto/RenderContext.h"

namespace vesto {

namespace {
constexpr double kGutter = 2;
// Line width for text that does not wrap: wider than any text, within the layout's fixed-point range.
constexpr double kUnbounded = 1e6;

// NaN must not get through: it never equals itself, so setBoxSize would see a change on each call.
double side(double v) { return std::isfinite(v) && v > 0 ? v : 0; }
}  // namespace

TextField::TextField(double width, double height, const QString& text, const QString& fontName, double fontSize,
                     unsigned color, bool bold)
    : text_(text),
      font_(fontName),
      fontSize_(std::isfinite(fontSize) && fontSize > 0 ? fontSize : 12),
      color_(color & 0xFFFFFF),
      bold_(bold),
      boxW_(side(width)),
      boxH_(side(height)) {}

// Defined here because the header only declares QTextLayout, and the unique_ptr needs the complete
// type to delete it.
TextField::~TextField() = default;

void TextField::invalidateLayout() {
  layoutDirty_ = true;
  invalidatePicture();
}

void TextField::invalidatePicture() {
  pictureDirty_ = true;
  touchRevision();
}

void TextField::setText(const QString& t) {
  if (t == text_) return;
  text_ = t;
  invalidateLayout();
}

void TextField::setFontName(const QString& f) {
  if (f == font_) return;
  font_ = f;
  invalidateLayout();
}

void TextField::setFontSize(double s) {
  // A bad size leaves the current one in place, whereas the constructor falls back to 12.
  if (!std::isfinite(s) || s <= 0 || s == fontSize_) return;
  fontSize_ = s;
  invalidateLayout();
}

void TextField::setColor(unsigned c) {
  // Masked before the comparison, so 0xFF112233 after 0x112233 is no change and costs no rebuild.
  c &= 0xFFFFFF;
  if (c == color_) return;
  color_ = c;
  invalidatePicture();
}

void TextField::setBold(bool b) {
  if (b == bold_) return;
  bold_ = b;
  invalidateLayout();
}

void TextField::setHAlign(HAlign a) {
  if (a == hAlign_) return;
  hAlign_ = a;
  invalidateLayout();
}

void TextField::setVAlign(VAlign a) {
  if (a == vAlign_) return;
  vAlign_ = a;
  invalidateLayout();
}

void TextField::setAutoSize(AutoSize a) {
  if (a == autoSize_) return;
  autoSize_ = a;
  invalidateLayout();
}

void TextField::setWordWrap(bool w) {
  if (w == wordWrap_) return;
  wordWrap_ = w;
  invalidateLayout();
}

void TextField::setBoxSize(double w, double h) {
  w = side(w);
  h = side(h);
  if (w == boxW_ && h == boxH_) return;
  boxW_ = w;
  boxH_ = h;
  invalidateLayout();
}

double TextField::boxWidth() const {
  layout();
  return layoutW_;
}

double TextField::boxHeight() const {
  layout();
  return layoutH_;
}

QRectF TextField::textBounds() const {
  layout();
  return textBounds_;
}

QRectF TextField::localRect() const {
  layout();
  return {0, 0, layoutW_, layoutH_};
}

// Works in two passes: the first breaks the text into lines stacked from y = 0 and measures them;
// the second moves each line to its aligned place, which needs the final box size.
void TextField::layout() const {
  if (!layoutDirty_) return;
  layoutDirty_ = false;
  const bool fixedWidth = autoSize_ == AutoSize::None || autoSize_ == AutoSize::Vertical;
  const bool fixedHeight = autoSize_ == AutoSize::None || autoSize_ == AutoSize::Horizontal;
  const bool wrap = wordWrap_ && fixedWidth;

  // Plain text: every kind of line end is a line break, nothing else is markup.
  QString plain = text_;
  // The pair goes first; otherwise "a\r\nb" would become two breaks and gain an empty line.
  plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  // QTextLayout breaks lines at the Unicode line separator, not at a newline character.
  plain.replace(QLatin1Char('\n'), QChar::LineSeparator);

  // An empty text has no lines to lay out or draw (a control often is one until it is given
  // its text): no font is looked up for it.
  layout_.reset();
  const double lineWidth = wrap ? std::max(0.0, boxW_ - 2 * kGutter) : kUnbounded;
  double textW = 0, textH = 0;
  std::vector<QTextLine> lines;
  if (!plain.isEmpty()) {
    layout_ = std::make_unique<QTextLayout>(plain, Fonts::font(font_, fontSize_, bold_));
    QTextOption option;
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout_->setTextOption(option);
    layout_->beginLayout();
    for (QTextLine line = layout_->createLine(); line.isValid(); line = layout_->createLine()) {
      line.setLeadingIncluded(true);
      line.setLineWidth(lineWidth);
      line.setPosition(QPointF(0, textH));
      textH += line.height();
      textW = std::max(textW, line.naturalTextWidth());
      lines.push_back(line);
    }
    layout_->endLayout();
  }

  // An auto-sized side is rounded up before the gutters are added: text 40.3 wide gives 41 + 4 =
  // 45.
  layoutW_ = fixedWidth ? boxW_ : std::ceil(textW) + 2 * kGutter;
  layoutH_ = fixedHeight ? boxH_ : std::ceil(textH) + 2 * kGutter;
  const double innerW = layoutW_ - 2 * kGutter, innerH = layoutH_ - 2 * kGutter;

  double top = kGutter;
  // Only spare room is shared out: text 20 high in a box of 50 has innerH 46, so top is 2 + 13 =
  // 15 centered and 2 + 26 = 28 at the bottom.
  if (textH < innerH) {
    if (vAlign_ == VAlign::Center) top += (innerH - textH) / 2;
    if (vAlign_ == VAlign::Bottom) top += innerH - textH;
  }
  textBounds_ = QRectF();
  for (QTextLine& line : lines) {
    const double w = line.naturalTextWidth();
    double left = kGutter;
    if (w < innerW) {
      if (hAlign_ == HAlign::Center) left += (innerW - w) / 2;
      if (hAlign_ == HAlign::Right) left += innerW - w;
    }
    // A QTextLine is a handle into the layout, so moving it here moves what draw() paints. From
    // here on line.y() includes top, which the rectangle below relies on.
    line.setPosition(QPointF(left, top + line.y()));
    const QRectF r(left, line.y(), w, line.height());
    textBounds_ = textBounds_.isNull() ? r : textBounds_.united(r);
  }
}

void TextField::buildPicture() const {
  layout();
  if (!pictureDirty_) return;
  pictureDirty_ = false;
  ++cacheBuilds_;
  // Cleared before the early returns, so each of them leaves a null image that render() skips.
  cache_ = QImage();
  // This also covers empty text, for which layout_ is null and must not be drawn.
  if (textBounds_.isEmpty()) return;
  // Glyphs may reach a little past their advance; the gutter leaves room for that, the box
  // cuts off the rest.
  const QRectF box(0, 0, layoutW_, layoutH_);
  // Rounds outwards to whole pixels: bounds from x = 10.4 to 30.2 widen to 8.4 and 32.2 and give 8
  // to 33.
  const QRect area =
      (textBounds_.adjusted(-kGutter, -kGutter, kGutter, kGutter) & box).toAlignedRect() & box.toAlignedRect();
  if (area.isEmpty()) return;
  QImage picture(area.size(), QImage::Format_ARGB32_Premultiplied);
  if (picture.isNull()) return;
  picture.fill(0);
  {
    // The inner scope ends the painter before the image it paints on is moved into the cache.
    QPainter p(&picture);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(QColor(QRgb(0xFF000000u | color_)));
    // Shifts the area's top left to the picture's origin; cacheOffset_ puts it back when
    // rendering.
    layout_->draw(&p, -QPointF(area.topLeft()));
  }
  cache_ = std::move(picture);
  cacheOffset_ = area.topLeft();
}

const QImage& TextField::cachedImage() const {
  buildPicture();
  return cache_;
}

void TextField::render(RenderContext& ctx) {
  buildPicture();
  if (cache_.isNull()) return;
  ctx.drawImage(cache_, cacheOffset_, true);
}

}  // namespace vesto
