#pragma once

#include <QString>
#include <memory>

#include "vesto/DisplayObjectContainer.h"
#include "vesto/Image.h"
#include "vesto/TextField.h"

class PictureButton;

// The settings screen's country box: the chosen name in a box, and an arrow beside it whose tap
// dispatches CommonEvents_TAP (bubbling) on the component.
class CountryComponent : public vesto::Sprite {
 public:
  // A null name shows as an empty text.
  explicit CountryComponent(const QString& name);

  // Replaces the shown name.
  void update(const QString& name);

  std::shared_ptr<vesto::Image> box;
  std::shared_ptr<PictureButton> arrow;
  std::shared_ptr<vesto::TextField> countryText;
};
