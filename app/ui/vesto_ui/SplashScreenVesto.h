#pragma once

#include <memory>

#include "vesto/DisplayObjectContainer.h"
#include "vesto/Image.h"

// The launch picture inside the 2D scene, shown from the scene's creation until the menu is
// built. The scene root sizes and places it.
class SplashScreenVesto : public vesto::Sprite {
 public:
  static SplashScreenVesto& getInstance();
  static std::shared_ptr<SplashScreenVesto> getInstancePtr();
  // Drops the singleton (tests).
  static void resetInstance();

  // Chooses the picture for the device and shows it (origin at its top-left corner).
  void init();
  std::shared_ptr<vesto::Image> picture;

 private:
  SplashScreenVesto() = default;
};
