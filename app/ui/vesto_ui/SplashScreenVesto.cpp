/*
 * Holds the launch picture of the 2D scene in a singleton made on first use. init may run again:
 * the first call creates the image, later ones only change its texture.
 */
#include "ui/vesto_ui/SplashScreenVesto.h"

#include "ui/EmbeddedPictures.h"
#include "ui/LaunchPicture.h"

namespace {
std::shared_ptr<SplashScreenVesto>& slot() {
  static std::shared_ptr<SplashScreenVesto> s;
  return s;
}
}  // namespace

SplashScreenVesto& SplashScreenVesto::getInstance() { return *getInstancePtr(); }

std::shared_ptr<SplashScreenVesto> SplashScreenVesto::getInstancePtr() {
  auto& s = slot();
  if (!s) s.reset(new SplashScreenVesto());
  return s;
}

void SplashScreenVesto::resetInstance() { slot().reset(); }

void SplashScreenVesto::init() {
  // Shown as soon as it is decoded; the start goes on meanwhile.
  auto texture = EmbeddedPictures::textureSoon(launchPictureName(), this, [this](vesto::TexturePtr t) {
    if (picture) picture->setTexture(std::move(t));
  });
  if (picture) {
    picture->setTexture(texture);
  } else {
    picture = std::make_shared<vesto::Image>(texture);
    addChild(picture);
  }
}
