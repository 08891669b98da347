#pragma once

#include <QString>

// The kinds of colour adjustment of the photo booth's sliders.
class CursorEnum {
 public:
  CursorEnum() = delete;
  static inline const QString hue = QStringLiteral("HUE");
  static inline const QString contrast = QStringLiteral("CONTRAST");
  static inline const QString saturation = QStringLiteral("SATURATION");
};
