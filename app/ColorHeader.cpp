/*
 * Draws an outlined frame with a title and subtitle inside it, sized from the stage and the
 * orientation. The constructor stores the values and waits for the stage; arrival builds the text
 * fields and the shape once and then runs the layout pass. That pass can be repeated at every
 * resize, since it derives positions and font sizes anew from the current globals.
 */
#include "ColorHeader.h"

#include <cmath>
#include <utility>

#include "globalvars/GlobalVars.h"
#include "ui/vesto_ui/SizeUI_Vesto.h"
#include "vesto/Shape.h"
#include "vesto/TextField.h"

ColorHeader::ColorHeader(const QString& title, const QString& subtitle, unsigned color)
    : thickness(14 * GlobalVars::layoutScaleX()), title_(title), subtitle_(subtitle), color_(color) {
  addEventListener(ADDED_TO_STAGE, this, &ColorHeader::onAddedToStage);
}

void ColorHeader::onAddedToStage() {
  // The shape also marks the header as built, so a second arrival on the stage keeps the existing
  // objects.
  if (shape) return;
  const double sy = GlobalVars::layoutScaleY();
  title_textfield = std::make_shared<vesto::TextField>(100, 100, title_, "korvelHd", GlobalVars::titleSize * sy, color_);
  title_textfield->setAutoSize(vesto::AutoSize::BothDirections);
  title_textfield->setHAlign(vesto::HAlign::Left);
  title_textfield->setVAlign(vesto::VAlign::Top);
  const QString sub = subtitle_ == "NONE" ? QStringLiteral(" ") : "> " + subtitle_;
  subtitle_textfield =
      std::make_shared<vesto::TextField>(100, 100, sub, "korvelHd", GlobalVars::subtitleSize * sy, 0xFFFFFF);
  subtitle_textfield->setAutoSize(vesto::AutoSize::BothDirections);
  subtitle_textfield->setHAlign(vesto::HAlign::Left);
  subtitle_textfield->setVAlign(vesto::VAlign::Top);
  shape = std::make_shared<vesto::Shape>();
  onResize();
}

void ColorHeader::onResize(core::Event*) {
  // A resize before arrival is ignored; arrival runs the pass itself.
  if (!shape || !stage()) return;
  const double t = thickness;
  const double X = SizeUI_Vesto::StageXMax, Y = SizeUI_Vesto::StageYMax;
  const double sx = GlobalVars::layoutScaleX(), sy = GlobalVars::layoutScaleY();
  const bool portrait = GlobalVars::deviceOrientation == "PORTRAIT";
  // The line is centred on its path: with a width of 14 the path runs at 7 and the ink covers 0 to
  // 14.
  left_ = t * 0.5;
  right_ = X - t * 0.5;
  top_ = t * 0.5;
  bottom_ = top_ + Y * (portrait ? 0.238 : 0.312);
  title_textfield->setPosition(40 * sx, (portrait ? 70 : 50) * sy);
  subtitle_textfield->setPosition(40 * sx, (portrait ? 130 : 110) * sy);
  // A text too long for the frame (a German subtitle, a narrow stage) is set smaller until it
  // ends inside the frame's line.
  const double room = right_ - t * 0.5 - 40 * sx - t;
  // Starting from the full size lets a shrunk text grow back on a wider stage. With room 572 and a
  // width of 715 the size is multiplied by 0.8; the rounds repeat because width need not follow
  // font size exactly.
  for (auto& [field, size] : {std::pair{title_textfield.get(), GlobalVars::titleSize * sy},
                              std::pair{subtitle_textfield.get(), GlobalVars::subtitleSize * sy}}) {
    field->setFontSize(size);
    for (int i = 0; i < 3 && field->width() > room && room > 0; ++i)
      field->setFontSize(field->fontSize() * room / field->width());
  }

  shape->clear();
  // Square ends and corners: the outline stays within the stage, so nothing of it reaches into
  // the page beside this one on the menu, and the top-right corner is closed.
  shape->lineStyle(t, color_, 1, vesto::LineCaps::None, vesto::LineJoints::Miter);
  // Starts at x = 0, half a line before the corner, to fill the top-left corner where the outline
  // closes.
  shape->moveTo(left_ - t * 0.5, top_);
  shape->lineTo(right_, top_);
  shape->lineTo(right_, bottom_);
  shape->lineTo(left_, bottom_);
  shape->lineTo(left_, top_);
  // Index 0 keeps the frame behind the texts.
  addChildAt(shape, 0);
  if (!textsAdded_) {
    textsAdded_ = true;
    addChild(title_textfield);
    addChild(subtitle_textfield);
  }
}
