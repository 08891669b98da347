/*
 * Lays a slider over a graduation picture and reports its value as an event tagged with the kind.
 * onChange is the single way out, for drags and for resetValue alike.
 */
#include "photobooth/Cursor.h"

#include "events/CursorEvents.h"
#include "globalvars/GlobalVars.h"

namespace {
std::shared_ptr<vesto::Image> boothPicture(const QString& name) {
  auto assets = GlobalVars::ASSETS_MANAGER_PHOTOBOOTH;
  return std::make_shared<vesto::Image>(assets ? assets->getTexture(name) : nullptr);
}
}  // namespace

Cursor::Cursor(const QString& kind, double low, double high, double step) : kind(kind) {
  graduation = boothPicture("scaleBis");
  graduation->setTouchable(false);
  addChild(graduation);
  slider = std::make_shared<controls::Slider>();
  slider->setLiveDragging(true);
  slider->setRange(low, high);
  slider->setStep(step);
  slider->setPage(0);
  // The starting value is set before the CHANGE listener exists, so construction sends no event.
  slider->setValue(0);
  // The slider takes the picture's size, so the graduation must be created first.
  slider->setSize(graduation->width(), graduation->height());
  slider->setX(graduation->x());
  slider->setThumbSkin(controls::Slider::ThumbState::Normal, boothPicture("cursor"));
  slider->setThumbSkin(controls::Slider::ThumbState::Down, boothPicture("cursor"));
  slider->setThumbSkin(controls::Slider::ThumbState::Hover, boothPicture("cursor"));
  slider->addEventListener(controls::Slider::CHANGE, this, &Cursor::onChange);
  addChild(slider);
}

void Cursor::resetValue() { slider->setValue(0); }

void Cursor::onChange() {
  CursorEvents e(CursorEvents::CursorEvents_ADJUST);
  e.adjustType = kind;
  e.value = slider->value();
  dispatchEvent(e);
}
