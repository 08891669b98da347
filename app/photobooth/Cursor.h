#pragma once

#include <QString>
#include <memory>

#include "controls/Slider.h"
#include "vesto/DisplayObjectContainer.h"
#include "vesto/Image.h"

// One colour slider of the photo booth: the graduation picture with a horizontal slider over it
// (live dragging, range low..high in steps). Every change of the value, by finger or by code,
// sends a bubbling CursorEvents_ADJUST with the slider's kind and value.
class Cursor : public vesto::Sprite {
 public:
  Cursor(const QString& kind, double low = -1, double high = 1, double step = 0.1);

  // Back to 0.
  void resetValue();

  QString kind;
  std::shared_ptr<vesto::Image> graduation;
  std::shared_ptr<controls::Slider> slider;

 private:
  void onChange();
};
