#pragma once

#include <QString>
#include <memory>

#include "vesto/DisplayObjectContainer.h"

namespace vesto {
class TextField;
}

namespace controls {

// A multi-line text input of a fixed size: the text wraps at word boundaries within the box and
// what does not fit is cut off. The text is set by code (tests, the app) and by the person's
// editing; the editor's font, size and colour are set apart from the text.
class TextInput : public vesto::DisplayObjectContainer {
 public:
  TextInput(double width, double height);

  const QString& text() const;
  void setText(const QString& text);
  // The editor's look: a font alias, a pixel size (not scaled), a colour.
  void setEditorFormat(const QString& fontName, double size, unsigned color);
  void setMultiline(bool on);
  bool multiline() const { return multiline_; }
  double boxWidth() const { return w_; }
  double boxHeight() const { return h_; }
  // The field that draws the text.
  vesto::TextField* field() const { return field_.get(); }

  QRectF boundsWith(const QTransform& m) const override { return m.mapRect(QRectF(0, 0, w_, h_)); }

 private:
  double w_, h_;
  bool multiline_ = true;
  std::shared_ptr<vesto::TextField> field_;
};

}  // namespace controls
