/*
 * Keeps one text field in step with a text, a format and two optional fixed sides. A new text goes
 * straight to the field, while a new format or size is stored and then pushed as a whole by
 * update(). The setters return early when nothing changes.
 */
#include "controls/Label.h"

#include <cmath>

namespace controls {

namespace {
// Turns negative, NaN and infinite sides into -1, so that a free side has one value and
// setFixedSize can compare with ==. 0 stays a fixed side.
double side(double v) { return std::isfinite(v) && v >= 0 ? v : -1; }
}  // namespace

Label::Label(const QString& text, const TextFormat& format)
    : text_(text),
      format_(format),
      field_(std::make_shared<vesto::TextField>(0, 0, text, format.font, format.size, format.color, format.bold)) {
  field_->setVAlign(vesto::VAlign::Top);
  addChild(field_);
  update();
}

void Label::setText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  field_->setText(text);
}

void Label::setTextFormat(const TextFormat& format) {
  if (format == format_) return;
  format_ = format;
  update();
}

void Label::setFixedSize(double width, double height) {
  width = side(width);
  height = side(height);
  if (width == fixedW_ && height == fixedH_) return;
  fixedW_ = width;
  fixedH_ = height;
  update();
}

void Label::update() {
  field_->setFontName(format_.font);
  field_->setFontSize(format_.size);
  field_->setColor(format_.color);
  field_->setBold(format_.bold);
  field_->setHAlign(format_.align);
  // A width of 200 with a free height wraps the text at 200, lets the field grow vertically and
  // gives a box of 200 by 0.
  const bool fixedW = fixedW_ >= 0, fixedH = fixedH_ >= 0;
  field_->setWordWrap(fixedW);
  if (fixedW && fixedH) {
    field_->setAutoSize(vesto::AutoSize::None);
  } else if (fixedW) {
    field_->setAutoSize(vesto::AutoSize::Vertical);
  } else if (fixedH) {
    field_->setAutoSize(vesto::AutoSize::Horizontal);
  } else {
    field_->setAutoSize(vesto::AutoSize::BothDirections);
  }
  field_->setBoxSize(fixedW ? fixedW_ : 0, fixedH ? fixedH_ : 0);
}

}  // namespace controls
