#pragma once

#include <QString>
#include <memory>

#include "controls/Button.h"
#include "vesto/DisplayObjectContainer.h"
#include "vesto/TextField.h"
#include "vesto/Texture.h"

// The assistance page's call button: a picture button with its text to the right, both
// anchored at the middle of their left edge. Built once it is on the stage; while it is there
// it re-sizes and re-places its parts after every layout change of the 2D surface.
class CareButton : public vesto::Sprite {
 public:
  CareButton(std::shared_ptr<vesto::Texture> texture, const QString& text);

  // Both null until the button is first on the stage.
  std::shared_ptr<controls::Button> button;
  std::shared_ptr<vesto::TextField> text;

 private:
  void onAddedToStage();
  void onRemovedFromStage();
  void layout();
  std::shared_ptr<vesto::Texture> texture_;
  QString label_;
  double buttonHeight_ = 0;  // the button's unscaled height
};
