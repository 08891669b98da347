/*
 * Stacks a label on a black band and turns a recognised tap into a bubbling event that carries the
 * row's key.
 */
#include "drivemode/MoodItem.h"

#include "events/MoodEvents.h"
#include "gestures/GestureEvent.h"
#include "gestures/TapGesture.h"
#include "globalvars/GlobalVars.h"
#include "ui/vesto_ui/SizeUI_Vesto.h"
#include "vesto/Shape.h"
#include "vesto/TextField.h"

MoodItem::MoodItem(const QString& title, const QString& text) : text_(text) {
  band = std::make_shared<vesto::Shape>();
  band->lineStyle(1, 0x000000);
  band->beginFill(0x000000);
  band->drawRect(0, 0, SizeUI_Vesto::StageXMax - 20, ROW_HEIGHT);
  band->endFill();
  addChild(band);
  label = std::make_shared<vesto::TextField>(0, 0, title, "korvelHd",
                                             GlobalVars::titleSize * GlobalVars::layoutScaleY(), 0x58A4DE);
  label->setHAlign(vesto::HAlign::Left);
  label->setVAlign(vesto::VAlign::Top);
  // The field starts at size 0 by 0, so it has to grow with its text in both directions.
  label->setAutoSize(vesto::AutoSize::BothDirections);
  addChild(label);
  tap_ = gestures::TapGesture::create(this, this);
  tap_->addEventListener(gestures::GestureEvent::GESTURE_RECOGNIZED, this, "tap", [this](core::Event&) {
    MoodEvents e(MoodEvents::MoodEvents_TAP);
    // Listeners get the stored key, not the title on show, so the title can change without
    // affecting them.
    e.mood = text_;
    dispatchEvent(e);
  });
}
