/*
 * Wraps one child text field that holds the text and its look, so the control itself keeps only
 * its box size and the multi-line flag.
 */
#include "controls/TextInput.h"

#include "vesto/TextField.h"

namespace controls {

TextInput::TextInput(double width, double height)
    : w_(width), h_(height), field_(std::make_shared<vesto::TextField>(width, height)) {
  field_->setWordWrap(true);
  field_->setHAlign(vesto::HAlign::Left);
  field_->setVAlign(vesto::VAlign::Top);
  addChild(field_);
}

const QString& TextInput::text() const { return field_->text(); }

// In single-line mode only the part before the first line feed is kept.
void TextInput::setText(const QString& text) { field_->setText(multiline_ ? text : text.section('\n', 0, 0)); }

void TextInput::setEditorFormat(const QString& fontName, double size, unsigned color) {
  field_->setFontName(fontName);
  field_->setFontSize(size);
  field_->setColor(color);
}

void TextInput::setMultiline(bool on) {
  multiline_ = on;
  field_->setWordWrap(on);
}

}  // namespace controls
