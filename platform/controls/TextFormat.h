#pragma once

#include <QString>

#include "vesto/TextField.h"

namespace controls {

// How a control's text looks.
struct TextFormat {
  // A font alias registered with vesto::Fonts; an unknown alias gives the default sans font.
  QString font;
  double size = 12;
  unsigned color = 0x000000;
  bool bold = false;
  vesto::HAlign align = vesto::HAlign::Left;

  bool operator==(const TextFormat&) const = default;
};

}  // namespace controls
