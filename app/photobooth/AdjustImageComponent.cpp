/*
 * Lets the user move, turn, zoom and recolour a photo behind a foreground picture, then shares the
 * two as one image. The display tree is built once, on reaching the stage or on the first photo or
 * foreground, whichever comes first. resizeEvents() places everything and records the foreground's
 * corner, which composite() later needs for its crop. Touches land on an invisible layer above the
 * pictures and reach the photo as transform events, while the sliders send adjust events that
 * become a colour filter on it.
 */
#include "photobooth/AdjustImageComponent.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

#include "button/PictureButton.h"
#include "controls/LayoutGroup.h"
#include "device/Services.h"
#include "events/CursorEvents.h"
#include "events/NavEvents.h"
#include "events/PhotoBoothEvents.h"
#include "events/ShareEvents.h"
#include "gestures/TransformGesture.h"
#include "globalvars/GlobalVars.h"
#include "locale/CatalogueText.h"
#include "photobooth/ClsColorMatrix.h"
#include "photobooth/Cursor.h"
#include "photobooth/CursorEnum.h"
#include "ui/vesto_ui/SizeUI_Vesto.h"
#include "vesto/ColorMatrixFilter.h"
#include "vesto/OffscreenRender.h"
#include "vesto/Stage.h"

namespace {

void centrePivot(vesto::DisplayObject& obj) {
  // Bounds taken with the identity transform are in the object's own coordinates, as the pivot is,
  // so the object's present scale and position do not matter.
  const QRectF r = obj.boundsWith(QTransform());
  obj.setPivotX(r.center().x());
  obj.setPivotY(r.center().y());
}

// The photo's centre in the foreground's rectangle, by foreground.
struct Anchor {
  const char* name;
  double fx, fy;
};
constexpr Anchor kAnchors[] = {{"foreGround1", 0.684, 0.21},
                               {"foreGround2", 0.159, 0.158},
                               {"foreGround3", 0.691, 0.336},
                               {"foreGround4", 0.553, 0.258}};

}  // namespace

AdjustImageComponent::AdjustImageComponent() {
  addEventListener(ADDED_TO_STAGE, this, &AdjustImageComponent::onAddedToStage, true);
}

void AdjustImageComponent::onAddedToStage() {
  // Built only if an update method has not done so already; the layout runs on every arrival,
  // since the stage may have changed.
  if (!pictureContainer) build();
  resizeEvents();
}

void AdjustImageComponent::build() {
  pictureContainer = std::make_shared<vesto::Sprite>();
  // The four bands have no size until resizeEvents() stretches them over the stage around the
  // foreground.
  for (auto& b : bands) {
    b = std::make_shared<vesto::Quad>(0, 0, 0x000000);
    b->setTouchable(false);
    pictureContainer->addChild(b);
  }
  addChild(pictureContainer);
  // Lies above the pictures and below the buttons added after it, so it catches the gestures while
  // the buttons keep their taps. The photo, the bands and the foreground are not touchable
  // themselves.
  touchCatcher = std::make_shared<vesto::Quad>(1, 1, 0x000000);
  touchCatcher->setAlpha(0);
  addChild(touchCatcher);

  backButton = std::make_shared<PictureButton>("back_passive", "back_active");
  backButton->onTap([this] { onBack(); });
  addChild(backButton);
  buttonRow = std::make_shared<controls::LayoutGroup>(controls::LayoutGroup::Direction::Horizontal, 0,
                                                      controls::LayoutGroup::Align::Center);
  cameraButton = std::make_shared<PictureButton>("camera_passive", "camera_active");
  settingsButton = std::make_shared<PictureButton>("settings_passive", "settings_active");
  shareButton = std::make_shared<PictureButton>("share_passive", "share_active");
  cameraButton->onTap([this] { onCamera(); });
  settingsButton->onTap([this] { onSettings(); });
  shareButton->onTap([this] { share(); });
  buttonRow->addItem(cameraButton);
  buttonRow->addItem(settingsButton);
  buttonRow->addItem(shareButton);
  addChild(buttonRow);

  auto assets = GlobalVars::ASSETS_MANAGER_PHOTOBOOTH;
  bar = std::make_shared<controls::LayoutGroup>(controls::LayoutGroup::Direction::Horizontal, 0,
                                                controls::LayoutGroup::Align::Start);
  hueButton = std::make_shared<PictureButton>("hue_passive", "hue_active", assets);
  saturationButton = std::make_shared<PictureButton>("saturation_passive", "saturation_active", assets);
  contrastButton = std::make_shared<PictureButton>("contrast_passive", "contrast_active", assets);
  hueButton->onTap([this] { onBarButton(CursorEnum::hue); });
  saturationButton->onTap([this] { onBarButton(CursorEnum::saturation); });
  contrastButton->onTap([this] { onBarButton(CursorEnum::contrast); });
  bar->addItem(hueButton);
  bar->addItem(saturationButton);
  bar->addItem(contrastButton);
  bar->setVisible(false);
  addChild(bar);

  // Each range is symmetric about 0, the neutral value that updateForeground() goes back to.
  hueCursor = std::make_shared<Cursor>(CursorEnum::hue, -1, 1, 0.05);
  saturationCursor = std::make_shared<Cursor>(CursorEnum::saturation, -1, 1, 0.05);
  contrastCursor = std::make_shared<Cursor>(CursorEnum::contrast, -0.5, 0.5, 0.05);
  for (auto* c : {&hueCursor, &saturationCursor, &contrastCursor}) {
    (*c)->setVisible(false);
    addChild(*c);
  }
}

void AdjustImageComponent::updatePhoto(vesto::TexturePtr texture) {
  if (!pictureContainer) build();
  if (photo) pictureContainer->removeChild(photo.get());
  // A new image object, so the old photo's position, scale, rotation and filter do not carry over.
  // Its place comes from the next resizeEvents().
  photo = std::make_shared<vesto::Image>(std::move(texture));
  photo->setTouchable(false);
  photo->setName("photo");
  if (GlobalVars::OS == "ANDROID") photo->setRotation(-M_PI / 2);
  pictureContainer->addChild(photo);
}

// Call this after updatePhoto(), which adds the photo as the last child: the bands and the
// foreground have to lie above the photo to cover what sticks out.
void AdjustImageComponent::updateForeground(const QString& name) {
  if (!pictureContainer) build();
  if (foreGround) pictureContainer->removeChild(foreGround.get());
  for (auto& b : bands) pictureContainer->addChild(b);
  currentForeGroundName = name;
  auto assets = GlobalVars::ASSETS_MANAGER_PHOTOBOOTH;
  foreGround = std::make_shared<vesto::Image>(assets ? assets->getTexture(name) : nullptr);
  foreGround->setTouchable(false);
  foreGround->setName("foreGround");
  pictureContainer->addChild(foreGround);

  if (!gesture) {
    gesture = gestures::TransformGesture::create(touchCatcher.get(), this);
  } else {
    gesture->setTarget(touchCatcher.get());
  }
  // onBack() removes this listener and the one for the adjust events, so both are attached again
  // here when a foreground is chosen.
  gesture->addEventListener(gestures::TransformGestureEvent::GESTURE_CHANGED, this, &AdjustImageComponent::onTransform);

  hueValue = contrastValue = saturationValue = 0;
  hueCursor->resetValue();
  contrastCursor->resetValue();
  saturationCursor->resetValue();
  resetBar();
  addEventListener(CursorEvents::CursorEvents_ADJUST, this, &AdjustImageComponent::onAdjust);
}

// Closes the tools without touching the three colour values, so the photo keeps its look.
void AdjustImageComponent::resetBar() {
  bar->setVisible(false);
  hueBool = saturationBool = contrastBool = false;
  showBarSkins();
  hueCursor->setVisible(false);
  saturationCursor->setVisible(false);
  contrastCursor->setVisible(false);
}

void AdjustImageComponent::showBarSkins() {
  const auto skin = [](PictureButton& b, const QString& kind, bool selected) {
    const QString passive = kind + "_passive", active = kind + "_active";
    // A selected tool swaps its two pictures, so it shows the active one at rest.
    if (selected)
      b.setPictures(active, passive);
    else
      b.setPictures(passive, active);
  };
  skin(*hueButton, "hue", hueBool);
  skin(*saturationButton, "saturation", saturationBool);
  skin(*contrastButton, "contrast", contrastBool);
}

void AdjustImageComponent::resizeEvents() {
  if (!pictureContainer || !stage()) return;
  auto& layout = SizeUI_Vesto::getInstance();
  const double XMax = SizeUI_Vesto::StageXMax, YMax = SizeUI_Vesto::StageYMax;
  touchCatcher->setSize(XMax, YMax);
  touchCatcher->setScale(1);
  centrePivot(*backButton);
  layout.getSizeAbs(backButton.get(), XMax * 0.94, YMax * 0.94, "specialRatio");
  // The pivot is the button's centre, so 0.75 of the width leaves a margin of a quarter: a button
  // 80 wide has its centre at 60 and its left edge at 20.
  layout.getPosition("DL", backButton.get(), 0.75 * backButton->width(), -0.75 * backButton->height());
  for (auto* b : {cameraButton.get(), settingsButton.get(), shareButton.get()})
    layout.getSizeAbs(b, XMax * 0.94, YMax * 0.94, "specialRatio");
  buttonRow->setGap(XMax * 0.05);
  buttonRow->setGroupSize(-1, backButton->height());
  // Has to run before the group's width is read for centring, as the buttons have just been
  // resized.
  buttonRow->updateLayout();
  // Centred across the stage; its top level with the back button's.
  buttonRow->setPosition((XMax - buttonRow->groupWidth()) / 2, backButton->y() - backButton->height() / 2);

  if (foreGround) {
    // Fitted and centred, clear of the button row: the box it fits in is the stage less twice
    // the strip from the row's top to the bottom edge, so the centred picture ends at the row's
    // top at the lowest. On a tall stage the width binds first and the picture fills it.
    const double rowTop = buttonRow->y();
    // On a stage 1000 high with the row's top at 900, twice the strip is 200; the box is then 800
    // high and, centred, spans 100 to 900.
    layout.getSizeAbs(foreGround.get(), 0, std::max(0.0, 2 * (YMax - rowTop)), "ratio");
    layout.getPosition("center", foreGround.get(), -foreGround->width() / 2, -foreGround->height() / 2);
    offsetX = foreGround->x();
    offsetY = foreGround->y();
    const double fx = offsetX, fy = offsetY, fw = foreGround->width(), fh = foreGround->height();
    // Top, bottom, left and right. As the picture is centred, opposite bands share one thickness:
    // a 600 by 800 picture on a 600 by 1000 stage gets bands 100 high above and below, and side
    // bands of no width.
    const QRectF rects[] = {{0, 0, XMax, fy}, {0, fy + fh, XMax, fy}, {0, 0, fx, YMax}, {fx + fw, 0, fx, YMax}};
    for (int i = 0; i < 4; ++i) {
      bands[i]->setPosition(rects[i].x(), rects[i].y());
      bands[i]->setSize(rects[i].width(), rects[i].height());
    }
    if (photo) {
      // Pivoting on the picture's centre makes gestures turn and zoom about it, and lets the
      // position below name the centre.
      photo->setPivotX(photo->texture() ? photo->texture()->width() / 2 : 0);
      photo->setPivotY(photo->texture() ? photo->texture()->height() / 2 : 0);
      // The stage's middle serves a foreground missing from the table. For foreGround1 at (0,
      // 100), 600 by 800 in size, the centre goes to x = 0.684 * 600 = 410.4 and y = 100 + 0.21 *
      // 800 = 268. A new layout thus undoes a drag, but keeps rotation and scale.
      QPointF at(XMax * 0.5, YMax * 0.5);
      for (const Anchor& a : kAnchors)
        if (currentForeGroundName == QLatin1String(a.name)) at = QPointF(fx + a.fx * fw, fy + a.fy * fh);
      photo->setPosition(at.x(), at.y());
    }
  }
  for (auto* b : {hueButton.get(), saturationButton.get(), contrastButton.get()})
    layout.getSizeAbs(b, 0.15, 0.15, "keepRatio");
  bar->setGap(0);
  bar->setGroupSize(-1, -1);
  bar->updateLayout();
  // Aligned right at the top of the stage.
  bar->setPosition(XMax - bar->groupWidth(), 0);

  // The aspect without the current scale, so repeated layouts do not distort it: 300 wide at scale
  // 1.5 and 80 high at scale 2 give 200 / 40 = 5. The hue slider's aspect serves all three.
  const double a = hueCursor->width() / hueCursor->scaleX() / (hueCursor->height() / hueCursor->scaleY());
  const QPointF hueAt = hueButton->getBounds(this).topLeft();
  for (auto* c : {hueCursor.get(), saturationCursor.get(), contrastCursor.get()}) {
    // All three sliders share one place under the bar, which works because onBarButton() shows at
    // most one of them.
    c->setPosition(hueAt.x(), hueAt.y() + hueButton->height());
    const double w = 3 * hueButton->width();
    // A slider without a size yields a ratio that is zero, infinite or not a number, and then
    // keeps its size.
    if (std::isfinite(a) && a > 0) {
      c->setWidth(w);
      c->setHeight(w / a);
    }
  }
}

void AdjustImageComponent::onTransform(core::Event& e) {
  if (!photo) return;
  auto& t = static_cast<gestures::TransformGestureEvent&>(e);
  photo->setRotation(photo->rotation() + t.rotation);
  // Added, not multiplied, and without bounds: a scale at or below 0 hides or mirrors the photo.
  photo->setScaleX(photo->scaleX() + t.scale - 1);
  // A photo at 1.5 with a gesture scale of 1.2 goes to 1.7, where a product would give 1.8.
  photo->setScaleY(photo->scaleY() + t.scale - 1);
  // The limits hold for the photo's centre, not its edges, so a part of it can leave the stage but
  // the centre stays reachable: x 20 moved by -50 stops at 0.
  photo->setX(std::clamp(photo->x() + t.offsetX, 0.0, SizeUI_Vesto::StageXMax));
  photo->setY(std::clamp(photo->y() + t.offsetY, 0.0, SizeUI_Vesto::StageYMax));
}

void AdjustImageComponent::onAdjust(core::Event& e) {
  auto& c = static_cast<CursorEvents&>(e);
  if (c.adjustType == CursorEnum::contrast)
    contrastValue = c.value;
  else if (c.adjustType == CursorEnum::hue)
    hueValue = c.value;
  else if (c.adjustType == CursorEnum::saturation)
    saturationValue = c.value;
  // The value is stored even without a photo, so it counts in the next matrix that is built.
  if (!photo) return;
  // Built from all three stored values and not from the previous filter, so moving one slider
  // keeps the effect of the others and nothing adds up over many events.
  const auto m = ClsColorMatrix::adjustColor(0, contrastValue, saturationValue, hueValue);
  filter = std::make_shared<vesto::ColorMatrixFilter>(m);
  photo->setFilter(filter);
}

void AdjustImageComponent::onBack() {
  // Detaches the gesture and slider listeners and stops the buttons' taps before the stop event
  // goes out, so no more input is handled while the stage reacts to it.
  removeEventListener(CursorEvents::CursorEvents_ADJUST, this, &AdjustImageComponent::onAdjust);
  if (gesture) gesture->removeEventListenersOf(this);
  backButton->stopTaps();
  cameraButton->stopTaps();
  settingsButton->stopTaps();
  shareButton->stopTaps();
  if (vesto::Stage* st = stage()) {
    NavEvents stop(NavEvents::NavEvent_PHOTOBOOTH_STOP);
    st->dispatchEvent(stop);
  }
}

void AdjustImageComponent::onCamera() {
  PhotoBoothEvents e(PhotoBoothEvents::PhotoBoothEvents_CHANGE_PHOTO);
  dispatchEvent(e);
}

void AdjustImageComponent::onSettings() {
  // The button toggles the bar. Opening starts with no tool selected; closing goes through
  // resetBar(), which hides an open slider too.
  if (bar->visible()) {
    resetBar();
  } else {
    bar->setVisible(true);
    hueBool = saturationBool = contrastBool = false;
    showBarSkins();
  }
}

void AdjustImageComponent::onBarButton(const QString& kind) {
  bool* flags[] = {&hueBool, &saturationBool, &contrastBool};
  const QString kinds[] = {CursorEnum::hue, CursorEnum::saturation, CursorEnum::contrast};
  Cursor* cursors[] = {hueCursor.get(), saturationCursor.get(), contrastCursor.get()};
  for (int i = 0; i < 3; ++i) {
    if (kinds[i] != kind) continue;
    // A tap on the selected tool deselects it and hides the sliders; a tap on another one selects
    // that alone, so at most one flag is set.
    if (*flags[i]) {
      *flags[i] = false;
      for (auto* c : cursors) c->setVisible(false);
    } else {
      for (int j = 0; j < 3; ++j) {
        *flags[j] = j == i;
        cursors[j]->setVisible(j == i);
      }
    }
  }
  showBarSkins();
}

QImage AdjustImageComponent::copyAsBitmapData3(vesto::DisplayObject& source, bool transparent, unsigned fillColour,
                                               double shiftX, double shiftY, vesto::DisplayObject* boundsObject,
                                               vesto::DisplayObject* normalObject) {
  // The blend mode stays Normal after the call; it is not restored.
  if (normalObject) normalObject->setBlendMode(vesto::BlendMode::Normal);
  const double stageW = SizeUI_Vesto::StageXMax, stageH = SizeUI_Vesto::StageYMax;
  QRectF shown = boundsObject ? boundsObject->getBounds(boundsObject->stage()) : QRectF(0, 0, stageW, stageH);
  // Whole pixels of the bounds, and no more than the stage-size picture holds.
  const int w = std::min(static_cast<int>(shown.width()), static_cast<int>(stageW));
  const int h = std::min(static_cast<int>(shown.height()), static_cast<int>(stageH));
  vesto::OffscreenOptions o;
  o.shiftX = shiftX;
  o.shiftY = shiftY;
  o.crop = QRect(0, 0, w, h);
  o.transparent = transparent;
  o.fillRgb = fillColour;
  return vesto::renderOffscreen(source, o);
}

QString AdjustImageComponent::shareMessage(const QString& city, double temperature) {
  // The greeting needs both the place and the temperature; without either one, only the closing
  // text is sent.
  if (city.isNull() || std::isnan(temperature)) return catalogueText("WITH_POKKO");
  // The shortest form that reads back as the same number, so 21.5 stays "21.5" without trailing
  // zeros.
  const QString t = QString::number(temperature, 'g', QLocale::FloatingPointShortest);
  return catalogueText("HELLO_FROM") + " " + city + ". " + catalogueText("TEMPERATUR_IS") + " " + t +
         QString::fromUtf8("°C. ") + catalogueText("WITH_POKKO");
}

QImage AdjustImageComponent::composite() {
  if (!pictureContainer || !foreGround) return {};
  // The foreground's corner is the shift and its bounds are the crop, so the result holds the
  // picture area without the bands. It relies on a resizeEvents() since the foreground was set.
  // The fill is opaque because JPEG has no transparency.
  return copyAsBitmapData3(*pictureContainer, false, 0x000000, offsetX, offsetY, foreGround.get(), photo.get());
}

void AdjustImageComponent::share() {
  const QImage picture = composite();
  // composite() returns a null image while there is no foreground, and then nothing is written or
  // sent.
  if (picture.isNull()) return;
  auto& codecs = device::Services::codecs();
  // The picture goes out in three forms, as a file, as JPEG bytes and as the plain image, so a
  // receiver of the event can take the one it needs.
  codecs.encodeJpegFile(picture, GlobalVars::SHARE_FILE, 1);
  ShareEvents e(ShareEvents::shareEvents_SHARE);
  e.ba = codecs.encodeJpeg(picture, 1);
  e.bitmapData = picture;
  e.title = "Korvel Wendrix";
  e.content = shareMessage(GlobalVars::CURRENT_CITY, GlobalVars::TEMPERATURE);
  e.typeShare = "photo";
  dispatchEvent(e);
}
