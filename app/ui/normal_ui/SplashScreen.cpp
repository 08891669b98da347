/*
 * Shows the launch picture inside a sprite whose origin is the picture's centre, so centring the
 * sprite centres the picture. init builds both once, subscribes to the layout service and lays out
 * at once; later resizes arrive through resizeEvent until stopSplash.
 */
#include "ui/normal_ui/SplashScreen.h"

#include "ui/EmbeddedPictures.h"
#include "ui/LaunchPicture.h"
#include "ui/normal_ui/SetRegPoint.h"
#include "ui/normal_ui/SizeUI.h"

namespace {
std::shared_ptr<SplashScreen>& slot() {
  static std::shared_ptr<SplashScreen> s;
  return s;
}
}  // namespace

SplashScreen& SplashScreen::getInstance() { return *getInstancePtr(); }

std::shared_ptr<SplashScreen> SplashScreen::getInstancePtr() {
  auto& s = slot();
  if (!s) s.reset(new SplashScreen());
  return s;
}

void SplashScreen::resetInstance() { slot().reset(); }

void SplashScreen::init() {
  SizeUI::getInstance().addEventListener(SizeUIBase::DONE_RESIZE, this, "resize",
                                         [this](core::Event& e) { resizeEvent(&e); });
  if (!inner) {
    inner = std::make_shared<vesto::Sprite>();
    addChild(inner);
    // Shown as soon as it is decoded; the start goes on meanwhile.
    picture = std::make_shared<vesto::Image>(
        EmbeddedPictures::textureSoon(launchPictureName(), this, [this](vesto::TexturePtr t) {
          if (picture) picture->setTexture(std::move(t));
        }));
    picture->setSmoothing(true);
    inner->addChild(picture);
    SetRegPoint::setPoint(inner.get(), picture->width() / 2, picture->height() / 2);
  }
  resizeEvent();
}

void SplashScreen::resizeEvent(core::Event*) {
  if (!inner) return;
  SizeUI::getInstance().getSizeAbs(inner.get(), 0, 0, "ratio");
  SizeUI::getInstance().getPosition("center", inner.get());
}

// The name "resize" must match the one used in init.
void SplashScreen::stopSplash() { SizeUI::getInstance().removeEventListener(SizeUIBase::DONE_RESIZE, this, "resize"); }
