/*
 * Builds a label whose text size is computed from the layout scale once, at construction, so a
 * later change of scale leaves that number as it was.
 */
#include "label/KorvelCustomLabel.h"

#include <cmath>

#include "globalvars/GlobalVars.h"

namespace {
controls::TextFormat labelFormat() {
  controls::TextFormat f;
  f.font = "korvelHd";
  f.size = GlobalVars::descriptionSize * GlobalVars::layoutScaleY();
  f.color = 0xFFFFFF;
  f.align = vesto::HAlign::Center;
  return f;
}
}  // namespace

KorvelCustomLabel::KorvelCustomLabel(const QString& text, double width, double height)
    : controls::Label(text, labelFormat()) {
  setEmbedFonts(true);
  setFixedSize(width, height);
}
