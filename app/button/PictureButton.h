#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "controls/Button.h"
#include "vesto/AssetManager.h"

namespace gestures {
class TapGesture;
}

// A button of two pictures (up, and while pressed) with a tap gesture: the back buttons, info
// buttons and picture buttons of the screens. Pictures come from the navigation assets unless
// another manager is given.
class PictureButton : public controls::Button {
 public:
  PictureButton(const QString& up, const QString& down = {},
                const std::shared_ptr<vesto::AssetManager>& assets = nullptr);

  // Runs fn on each tap (replacing an earlier one).
  void onTap(std::function<void()> fn);
  // Taps do nothing from now on.
  void stopTaps();
  // Swaps the pictures.
  void setPictures(const QString& up, const QString& down);

 private:
  std::shared_ptr<vesto::AssetManager> assets_;
  std::shared_ptr<gestures::TapGesture> tap_;
  std::function<void()> fn_;
};
