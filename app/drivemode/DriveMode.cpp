/*
 * Runs the driving screen from two kinds of sensor sample: acceleration passes through the tilt
 * filter and swaps the mascot's texture, and speed fades the stop picture. The constructor
 * subscribes to the app's activation, initSpecificElement() builds the pictures and subscribes to
 * the feed and the engine, addSpecificElement() stacks the pictures, and removeEvents() undoes the
 * subscriptions. The engine is a shared instance held by plain pointer from set-up until
 * removeEvents(). The screen does not take itself down: it asks for that with
 * NavEvent_DRIVEMODE_STOP.
 */
#include "drivemode/DriveMode.h"

#include "InterfaceManager.h"
#include "SME_Manager.h"
#include "SensorManager.h"
#include "button/PictureButton.h"
#include "device/Application.h"
#include "device/Services.h"
#include "drivemode/Mood.h"
#include "events/MoodEvents.h"
#include "events/NavEvents.h"
#include "events/SensorEvents.h"
#include "events/VideoEvents.h"
#include "globalvars/GlobalVars.h"
#include "locale/CatalogueText.h"
#include "recommendationTemplates/TemplateGenerator.h"
#include "tween/Tween.h"
#include "ui/vesto_ui/SizeUI_Vesto.h"
#include "vesto/FrameClip.h"
#include "vesto/Image.h"
#include "vesto/Shape.h"
#include "vesto/Stage.h"

namespace {

vesto::TexturePtr driveTexture(const QString& name) {
  auto& assets = GlobalVars::ASSETS_MANAGER_DRIVEMODE;
  return assets ? assets->getTexture(name) : nullptr;
}

// Stage height, width by the picture's own aspect, at the top left.
void fillHeight(vesto::DisplayObject& o, double H) {
  // A picture without height keeps its scale, which avoids a division by zero.
  const double h = o.height();
  if (h > 0) o.setScale(H / h);
  o.setPosition(0, 0);
}

}  // namespace

DriveMode::DriveMode()
    : BasicView(catalogueText("DRIVE_MODE_WS_TITLE"), catalogueText("DRIVE_MODE_WS_SUBTITLE"), 0x58A4DE, true) {
  // The application object is not owned by this screen, so removeEvents() has to take this
  // listener off again.
  device::Services::application().addEventListener(device::Application::ACTIVATE, this, &DriveMode::onActivate);
}

DriveMode::~DriveMode() = default;

QString DriveMode::frameName(int n) { return QStringLiteral("SK8correction_000") + QString::number(n); }

void DriveMode::initSpecificElement() {
  const double H = stage() ? stage()->stageHeight() : SizeUI_Vesto::StageYMax;
  const double W = stage() ? stage()->stageWidth() : SizeUI_Vesto::StageXMax;
  auto& assets = GlobalVars::ASSETS_MANAGER_DRIVEMODE;
  road = std::make_shared<vesto::FrameClip>(assets ? assets->getTextures("road") : std::vector<vesto::TexturePtr>{},
                                            ROAD_FPS);
  fillHeight(*road, H);
  stopPicture = std::make_shared<vesto::Image>(driveTexture("stop"));
  fillHeight(*stopPicture, H);
  // Full opacity matches the initial stopped = true: a first sample that says standing then needs
  // no fade.
  stopPicture->setAlpha(1);

  frames_.clear();
  // The list gets all 51 entries even without an asset manager, when each is null, so that the
  // index 26 below stays within it.
  for (int n = 0; n < MascotTilt::IMAGE_MAX; ++n) frames_.push_back(driveTexture(frameName(n)));
  mascot = std::make_shared<vesto::Image>(frames_[MascotTilt::CALIBRATED_FRAME]);
  const double boxH = 754 * GlobalVars::layoutScaleY();
  if (mascot->height() > 0) mascot->setScale(boxH / mascot->height());
  // The width is read after scaling; centring before setScale() would use the unscaled width.
  mascot->setPosition((W - mascot->width()) / 2, H / 4);
  mascot->setTouchable(false);

  backButton = std::make_shared<PictureButton>("back_passive", "back_active");
  // With the pivot in the middle, the button's x and y name its centre, which portraitHandler()
  // has to allow for.
  backButton->setPivotX(backButton->width() / 2);
  backButton->setPivotY(backButton->height() / 2);
  backButton->onTap([this] {
    // Taps end before the event goes out, so that a quick second tap does not ask for another
    // close.
    backButton->stopTaps();
    if (vesto::Stage* st = stage()) {
      NavEvents stop(NavEvents::NavEvent_DRIVEMODE_STOP);
      st->dispatchEvent(stop);
    }
  });
  shareButton = std::make_shared<PictureButton>("share_passive", "share_active");
  shareButton->onTap([this] { openMood(); });
  calibrateButton =
      std::make_shared<PictureButton>("calibration_passif", "calibration_actif", GlobalVars::ASSETS_MANAGER_DRIVEMODE);
  calibrateButton->onTap([this] { calibrate(); });

  SensorManager& feed = SensorManager::instance();
  feed.addEventListener(SensorEvents::SensorEvents_ACCE, this, &DriveMode::onAcceleration);
  feed.addEventListener(SensorEvents::SensorEvents_SPEED, this, &DriveMode::onSpeed);
  road->play();

  engine_ = &SME_Manager::instance();
  // Only an engine found paused is resumed and reset; one that is already running keeps its state.
  if (engine_->paused) {
    engine_->resume();
    engine_->reset();
  }
  engine_->addEventListener(VideoEvents::VideoEvents_PLAY_STAGE, this, &DriveMode::playVideo);
  // The feed resumes last, when the pictures its samples change and the listeners that receive
  // them exist.
  feed.resume();
}

void DriveMode::addSpecificElement() {
  addChildAt(stopPicture, 0);
  // Also inserted at 0, the road pushes the stop picture up to 1 and so lies beneath it; swapping
  // the two calls would hide the stop picture behind the road.
  addChildAt(road, 0);
  addChild(mascot);
  addChild(shareButton);
  addChild(calibrateButton);
  addChild(backButton);
}

void DriveMode::portraitHandler() {
  vesto::Stage* st = stage();
  if (!st) return;
  const double W = st->stageWidth(), H = st->stageHeight();
  auto& layout = SizeUI_Vesto::getInstance();
  for (PictureButton* b : {backButton.get(), shareButton.get(), calibrateButton.get()})
    layout.getSizeAbs(b, 0.94 * W, 0.94 * H, "specialRatio");
  layout.getPosition("DL", backButton.get(), 0.75 * backButton->width(), -0.75 * backButton->height());
  // The back button is placed by its centre, so half its height is taken off to get the top edge
  // that the other two, which are given no pivot here, line up with.
  const double top = backButton->y() - backButton->height() / 2;
  const double gap = 0.05 * W;
  const double row = shareButton->width() + gap + calibrateButton->width();
  // Centres the pair as one row: with W = 1000 and both buttons 200 wide, the gap is 50 and the
  // row 450, so share starts at 275 and calibrate at 525.
  shareButton->setPosition((W - row) / 2, top);
  calibrateButton->setPosition(shareButton->x() + shareButton->width() + gap, top);
}

void DriveMode::showFrame(int n) {
  // A frame outside the list leaves both the picture and mascotFrame as they were.
  if (n < 0 || n >= static_cast<int>(frames_.size()) || !mascot) return;
  mascotFrame = n;
  mascot->setTexture(frames_[n]);
}

void DriveMode::onAcceleration(SensorEvents& e) {
  if (!e.event) return;
  showFrame(tilt_.sample(e.event->accelerationX, e.event->accelerationY, e.event->accelerationZ));
}

void DriveMode::onSpeed(SensorEvents& e) {
  if (!e.geoEvent || !stopPicture) return;
  // A speed that is not a number counts as moving, a negative one (unknown) as standing.
  if (e.geoEvent->speed * 3.6 < STOP_KMH) {
    // A fade starts only when the state changes, so repeated samples do not restart it. The factor
    // 3.6 turns metres per second into km/h: 0.5 gives 1.8 and stands, 0.6 gives 2.16 and moves.
    if (!stopped) tween::to(stopPicture.get(), tween::seconds(FADE_SECONDS), {{"alpha", 1}});
    stopped = true;
  } else {
    if (stopped) tween::to(stopPicture.get(), tween::seconds(FADE_SECONDS), {{"alpha", 0}});
    stopped = false;
  }
}

void DriveMode::calibrate() {
  // This frame stays only until the next acceleration sample, which becomes the new reference and
  // picks a frame of its own.
  showFrame(MascotTilt::CALIBRATED_FRAME);
  tilt_.calibrate();
}

void DriveMode::openMood() {
  vesto::Stage* st = stage();
  // One picker at a time: further taps on share are ignored while mood is set.
  if (!st || mood) return;
  if (engine_) engine_->pause();
  moodBacking = std::make_shared<vesto::Shape>();
  moodBacking->lineStyle(1, 0x000000);
  moodBacking->beginFill(0x000000);
  moodBacking->drawRect(0, 0, st->stageWidth(), st->stageHeight());
  moodBacking->endFill();
  // Added before the picker, the backing covers the drive screen but stays behind the moods.
  addChild(moodBacking);
  mood = std::make_shared<Mood>();
  mood->addEventListener(MoodEvents::MoodEvents_CLOSE, this, &DriveMode::onMoodClose);
  addChild(mood);
}

void DriveMode::onMoodClose(MoodEvents&) {
  if (!mood) return;
  mood->removeEventListener(MoodEvents::MoodEvents_CLOSE, this, &DriveMode::onMoodClose);
  mood->removeFromParent(true);
  mood.reset();
  if (moodBacking) moodBacking->removeFromParent(true);
  moodBacking.reset();
  // Undoes the pause made by openMood(); engine_ is null once removeEvents() has run.
  if (engine_ && engine_->paused) engine_->resume();
}

void DriveMode::playVideo(VideoEvents& e) { dispatchEvent(e); }

void DriveMode::onActivate() {
  // A recommendation over the screen closes first: closing it names the screen underneath as
  // the current one, which must not outlive this screen.
  if (GlobalVars::RECO_DISPLAYED) TemplateGenerator::closeTemplate();
  // The stop goes straight to the manager, not through the stage as with the back button, so it
  // does not depend on this screen having a stage.
  NavEvents stop(NavEvents::NavEvent_DRIVEMODE_STOP);
  InterfaceManager::getInstance().stopApp(stop);
}

void DriveMode::removeEvents() {
  BasicView::removeEvents();
  device::Services::application().removeEventListener(device::Application::ACTIVATE, this, &DriveMode::onActivate);
  if (road) {
    road->stop();
    road->removeFromParent();
  }
  if (mascot) mascot->removeFromParent();
  // A feed that does not exist has nothing to pause; making one here would start it first.
  if (SensorManager::hasInstance()) {
    SensorManager& feed = SensorManager::instance();
    feed.removeEventListener(SensorEvents::SensorEvents_ACCE, this, &DriveMode::onAcceleration);
    feed.removeEventListener(SensorEvents::SensorEvents_SPEED, this, &DriveMode::onSpeed);
    feed.pause();
  }
  // Clearing the pointer at the end makes a repeated call skip the engine.
  if (engine_) {
    engine_->pause();
    engine_->removeEventListener(VideoEvents::VideoEvents_PLAY_STAGE, this, &DriveMode::playVideo);
    engine_ = nullptr;
  }
}
