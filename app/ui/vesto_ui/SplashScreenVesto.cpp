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
  auto texture = EmbeddedPictures::texture(launchPictureName());
  if (picture) {
    picture->setTexture(texture);
  } else {
    picture = std::make_shared<vesto::Image>(texture);
    addChild(picture);
  }
}
