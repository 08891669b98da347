/*
 * Sets up a themed button that is sized to its label and can be flipped between two looks. The
 * constructor measures the text, fixes the size and applies the normal look through setState(),
 * which swaps skins and label colours between the up and down states.
 */
#include "button/KorvelCustomButton.h"

#include "globalvars/GlobalVars.h"
#include "ui/EmbeddedPictures.h"
#include "ui/vesto_ui/SizeUI_Vesto.h"
#include "vesto/Image.h"
#include "vesto/TextField.h"

namespace {
controls::TextFormat format(unsigned color) {
  controls::TextFormat f;
  f.font = "korvelHd";
  f.size = GlobalVars::subtitleSize;
  f.color = color;
  f.align = vesto::HAlign::Center;
  return f;
}
}  // namespace

KorvelCustomButton::KorvelCustomButton(const QString& label) : controls::Button(label) {
  const double height = 0.06 * (GlobalVars::deviceOrientation == "LANDSCAPE" ? SizeUI_Vesto::StageXMax
                                                                              : SizeUI_Vesto::StageYMax);
  vesto::TextField measure(GlobalVars::buttonWidth, GlobalVars::buttonHeight, label, "korvelHd",
                           GlobalVars::subtitleSize, 0xFFFFFF);
  measure.setAutoSize(vesto::AutoSize::BothDirections);
  double width = GlobalVars::buttonWidth;
  // Keeps 15 units of room: with a buttonWidth of 200, a text of 180 stays at 200 while one of 190
  // widens the button to 205.
  if (measure.width() + 15 >= GlobalVars::buttonWidth) width = measure.width() + 15;
  setFixedSize(width, height);
  setEmbedFonts(true);
  setSnapToPixels(true);
  setState(NORMAL_STATE);
}

void KorvelCustomButton::setState(const QString& state) {
  const bool normal = state == NORMAL_STATE;
  // An unknown state leaves both the look and state_ as they were.
  if (!normal && state != DOWN_STATE) return;
  state_ = state;
  auto passive = std::make_shared<vesto::Image>(EmbeddedPictures::texture("buttonPassif"));
  auto active = std::make_shared<vesto::Image>(EmbeddedPictures::texture("buttonActif"));
  const auto light = format(0xFFFFFF), dark = format(0x000000);
  setSkin(State::Up, normal ? passive : active);
  setSkin(State::Down, normal ? active : passive);
  setLabelFormat(State::Up, normal ? light : dark);
  setLabelFormat(State::Down, normal ? dark : light);
  // The selected formats share the Up colour in both looks; only Down takes the opposite one.
  setLabelFormat(State::SelectedUp, normal ? light : dark);
  setLabelFormat(State::SelectedDown, normal ? light : dark);
}
