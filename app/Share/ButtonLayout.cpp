/*
 * Stacks buttons downwards, with nextY_ holding the top of the next one.
 */
#include "Share/ButtonLayout.h"

ButtonLayout::ButtonLayout(double stageWidth) : stageWidth_(stageWidth) {}

std::shared_ptr<SimpleButton> ButtonLayout::addButton(const QString& label, Command command) {
  auto button = std::make_shared<SimpleButton>(label, stageWidth_ - 2 * kMargin, std::move(command));
  button->setPosition(kMargin, nextY_);
  // After a first button 50 high, the next starts at 14 + 50 + 14 = 78.
  nextY_ += button->buttonHeight() + kGap;
  addChild(button);
  buttons_.push_back(button);
  return button;
}
