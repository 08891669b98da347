/*
 * Turns two picture names into button skins and keeps one callback that runs on each recognised
 * tap. The gesture is created at the first onTap and kept, so later calls swap just the callback;
 * stopTaps drops both, and a new onTap starts again.
 */
#include "button/PictureButton.h"

#include "gestures/GestureEvent.h"
#include "gestures/TapGesture.h"
#include "globalvars/GlobalVars.h"
#include "vesto/Image.h"

PictureButton::PictureButton(const QString& up, const QString& down,
                             const std::shared_ptr<vesto::AssetManager>& assets)
    : assets_(assets ? assets : GlobalVars::ASSETS_MANAGER_NAVIGATION) {
  setPictures(up, down);
}

void PictureButton::setPictures(const QString& up, const QString& down) {
  auto picture = [this](const QString& name) -> vesto::DisplayObjectPtr {
    if (name.isEmpty()) return nullptr;
    // An empty name gives no skin, while a missing manager still gives an Image, on a null
    // texture.
    return std::make_shared<vesto::Image>(assets_ ? assets_->getTexture(name) : nullptr);
  };
  setSkin(State::Up, picture(up));
  setSkin(State::Down, picture(down));
}

void PictureButton::onTap(std::function<void()> fn) {
  fn_ = std::move(fn);
  if (!tap_) {
    tap_ = gestures::TapGesture::create(this, this);
    tap_->addEventListener(gestures::GestureEvent::GESTURE_RECOGNIZED, this, "tap", [this](core::Event&) {
      if (fn_) {
        auto fn = fn_;  // the handler may dispose this button
        fn();
      }
    });
  }
}

void PictureButton::stopTaps() {
  fn_ = nullptr;
  if (tap_) tap_->dispose();
  tap_.reset();
}
