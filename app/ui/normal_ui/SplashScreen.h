#pragma once

#include <memory>

#include "vesto/DisplayObjectContainer.h"
#include "vesto/Image.h"

// The launch picture on the native display, shown from the app's arrival on the stage until
// the scene root starts; it fits itself to the native stage on every resize.
class SplashScreen : public vesto::Sprite {
 public:
  static SplashScreen& getInstance();
  static std::shared_ptr<SplashScreen> getInstancePtr();
  // Drops the singleton (tests).
  static void resetInstance();

  // Follows the native layout, chooses and shows the picture centred on its origin, lays out.
  void init();
  // Fits the picture inside the stage (proportions kept) with its centre on the stage's centre.
  void resizeEvent(core::Event* ignored = nullptr);
  // Stops following the native layout.
  void stopSplash();

  std::shared_ptr<vesto::Sprite> inner;
  std::shared_ptr<vesto::Image> picture;

 private:
  SplashScreen() = default;
};
