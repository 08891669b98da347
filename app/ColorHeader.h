#pragma once

#include <QString>
#include <memory>

#include "vesto/DisplayObjectContainer.h"

namespace vesto {
class Shape;
class TextField;
}  // namespace vesto

// The coloured header frame of a screen: an outline across the top of the stage with a title in
// the header colour and a white subtitle.
class ColorHeader : public vesto::Sprite {
 public:
  ColorHeader(const QString& title = "", const QString& subtitle = "", unsigned color = 0xFFFFFF);

  // Redraws the frame and places the texts for the current orientation.
  void onResize(core::Event* ignored = nullptr);

  std::shared_ptr<vesto::Shape> shape;
  std::shared_ptr<vesto::TextField> title_textfield;
  std::shared_ptr<vesto::TextField> subtitle_textfield;
  // Line width, fixed when the header is created.
  double thickness;

 private:
  void onAddedToStage();
  QString title_, subtitle_;
  unsigned color_;
  double left_ = 0, right_ = 0, top_ = 0, bottom_ = 0;
  bool textsAdded_ = false;
};
