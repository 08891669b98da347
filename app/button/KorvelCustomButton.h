#pragma once

#include <QRectF>
#include <QString>

#include "controls/Button.h"

// The standard button: the brand's two button pictures and a label in "korvelHd" at size 28.
// Its height is 6 % of the stage's longer side in the orientation at creation; its width 278,
// or wider for a long label.
class KorvelCustomButton : public controls::Button {
 public:
  static inline const QString NORMAL_STATE = QStringLiteral("normal");
  static inline const QString DOWN_STATE = QStringLiteral("down");

  explicit KorvelCustomButton(const QString& label);

  // "normal": passive picture and white label, active and black while pressed; "down" swaps
  // them. Any other text changes nothing.
  void setState(const QString& state);
  const QString& state() const { return state_; }

  // The label's font size (28 unless changed). The width follows the label as at creation
  // (278, or the label's width + 15); the height stays.
  void setTextSize(double size);
  double textSize() const { return textSize_; }

  // Whether the label's line lies inside the rounded frame of the button's pictures, at least
  // margin pixels from the frame's inner edge.
  bool textInsideFrame(double margin) const;

 private:
  void sizeToLabel();
  void applyLook();

  QString state_;
  double textSize_;
  double height_;
};
