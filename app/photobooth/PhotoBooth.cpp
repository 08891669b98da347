/*
 * Waits for the stage's LoadEvent_FINISHED, then builds all three stages at once and moves between
 * them only by switching visibility. A camera tap asks for a photo, update() receives it and shows
 * the pager, a chosen foreground leads to the adjustment view, and a wish for another photo leads
 * back to the camera. Each of these changes ends in SizeUI_Vesto's UpdateSize(), because
 * resizeEvents() lays out the pager and the adjustment view only while they are visible.
 */
#include "photobooth/PhotoBooth.h"

#include "button/PictureButton.h"
#include "events/LoadEvents.h"
#include "events/NavEvents.h"
#include "events/PhotoBoothEvents.h"
#include "globalvars/GlobalVars.h"
#include "locale/CatalogueText.h"
#include "photobooth/AdjustImageComponent.h"
#include "photobooth/ForegroundSelectionComponent.h"
#include "ui/vesto_ui/SizeUI_Vesto.h"
#include "vesto/Stage.h"
#include "vesto/TextField.h"

namespace {
// Puts obj's pivot at the centre of its own content.
void centrePivot(vesto::DisplayObject& obj) {
  // The identity transform gives the bounds in the object's own coordinates, so its present scale
  // and position play no part. Content of 100 by 60 starting at 0, 0 gets the pivot 50, 30.
  const QRectF r = obj.boundsWith(QTransform());
  obj.setPivotX(r.center().x());
  obj.setPivotY(r.center().y());
}
}  // namespace

PhotoBooth::PhotoBooth() { addEventListener(ADDED_TO_STAGE, this, &PhotoBooth::onAddedToStage, true); }

void PhotoBooth::onAddedToStage() {
  vesto::Stage* st = stage();
  if (!st) return;
  st->setColor(0x000000);
  st->addEventListener(LoadEvents::LoadEvent_FINISHED, this, &PhotoBooth::build, true);
}

void PhotoBooth::build() {
  if (vesto::Stage* st = stage()) st->removeEventListener(LoadEvents::LoadEvent_FINISHED, this, &PhotoBooth::build);
  // firstScreen doubles as the mark that the screen is built; a further load event must not add a
  // second set of views.
  if (firstScreen) return;
  firstScreen = std::make_shared<vesto::Sprite>();
  addChild(firstScreen);
  hint = std::make_shared<vesto::TextField>(10, 10, catalogueText("FUN_ZONE_PHOTO_ADJUST_TEXT"), "korvelHd",
                                            GlobalVars::subtitleSize * GlobalVars::layoutScaleY(), 0xFFFFFF);
  hint->setAutoSize(vesto::AutoSize::BothDirections);
  hint->setHAlign(vesto::HAlign::Center);
  hint->setVAlign(vesto::VAlign::Top);
  hint->setTouchable(false);
  firstScreen->addChild(hint);
  cameraButton = std::make_shared<PictureButton>("camera_passive", "camera_active");
  firstScreen->addChild(cameraButton);
  backButton = std::make_shared<PictureButton>("back_passive", "back_active");
  firstScreen->addChild(backButton);

  pager = std::make_shared<ForegroundSelectionComponent>();
  pager->setVisible(false);
  addChild(pager);
  adjust = std::make_shared<AdjustImageComponent>();
  adjust->setVisible(false);
  addChild(adjust);

  dispatchBooth(PhotoBoothEvents::PhotoBoothEvents_READY);
  initReboot();
}

// Runs at the end of build() and again after each return to the camera stage, so whatever is added
// here must bear being repeated.
void PhotoBooth::initReboot() {
  auto& layout = SizeUI_Vesto::getInstance();
  layout.addEventListener(SizeUI_Vesto::DONE_RESIZE, this, &PhotoBooth::resizeEvents);
  addEventListener(PhotoBoothEvents::PhotoBoothEvents_CHOOSEFOREGROUND, this, &PhotoBooth::onChooseForeground);
  addEventListener(PhotoBoothEvents::PhotoBoothEvents_CHANGE_PHOTO, this, &PhotoBooth::onChangePhoto);
  if (cameraButton) cameraButton->onTap([this] { onCameraTap(); });
  if (backButton) backButton->onTap([this] { onBackTap(); });
  layout.UpdateSize();
}

// May run before build(), when the buttons and the pager are still null, hence the checks. The
// load listener is dropped too, so that a screen removed early is not built afterwards.
void PhotoBooth::removeEvents() {
  SizeUI_Vesto::getInstance().removeEventListener(SizeUI_Vesto::DONE_RESIZE, this, &PhotoBooth::resizeEvents);
  if (vesto::Stage* st = stage()) st->removeEventListener(LoadEvents::LoadEvent_FINISHED, this, &PhotoBooth::build);
  removeEventListener(ADDED_TO_STAGE, this, &PhotoBooth::onAddedToStage);
  removeEventListener(PhotoBoothEvents::PhotoBoothEvents_CHOOSEFOREGROUND, this, &PhotoBooth::onChooseForeground);
  removeEventListener(PhotoBoothEvents::PhotoBoothEvents_CHANGE_PHOTO, this, &PhotoBooth::onChangePhoto);
  if (cameraButton) cameraButton->stopTaps();
  if (backButton) backButton->stopTaps();
  dispatchBooth(PhotoBoothEvents::PhotoBoothEvents_REMOVE);
  if (pager) pager->removeEvents();
}

void PhotoBooth::dispatchBooth(const std::string& type) {
  PhotoBoothEvents e(type);
  dispatchEvent(e);
}

void PhotoBooth::resizeEvents() {
  if (!firstScreen) return;
  auto& layout = SizeUI_Vesto::getInstance();
  const double X = SizeUI_Vesto::StageXMax, Y = SizeUI_Vesto::StageYMax;
  // The pivot is the middle of the top edge, so the text is centred on its x and grows downwards.
  // On a stage 1000 high the preview ends at 880 and the hint starts at 885.
  hint->setPivotX(hint->boundsWith(QTransform()).width() / 2);
  hint->setPivotY(0);
  hint->setPosition(X * 0.5, Y - Y * bottomSidePercentHeight + 5);
  // The order matters for both buttons: centre the pivot, then size, then place, because the
  // offsets are shares of the height and width after sizing. A button 80 high gets a vertical
  // offset of -60.
  centrePivot(*cameraButton);
  layout.getSizeAbs(cameraButton.get(), X * 0.94, Y * 0.94, "specialRatio");
  layout.getPosition("Dcenter", cameraButton.get(), 0, -0.75 * cameraButton->height());
  centrePivot(*backButton);
  layout.getSizeAbs(backButton.get(), X * 0.94, Y * 0.94, "specialRatio");
  layout.getPosition("DL", backButton.get(), 0.75 * backButton->width(), -0.75 * backButton->height());
  if (pager->visible()) pager->resizeEvents();
  if (adjust->visible()) adjust->resizeEvents();
}

void PhotoBooth::onCameraTap() { dispatchBooth(PhotoBoothEvents::PhotoBoothEvents_PHOTO); }

// The preview is told to go before the stage hears the stop event.
void PhotoBooth::onBackTap() {
  dispatchBooth(PhotoBoothEvents::PhotoBoothEvents_REMOVE);
  if (vesto::Stage* st = stage()) {
    NavEvents stop(NavEvents::NavEvent_PHOTOBOOTH_STOP);
    st->dispatchEvent(stop);
  }
}

// A photo that arrives before the views are built is dropped. The adjustment view gets its photo
// here while still hidden, so that choosing a foreground later has only the foreground to supply.
void PhotoBooth::update(const QImage& bitmap) {
  if (!firstScreen) return;
  firstScreen->setVisible(false);
  dispatchBooth(PhotoBoothEvents::PhotoBoothEvents_REMOVE);
  photoTexture = vesto::Texture::fromImage(bitmap);
  adjust->updatePhoto(photoTexture);
  pager->setVisible(true);
  SizeUI_Vesto::getInstance().UpdateSize();
}

// The cast relies on this handler being registered for PhotoBoothEvents types only. The foreground
// is set and the view made visible before UpdateSize(), as a hidden view would miss that layout
// pass.
void PhotoBooth::onChooseForeground(core::Event& e) {
  auto& choice = static_cast<PhotoBoothEvents&>(e);
  pager->setVisible(false);
  adjust->updateForeground(choice.pictureName);
  adjust->setVisible(true);
  SizeUI_Vesto::getInstance().UpdateSize();
}

// READY is sent again because update() had the preview removed when the last photo came in.
void PhotoBooth::onChangePhoto() {
  firstScreen->setVisible(true);
  pager->setVisible(false);
  adjust->setVisible(false);
  dispatchBooth(PhotoBoothEvents::PhotoBoothEvents_READY);
  initReboot();
  SizeUI_Vesto::getInstance().UpdateSize();
}
