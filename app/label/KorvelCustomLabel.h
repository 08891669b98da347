#pragma once

#include <QString>

#include "controls/Label.h"

// A centred, multi-line white label in "korvelHd" at 26 scaled by the layout factor.
class KorvelCustomLabel : public controls::Label {
 public:
  // A width or height of -1 leaves that side to the text.
  explicit KorvelCustomLabel(const QString& text, double width = 500, double height = -1);
};
