#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "vesto/DisplayObject.h"

// Class-wide helpers shared by several parts of the app.
class GlobalFcts {
 public:
  GlobalFcts() = delete;

  // File name of the application descriptor in the installation folder.
  static inline const QString DESCRIPTOR_FILE = QStringLiteral("app.xml");

  // Removes every non-null object of the list from the container that holds it; the list itself
  // is left as it is.
  static void removeChildArray(const std::vector<vesto::DisplayObjectPtr>& children);

  // value + delta, clamped to min..max on the side it moves to. A delta of 0 or NaN gives value
  // unchanged, even outside min..max.
  static double executeThresholdConditions(int min, int max, double value, double delta);

  // The installed app version: the text of the descriptor's first versionNumber element in the
  // namespace of its root. A null text when the descriptor or the element is missing.
  static QString getAppVersion();

  // Header colour (0xRRGGBB) of a recommendation by its launch kind: "DRIVE" 0x58A4DE,
  // "PRODUCT_FAMILY" 0xE0E0E0, anything else 0.
  static unsigned getColorTemplate(const QString& launchType);
};
