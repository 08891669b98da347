#pragma once

#include <QImage>
#include <memory>

#include "vesto/DisplayObject.h"

class QTextLayout;

namespace vesto {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };
// None: fixed box. BothDirections: the box takes the text's size. Vertical: the width is fixed
// and the height follows the (wrapped) text. Horizontal: the height is fixed, one line.
enum class AutoSize { None, BothDirections, Vertical, Horizontal };

// Plain text in a font alias (see Fonts), drawn from a cached image that is rebuilt only when
// the text or its format changes. The text sits in a box with a 2-pixel gutter on each side;
// what does not fit the box is cut off (text taller or wider than the box starts at its top
// left). With auto-size the box follows the text, and so do width() and height().
class TextField : public DisplayObject {
 public:
  TextField(double width, double height, const QString& text = {}, const QString& fontName = "korvelHd",
            double fontSize = 12, unsigned color = 0x000000, bool bold = false);
  ~TextField() override;

  const QString& text() const { return text_; }
  void setText(const QString& t);
  const QString& fontName() const { return font_; }
  void setFontName(const QString& f);
  double fontSize() const { return fontSize_; }
  void setFontSize(double s);
  unsigned color() const { return color_; }
  void setColor(unsigned c);
  bool bold() const { return bold_; }
  void setBold(bool b);
  HAlign hAlign() const { return hAlign_; }
  void setHAlign(HAlign a);
  VAlign vAlign() const { return vAlign_; }
  void setVAlign(VAlign a);
  AutoSize autoSize() const { return autoSize_; }
  void setAutoSize(AutoSize a);
  // Wraps at word boundaries (a word longer than a line anywhere) when the width is fixed.
  bool wordWrap() const { return wordWrap_; }
  void setWordWrap(bool w);
  // The box size (before scaling); resizing the box re-lays the text. With auto-size only the
  // fixed side counts. Negative or non-finite sides count as 0.
  void setBoxSize(double w, double h);
  // The box as laid out, auto-size applied.
  double boxWidth() const;
  double boxHeight() const;
  // The rectangle the text itself covers, in the field's own space.
  QRectF textBounds() const;

  void render(RenderContext& ctx) override;
  // The cached picture of the text (rebuilt when needed); exposed for tests.
  const QImage& cachedImage() const;
  int cacheBuilds() const { return cacheBuilds_; }

 protected:
  QRectF localRect() const override;

 private:
  void invalidateLayout();
  void invalidatePicture();
  void layout() const;
  void buildPicture() const;

  QString text_, font_;
  double fontSize_;
  unsigned color_;
  bool bold_;
  HAlign hAlign_ = HAlign::Center;
  VAlign vAlign_ = VAlign::Center;
  AutoSize autoSize_ = AutoSize::None;
  bool wordWrap_ = true;
  double boxW_, boxH_;
  mutable bool layoutDirty_ = true;
  mutable bool pictureDirty_ = true;
  mutable std::unique_ptr<QTextLayout> layout_;
  mutable double layoutW_ = 0, layoutH_ = 0;
  mutable QRectF textBounds_;
  mutable QImage cache_;
  mutable QPointF cacheOffset_;
  mutable int cacheBuilds_ = 0;
};

}  // namespace vesto
