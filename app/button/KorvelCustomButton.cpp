#include "button/KorvelCustomButton.h"

#include "globalvars/GlobalVars.h"
#include "ui/EmbeddedPictures.h"
#include "ui/vesto_ui/SizeUI_Vesto.h"
#include "vesto/Image.h"
#include "vesto/TextField.h"

namespace {
controls::TextFormat format(unsigned color, double size) {
  controls::TextFormat f;
  f.font = "korvelHd";
  f.size = size;
  f.color = color;
  f.align = vesto::HAlign::Center;
  return f;
}

// The frame of the button pictures, in their own pixels: a 278 by 64 picture with a rounded
// rectangle of corner radius 18 stroked 4 wide half a pen in from its edges (the pictures are
// drawn by the build's picture tool). Its inner edge: 4 in from every side, corners of radius 16.
constexpr double kSkinW = 278, kSkinH = 64, kInnerInset = 4, kInnerRadius = 16;
}  // namespace

KorvelCustomButton::KorvelCustomButton(const QString& label)
    : controls::Button(label),
      textSize_(GlobalVars::subtitleSize),
      height_(0.06 *
              (GlobalVars::deviceOrientation == "LANDSCAPE" ? SizeUI_Vesto::StageXMax : SizeUI_Vesto::StageYMax)) {
  sizeToLabel();
  setEmbedFonts(true);
  setSnapToPixels(true);
  setState(NORMAL_STATE);
}

void KorvelCustomButton::sizeToLabel() {
  vesto::TextField measure(GlobalVars::buttonWidth, GlobalVars::buttonHeight, label(), "korvelHd", textSize_, 0xFFFFFF);
  measure.setAutoSize(vesto::AutoSize::BothDirections);
  double width = GlobalVars::buttonWidth;
  if (measure.width() + 15 >= GlobalVars::buttonWidth) width = measure.width() + 15;
  setFixedSize(width, height_);
}

void KorvelCustomButton::setState(const QString& state) {
  if (state != NORMAL_STATE && state != DOWN_STATE) return;
  state_ = state;
  applyLook();
}

void KorvelCustomButton::applyLook() {
  const bool normal = state_ == NORMAL_STATE;
  holdRefresh();
  auto passive = std::make_shared<vesto::Image>(EmbeddedPictures::texture("buttonPassif"));
  auto active = std::make_shared<vesto::Image>(EmbeddedPictures::texture("buttonActif"));
  const auto light = format(0xFFFFFF, textSize_), dark = format(0x000000, textSize_);
  setSkin(State::Up, normal ? passive : active);
  setSkin(State::Down, normal ? active : passive);
  setLabelFormat(State::Up, normal ? light : dark);
  setLabelFormat(State::Down, normal ? dark : light);
  setLabelFormat(State::SelectedUp, normal ? light : dark);
  setLabelFormat(State::SelectedDown, normal ? light : dark);
  releaseRefresh();
}

void KorvelCustomButton::setTextSize(double size) {
  if (!(size > 0) || size == textSize_) return;
  textSize_ = size;
  holdRefresh();
  sizeToLabel();
  applyLook();
  releaseRefresh();
}

bool KorvelCustomButton::textInsideFrame(double margin) const {
  const double w = fixedWidth(), h = fixedHeight();
  if (!(w > 0) || !(h > 0)) return false;
  const auto& field = labelDisplay()->textField();
  // The line in the button's space (the label sits directly in the button).
  const QRectF line =
      field->textBounds().translated(labelDisplay()->x() + field->x(), labelDisplay()->y() + field->y());
  // The pictures are stretched to the button: the frame's corners become quarter ellipses.
  const double sx = w / kSkinW, sy = h / kSkinH;
  const double left = kInnerInset * sx + margin, right = w - kInnerInset * sx - margin;
  const double top = kInnerInset * sy + margin, bottom = h - kInnerInset * sy - margin;
  if (line.left() < left || line.right() > right || line.top() < top || line.bottom() > bottom) return false;
  const double rx = kInnerRadius * sx - margin, ry = kInnerRadius * sy - margin;
  if (rx <= 0 || ry <= 0) return true;
  const double cx[2] = {left + rx, right - rx}, cy[2] = {top + ry, bottom - ry};
  for (const QPointF& p : {line.topLeft(), line.topRight(), line.bottomLeft(), line.bottomRight()}) {
    // A corner of the line that lies in one of the frame's corner squares must lie inside its arc.
    const double ox = p.x() < cx[0] ? p.x() - cx[0] : p.x() > cx[1] ? p.x() - cx[1] : 0;
    const double oy = p.y() < cy[0] ? p.y() - cy[0] : p.y() > cy[1] ? p.y() - cy[1] : 0;
    if ((ox / rx) * (ox / rx) + (oy / ry) * (oy / ry) > 1) return false;
  }
  return true;
}
