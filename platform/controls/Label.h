#pragma once

#include <QString>
#include <memory>

#include "controls/TextFormat.h"
#include "vesto/DisplayObjectContainer.h"
#include "vesto/TextField.h"

namespace controls {

// A text in a TextFormat. Without a fixed width it is one line (explicit line breaks aside)
// as wide as its text; with one, the text wraps at that width and the height follows it
// unless a height is fixed too. The text sits at the top of a fixed height.
class Label : public vesto::DisplayObjectContainer {
 public:
  explicit Label(const QString& text = {}, const TextFormat& format = {});

  const QString& text() const { return text_; }
  void setText(const QString& text);
  const TextFormat& textFormat() const { return format_; }
  void setTextFormat(const TextFormat& format);

  // Fixes the width and the height; a negative (or not finite) side follows the text.
  void setFixedSize(double width, double height);
  // The fixed sides, or -1 where the text decides.
  double fixedWidth() const { return fixedW_; }
  double fixedHeight() const { return fixedH_; }

  // The text uses the embedded font of its alias (a plain setting: every alias is embedded here).
  bool embedFonts() const { return embedFonts_; }
  void setEmbedFonts(bool embed) { embedFonts_ = embed; }
  // Asks whoever places the label to put it on whole pixels.
  bool snapToPixels() const { return snapToPixels_; }
  void setSnapToPixels(bool snap) { snapToPixels_ = snap; }

  // The text field that shows the text.
  const std::shared_ptr<vesto::TextField>& textField() const { return field_; }

 private:
  void update();

  QString text_;
  TextFormat format_;
  double fixedW_ = -1;
  double fixedH_ = -1;
  bool embedFonts_ = false;
  bool snapToPixels_ = false;
  std::shared_ptr<vesto::TextField> field_;
};

}  // namespace controls
