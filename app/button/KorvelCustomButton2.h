#pragma once

#include <QString>

#include "controls/Button.h"

// A full-width text button of the products list: a left-aligned, wrapping label, white when
// idle and blue while pressed; no pictures.
class KorvelCustomButton2 : public controls::Button {
 public:
  static inline const QString NORMAL_STATE = QStringLiteral("normal");
  static inline const QString DOWN_STATE = QStringLiteral("down");

  explicit KorvelCustomButton2(const QString& label, int id = -1);

  // "normal": white idle, blue pressed; "down" swaps the colours; other texts change nothing.
  void setState(const QString& state);

  int _id;

 private:
  void onAddedToStage();
  void fitWidth();
  QString state_;
};
