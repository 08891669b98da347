/*
 * Shows a picture button with a wrapped label beside it. The parts are created on the first
 * arrival on the stage, while the resize listener is added on each arrival and removed on each
 * departure. Both the arrival and the resize event lead to layout, which works from the current
 * scale.
 */
#include "safety/CareButton.h"

#include "globalvars/GlobalVars.h"
#include "ui/vesto_ui/SizeUI_Vesto.h"
#include "vesto/Image.h"

CareButton::CareButton(std::shared_ptr<vesto::Texture> texture, const QString& text)
    : texture_(std::move(texture)), label_(text) {
  addEventListener(ADDED_TO_STAGE, this, &CareButton::onAddedToStage);
  addEventListener(REMOVED_FROM_STAGE, this, &CareButton::onRemovedFromStage);
}

void CareButton::onAddedToStage() {
  if (!button) {
    button = std::make_shared<controls::Button>();
    button->setSkin(controls::Button::State::Up, std::make_shared<vesto::Image>(texture_));
    // Read before layout scales the button, because the pivot is set in unscaled units.
    buttonHeight_ = button->height();
    text = std::make_shared<vesto::TextField>(SizeUI_Vesto::StageXMax / 2, 60, label_, "korvelHd",
                                              GlobalVars::titleSize * GlobalVars::layoutScaleY(), 0xFFFFFF);
    text->setHAlign(vesto::HAlign::Center);
    text->setWordWrap(true);
    text->setAutoSize(vesto::AutoSize::Vertical);
    addChild(button);
    addChild(text);
  }
  SizeUI_Vesto::getInstance().addEventListener(SizeUIBase::DONE_RESIZE, this, &CareButton::layout);
  layout();
}

void CareButton::onRemovedFromStage() {
  SizeUI_Vesto::getInstance().removeEventListener(SizeUIBase::DONE_RESIZE, this, &CareButton::layout);
}

void CareButton::layout() {
  if (!button || !stage()) return;
  SizeUI_Vesto::getInstance().getSizeAbs(button.get(), 0.25, 0.25, "keepRatio");
  button->setPivotX(0);
  button->setPivotY(buttonHeight_ / 2);
  text->setFontSize(GlobalVars::titleSize * GlobalVars::layoutScaleY());
  text->setBoxSize(SizeUI_Vesto::StageXMax / 2, text->boxHeight());
  text->setPivotX(0);
  // Taken after font size and width are set, since the box's height follows the wrapped text. With
  // both pivots at mid-height, sharing the button's y lines the two up.
  text->setPivotY(text->boxHeight() / 2);
  text->setPosition(button->x() + button->width(), button->y());
}
