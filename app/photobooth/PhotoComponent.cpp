/*
 * Opens a camera, shows it on a surface turned to suit the system, and draws the surface's picture
 * into an image when a photo is wanted. launch() does the whole set-up, in the constructor and
 * again at each activation, and leaves the turn in m, from which takePhoto() works. stopCamera()
 * releases the camera, so a photo has to be taken before it.
 */
#include "photobooth/PhotoComponent.h"

#include <cmath>

#include "device/Services.h"
#include "globalvars/GlobalVars.h"
#include "photobooth/PhotoBooth.h"
#include "ui/EmbeddedPictures.h"
#include "ui/normal_ui/SizeUI.h"

namespace {
bool isIos() { return GlobalVars::OS == "IOS"; }
bool isAndroid() { return GlobalVars::OS == "ANDROID"; }
}  // namespace

// On a screen of 400 by 1000 Hc_ is 880, and the surface is 880 wide and 400 high until it is
// turned.
PhotoComponent::PhotoComponent()
    : W_(GlobalVars::SCREEN_WIDTH),
      Hc_(GlobalVars::SCREEN_HEIGHT - GlobalVars::SCREEN_HEIGHT * PhotoBooth::bottomSidePercentHeight) {
  // The camera delivers landscape frames: the surface is as wide as the preview is high.
  video_ = std::make_shared<native::CameraSurface>(static_cast<int>(Hc_), W_);
  video_->setTouchable(false);
  // Registered ahead of the camera checks, so a component that finds no camera now tries again at
  // the next activation.
  device::Services::application().addEventListener(device::Application::ACTIVATE, this, &PhotoComponent::onActivate);
  device::CameraKit& kit = device::Services::cameras();
  if (!kit.isSupported()) return;
  if (kit.defaultIndex() >= 0) launch();
}

PhotoComponent::~PhotoComponent() { stopCamera(); }

void PhotoComponent::registerWithHost() {
  NativeOverlays::cameraPreview = [] { return std::make_shared<PhotoComponent>(); };
}

void PhotoComponent::launch() {
  device::CameraKit& kit = device::Services::cameras();
  const auto list = kit.cameras();
  int chosen = -1;
  for (int i = 0; i < static_cast<int>(list.size()); ++i)
    if (list[i].position == device::CameraPosition::Front) {
      chosen = i;
      break;
    }
  if (chosen < 0) chosen = kit.defaultIndex();
  // On a repeated launch the previous camera is stopped before another is opened.
  if (camera_) camera_->stop();
  camera_ = kit.open(chosen);
  if (!camera_) return;

  m = QTransform();
  camera_->setMode({static_cast<int>(Hc_), W_, 24, 0, 100});
  if (isIos()) {
    m = QTransform().rotate(90);
    // The turn alone maps (x, y) to (-y, x), which puts the picture left of the screen. Moving it
    // right by W_ brings it back: with a width of 400, the corner (0, 400) lands on (0, 0).
    m = QTransform(m.m11(), m.m12(), m.m21(), m.m22(), W_, 0);
    video_->setMatrix(m);
  } else if (isAndroid()) {
    // m holds only the plain turn here. The shift and the mirroring below go on the surface alone,
    // so the turn back in takePhoto() leaves no offset.
    m = QTransform().rotate(-90);
    video_->setMatrix(m);
    video_->setX(video_->width());
    video_->setY(video_->height());
    // Along the surface's own (turned) y axis: the frame is mirrored as well as turned.
    video_->setScaleY(-1);
  } else {
    video_->setMatrix(QTransform());
  }
  addChild(video_);
  video_->attachCamera(camera_);
  camera_->start();

  // Each launch makes a new guide, so the old one has to go or the two would lie on top of each
  // other.
  if (maskImage) maskImage->removeFromParent();
  EmbeddedPictures::prefetch("faceGuide");
  maskImage =
      std::make_shared<vesto::Image>(EmbeddedPictures::textureSoon("faceGuide", this, [this](vesto::TexturePtr t) {
        if (!maskImage) return;
        // Back to scale 1 first, so that layoutGuide() does not start from the scale fitted to the
        // earlier texture.
        maskImage->setScale(1);
        maskImage->setTexture(std::move(t));
        layoutGuide();
      }));
  maskImage->setSmoothing(true);
  maskImage->setTouchable(false);
  addChild(maskImage);
  SizeUI::getInstance().addEventListener(SizeUI::DONE_RESIZE, this, &PhotoComponent::layoutGuide);
  SizeUI::getInstance().UpdateSize();
}

void PhotoComponent::layoutGuide() {
  if (!maskImage) return;
  auto& layout = SizeUI::getInstance();
  layout.getSizeAbs(maskImage.get(), SizeUI::StageXMax * 0.3, SizeUI::StageYMax * 0.3, "ratio");
  maskImage->setPosition((SizeUI::StageXMax - maskImage->width()) / 2, (SizeUI::StageYMax - maskImage->height()) / 2);
}

void PhotoComponent::onActivate() {
  if (isDisposed()) return;
  if (device::Services::cameras().defaultIndex() >= 0) launch();
}

// Repeated calls are harmless: the first one clears camera_, and later ones, such as the
// destructor's after dispose(), return at once.
void PhotoComponent::stopCamera() {
  if (!camera_) return;
  device::Services::application().removeEventListener(device::Application::ACTIVATE, this, &PhotoComponent::onActivate);
  video_->attachCamera(nullptr);
  camera_->stop();
  video_->removeFromParent();
  camera_.reset();
}

QImage PhotoComponent::takePhoto() {
  // Without a camera, or before its first picture, there is nothing to take.
  if (!camera_ || !video_->hasPicture() || photoTaken_) return {};
  // m is changed in place below, so a second run would scale it twice; a factor of 0.5 would
  // become 0.25. launch() resets m but not this flag.
  photoTaken_ = true;
  const double s = GlobalVars::PHOTO_BOOTH_SCALE_FACTOR;
  QSize size;
  if (isIos()) {
    size = QSize(static_cast<int>(W_ * s), static_cast<int>(Hc_ * s));
    // The scale is multiplied on the right and so applies after the turn and the shift, shrinking
    // the shift with the picture. At 0.5, a shift of 400 becomes 200, the width of the image.
    m = m * QTransform::fromScale(s, s);
  } else {
    size = QSize(static_cast<int>(Hc_ * s), static_cast<int>(W_ * s));
    // On Android the quarter turn back cancels the preview's; elsewhere the preview is not turned
    // and the frame is taken as it is.
    if (isAndroid()) m = m * QTransform().rotate(90);
    m = m * QTransform::fromScale(s, s);
  }
  return video_->drawThrough(m, size);
}

void PhotoComponent::dispose() {
  stopCamera();
  SizeUI::getInstance().removeEventListenersOf(this);
  vesto::Sprite::dispose();
}
