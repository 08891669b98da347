#pragma once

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

 private:
  QString state_;
};
