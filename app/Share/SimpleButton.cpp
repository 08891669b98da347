/*
 * Builds a push button whose size follows its text: the constructor measures the label, draws the
 * background to fit, centres the label over it and hooks up the touch that runs the command.
 */
#include "Share/SimpleButton.h"

#include "vesto/Shape.h"
#include "vesto/TextField.h"
#include "vesto/TouchEvent.h"

SimpleButton::SimpleButton(const QString& label, double width, Command command)
    : background_(std::make_shared<vesto::Shape>()),
      label_(std::make_shared<vesto::TextField>(0, 0, label, QStringLiteral("_sans"), kLabelSize, 0xFFFFFF)),
      command_(std::move(command)),
      width_(width) {
  label_->setAutoSize(vesto::AutoSize::BothDirections);
  label_->setWordWrap(false);
  label_->setTouchable(false);
  // Read after auto-sizing, because the field starts at 0 by 0. A label height of 50 gives a
  // button height of 55, a corner size of 20 and a label top of 2.5.
  const double labelHeight = label_->height();
  height_ = 1.1 * labelHeight;
  background_->beginFill(kFill);
  background_->lineStyle(kOutline, 0x000000);
  background_->drawRoundRect(0, 0, width_, height_, 0.4 * labelHeight, 0.4 * labelHeight);
  background_->endFill();
  label_->setPosition((width_ - label_->width()) / 2, (height_ - labelHeight) / 2);
  addChild(background_);
  addChild(label_);
  addEventListener(vesto::TouchEvent::TOUCH, this, "click", [this](core::Event& e) {
    if (static_cast<vesto::TouchEvent&>(e).getTouch(this, vesto::TouchPhase::Ended) && command_) command_();
  });
}
