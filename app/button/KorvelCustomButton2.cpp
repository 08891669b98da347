#include "button/KorvelCustomButton2.h"

#include <cmath>

#include "globalvars/GlobalVars.h"
#include "ui/vesto_ui/SizeUI_Vesto.h"
#include "vesto/Stage.h"

namespace {
controls::TextFormat format(unsigned color) {
  controls::TextFormat f;
  f.font = "korvelHd";
  f.size = 28;
  f.color = color;
  f.align = vesto::HAlign::Left;
  return f;
}
}  // namespace

KorvelCustomButton2::KorvelCustomButton2(const QString& label, int id) : controls::Button(), _id(id) {
  // The look is set up in one refresh, formats and width before the text: the label is laid
  // out once, in its final format, which counts when a list builds thousands of these.
  holdRefresh();
  setEmbedFonts(true);
  setSnapToPixels(true);
  setState(NORMAL_STATE);
  const double w = SizeUI_Vesto::StageXMax - 2 * 40 * GlobalVars::layoutScaleX();
  if (w > 0) {
    setLabelWrapWidth(w);
    setFixedSize(w, -1);
  }
  setLabel(label);
  releaseRefresh();
  addEventListener(ADDED_TO_STAGE, this, &KorvelCustomButton2::onAddedToStage);
}

void KorvelCustomButton2::onAddedToStage() {
  fitWidth();
  setState(NORMAL_STATE);
  SizeUI_Vesto::getInstance().addEventListener(SizeUIBase::DONE_RESIZE, this, &KorvelCustomButton2::fitWidth);
}

void KorvelCustomButton2::fitWidth() {
  vesto::Stage* st = stage();
  if (!st) return;
  const double sx = GlobalVars::layoutScaleX();
  const double w = st->stageWidth() - 2 * 40 * sx;
  if (w == labelWrapWidth() && w == width()) return;  // already fitted (the usual case on arrival)
  setLabelWrapWidth(w);
  setFixedSize(w, -1);
}

void KorvelCustomButton2::setState(const QString& state) {
  const bool normal = state == NORMAL_STATE;
  if (!normal && state != DOWN_STATE) return;
  if (state == state_) return;
  state_ = state;
  const auto white = format(0xFFFFFF), blue = format(0x58A4DE);
  setLabelFormat(State::Up, normal ? white : blue);
  setLabelFormat(State::Down, normal ? blue : white);
  setLabelFormat(State::SelectedUp, normal ? white : blue);
  setLabelFormat(State::SelectedDown, normal ? white : blue);
}
