#pragma once

#include <QString>

// How a recommendation screen was opened, which chooses its layout and frame colour.
class RecoLaunchTypeEnum {
 public:
  RecoLaunchTypeEnum() = delete;
  // Opened by the rule engine while driving: the drive layout, closed after 10 s.
  static inline const QString drive = QStringLiteral("DRIVE");
  // Opened from the products list: the list layout with back and get buttons.
  static inline const QString productFamily = QStringLiteral("PRODUCT_FAMILY");
};
