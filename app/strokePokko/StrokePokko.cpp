/*
 * Runs a touch game as a counter driven by frames. The constructor and onAddedToStage just
 * register listeners and set the stage up; build creates the parts once the load event arrives.
 * Touches then set flags, and onFrame turns those flags into counter steps, the picture, the bar
 * and finally the reward. The frame handler starts with a touch and stops at the reward or when
 * the counter is back at zero with the finger lifted. removeEvents undoes the registrations and
 * can run at any stage of this sequence.
 */
#include "strokePokko/StrokePokko.h"

#include <QDir>
#include <QFile>
#include <cmath>
#include <vector>

#include "BasicView.h"
#include "ColorHeader.h"
#include "InterfaceManager.h"
#include "KorvelWendrix.h"
#include "button/PictureButton.h"
#include "device/Services.h"
#include "events/LoadEvents.h"
#include "events/NavEvents.h"
#include "events/VideoEvents.h"
#include "globalvars/GlobalFcts.h"
#include "globalvars/GlobalVars.h"
#include "locale/CatalogueText.h"
#include "native/NativeStage.h"
#include "ui/EmbeddedPictures.h"
#include "ui/vesto_ui/SizeUI_Vesto.h"
#include "vesto/FrameClip.h"
#include "vesto/Image.h"
#include "vesto/ParticleSystem.h"
#include "vesto/Stage.h"
#include "vesto/TouchEvent.h"

namespace {

// The pictures and the emitter description built into the app.
const QString kBarBackground = QStringLiteral("strokeBarBackground");
const QString kBarFill = QStringLiteral("strokeBarFill");
const QString kParticle = QStringLiteral("strokeParticle");
const QString kEmitterFile = QStringLiteral("assets/embedded/strokeParticle.xml");

// The idle clip runs over the pictures of these counter values, up and back down.
constexpr int kIdleMin = 0;
constexpr int kIdleMax = 0;
constexpr int kHandFrames = 17;

// Puts the object's pivot at the centre of its own content.
void centrePivot(vesto::DisplayObject& o) {
  // Bounds in the object's own space ignore its scale and position, and adding x and y allows for
  // content that does not start at 0.
  const QRectF own = o.getBounds(&o);
  o.setPivotX(own.x() + own.width() / 2);
  o.setPivotY(own.y() + own.height() / 2);
}

vesto::TexturePtr gamePicture(const QString& name) {
  const auto& assets = GlobalVars::ASSETS_MANAGER_STROKEPOKKO;
  return assets ? assets->getTexture(name) : nullptr;
}

// The emitter description that comes with the app; the defaults when it is missing or refused.
vesto::EmitterDescription emitterDescription() {
  QFile file(QDir(InterfaceManager::installationFolder()).filePath(kEmitterFile));
  if (!file.open(QIODevice::ReadOnly)) return {};
  // One byte past the limit is enough to tell an oversized file from one of exactly the limit,
  // while the read stays bounded.
  const QByteArray bytes = file.read(vesto::EmitterDescription::kMaxBytes + 1);
  return vesto::EmitterDescription::fromXml(bytes).value_or(vesto::EmitterDescription{});
}

}  // namespace

StrokePokko::StrokePokko() {
  device::Services::application().addEventListener(device::Application::ACTIVATE, this, &StrokePokko::onActivate);
  addEventListener(ADDED_TO_STAGE, this, &StrokePokko::onAddedToStage, true);
  // Decoded while the game's folder loads.
  for (const QString& name : {kBarBackground, kBarFill, kParticle}) EmbeddedPictures::prefetch(name);
}

StrokePokko::~StrokePokko() = default;

QString StrokePokko::pictureName(int n) { return QStringLiteral("HUGtime_000") + QString::number(n); }

void StrokePokko::onAddedToStage() {
  vesto::Stage* st = stage();
  if (!st) return;
  // Held weakly so that later calls can reach the stage's listeners without keeping the stage
  // alive.
  stage_ = st->weak_from_this();
  if (auto* doc = KorvelWendrix::current())
    if (auto* ns = doc->nativeStage()) ns->setFrameRate(this_fps);
  st->setColor(0x000000);
  // Building waits for this event because gamePicture gives null while the game's asset manager is
  // missing.
  st->addEventListener(LoadEvents::LoadEvent_FINISHED, this, &StrokePokko::build);
}

void StrokePokko::build() {
  auto st = stage_.lock();
  if (st) st->removeEventListener(LoadEvents::LoadEvent_FINISHED, this, &StrokePokko::build);
  // A repeated load event must not create a second set of parts and listeners.
  if (built_ || !st) return;
  built_ = true;

  header = std::make_shared<BasicView>(catalogueText("FUN_ZONE_WS_TITLE"), catalogueText("FUN_ZONE_STROKE_SUBTITLE"),
                                       0xEDC71A, false);
  addChild(header);

  std::vector<vesto::TexturePtr> idle;
  // Both bounds are 0, so the two loops add picture 0 twice and the clip has two equal frames.
  for (int n = kIdleMin; n <= kIdleMax; ++n) idle.push_back(gamePicture(pictureName(n)));
  for (int n = kIdleMax; n >= kIdleMin; --n) idle.push_back(gamePicture(pictureName(n)));
  pokko = std::make_shared<vesto::FrameClip>(idle, this_fps);
  addChild(pokko);
  startIdle();

  barBackground = std::make_shared<vesto::Image>(EmbeddedPictures::texture(kBarBackground));
  barFill = std::make_shared<vesto::Image>(EmbeddedPictures::texture(kBarFill));
  // The fill hangs from the background's lower edge and grows upward as its scale goes to -1.
  barFill->setY(barBackground->height());
  bar = std::make_shared<vesto::Sprite>();
  bar->addChild(barBackground);
  bar->addChild(barFill);
  setBar(0);
  addChild(bar);

  std::vector<vesto::TexturePtr> strokes;
  for (int i = 0; i < kHandFrames; ++i) strokes.push_back(gamePicture(QStringLiteral("hand000") + QString::number(i)));
  hand = std::make_shared<vesto::FrameClip>(strokes, this_fps);
  addChild(hand);
  showHand(true);

  backButton = std::make_shared<PictureButton>("back_passive", "back_active");
  addChild(backButton);
  backButton->onTap([this] { onBackTap(); });

  particles = std::make_shared<vesto::ParticleSystem>(emitterDescription(), EmbeddedPictures::texture(kParticle));
  addChild(particles);

  // Touch and resize handlers use the parts without null tests, so they are registered after the
  // parts exist.
  st->addEventListener(vesto::TouchEvent::TOUCH, this, &StrokePokko::onTouch);
  SizeUI_Vesto::getInstance().addEventListener(SizeUIBase::DONE_RESIZE, this, &StrokePokko::resizeEvents);
  resizeEvents();
}

void StrokePokko::resizeEvents() {
  if (!built_ || !stage()) return;
  auto& layout = SizeUI_Vesto::getInstance();
  const double X = SizeUI_Vesto::StageXMax, Y = SizeUI_Vesto::StageYMax;
  // The header comes first because the bar is placed further down from the measured bounds of its
  // frame.
  header->onResize();
  header->header->onResize();

  layout.getSizeAbs(hand.get(), 0.325, 0.325, "keepRatio");
  centrePivot(*hand);
  layout.getPosition("center", hand.get(), 0, Y * 0.25);

  centrePivot(*backButton);
  layout.getSizeAbs(backButton.get(), X * 0.94, Y * 0.94, "specialRatio");
  layout.getPosition("DL", backButton.get(), 0.75 * backButton->width(), -0.75 * backButton->height());

  layout.getSizeAbs(pokko.get(), 1.52, 1.52, "keepRatio");
  centrePivot(*pokko);
  layout.getPosition("Ucenter", pokko.get(), -X * 0.211, Y * 0.64);

  // The bar sits in the header frame's right end, as high as the frame's opening.
  const ColorHeader& frame = *header->header;
  const QRectF box = frame.getBounds(this);
  const double t = frame.thickness;
  // A background without height would make the scale below a division by zero. With a box 100
  // high, t = 4 and a background 176 high, the scale is (100 - 12) / 176 = 0.5.
  if (barBackground->height() > 0) {
    centrePivot(*bar);
    bar->setScale((box.height() - 3 * t) / barBackground->height());
    // The pivot is the bar's centre, so a gap of half a bar stays at the right: with the edge at
    // 1000 and a width of 60, the bar spans 910 to 970.
    bar->setX(box.x() + box.width() - bar->width());
    bar->setY(box.y() + (box.height() + 0.5 * t) / 2);
  }
}

void StrokePokko::onTouch(vesto::TouchEvent& e) {
  if (e.touches().empty()) return;
  // The first touch of the event is the one that counts; further fingers are ignored.
  const vesto::Touch& touch = e.touches().front();
  switch (touch.phase) {
    case vesto::TouchPhase::Began:
      touchEndBoolean = false;
      startCounting();
      break;
    case vesto::TouchPhase::Ended:
      // Counting goes on after the finger lifts, so that the counter can run back down; onFrame
      // ends it at zero.
      touchEndBoolean = true;
      particles->stop();
      break;
    case vesto::TouchPhase::Moved: {
      const QPointF at = particles->globalToLocal(touch.global);
      particles->setEmitterPosition(at.x(), at.y());
      particles->start();
      showHand(false);
      const QPointF move = touch.getMovement(this);
      // The larger signed component, then its size: a move of (-10, +1) measures 1.
      const double measure = std::abs(std::max(move.x(), move.y()));
      // Converting a NaN or an out-of-range double to int is undefined in C++, so such a measure
      // counts as 0. The fraction is cut off: 2.9 becomes 2 and stays below the threshold of 3.
      moveValue = std::isfinite(measure) && measure < 1e9 ? static_cast<int>(measure) : 0;
      if (moveValue >= moveValueMin) moveBoolean = true;
      break;
    }
  }
}

void StrokePokko::onFrame() {
  // The flag is used up here, so several moves between two frames count as one step and the finger
  // must move again to keep the counter rising. Going from 0 to 67 takes about 67 such frames,
  // near 2.7 seconds at 25 frames a second.
  if (moveBoolean) {
    strokeValue = GlobalFcts::executeThresholdConditions(pictureMin, pictureMax, strokeValue, 1);
    moveBoolean = false;
  } else {
    strokeValue = GlobalFcts::executeThresholdConditions(pictureMin, pictureMax, strokeValue, -1);
  }

  // The flag is set before the event is sent, so the reward is not requested again while a stage
  // video is marked as playing.
  if (strokeValue >= pictureMax && !GlobalVars::STAGE_VIDEO_PLAYING) {
    GlobalVars::STAGE_VIDEO_PLAYING = true;
    VideoEvents reward(VideoEvents::VideoEvents_PLAY_STAGE);
    reward.url = REWARD_VIDEO;
    reward.vidLocation = QStringLiteral("bottom");
    reward.skipButton = true;
    // A listener may drop the last other reference to the game during the dispatch; this one keeps
    // the object alive for the lines that follow.
    auto hold = sharedSelf();
    dispatchEvent(reward);
    // Counting stops even with the finger still down, so the next round needs a new touch.
    stopCounting();
    strokeValue = 0;
    showValue(0);
    setBar(0);
    startIdle();
    showHand(true);
  } else if (strokeValue <= 0) {
    // A running idle clip is not started again. With the finger resting on the screen the handler
    // keeps running, ready for the next move.
    if (!isPlaying) startIdle();
    if (touchEndBoolean) {
      showHand(true);
      stopCounting();
    }
  } else {
    // True on the first rising frame after idling. The counter then restarts at 0 or 3, depending
    // on the idle frame, and goes on from there in the next frame.
    if (isPlaying) {
      // A stroke begun on the idle clip's second frame counts from the move threshold.
      strokeValue = pokko->currentFrame() * moveValueMin;
      stopIdle();
    }
    showValue(static_cast<int>(strokeValue));
    setBar(strokeValue);
  }
}

void StrokePokko::onBackTap() {
  backButton->stopTaps();
  if (auto st = stage_.lock()) {
    NavEvents stop(NavEvents::NavEvent_STROKE_POKKO_STOP);
    st->dispatchEvent(stop);
  }
}

void StrokePokko::onActivate() {
  // Goes to the manager directly and needs no stage, since the listener is registered in the
  // constructor and this can run before the game is built.
  NavEvents stop(NavEvents::NavEvent_STROKE_POKKO_STOP);
  InterfaceManager::getInstance().stopApp(stop);
}

void StrokePokko::startCounting() {
  // A second touch beginning while the counter runs must not register the frame handler again.
  if (counting_) return;
  counting_ = true;
  addEventListener(ENTER_FRAME, this, &StrokePokko::onFrame);
}

void StrokePokko::stopCounting() {
  counting_ = false;
  removeEventListener(ENTER_FRAME, this, &StrokePokko::onFrame);
}

void StrokePokko::startIdle() {
  // The flag and the clip change together here and in stopIdle; onFrame relies on the flag to know
  // which of the two pictures modes is active.
  isPlaying = true;
  pokko->play();
}

void StrokePokko::stopIdle() {
  isPlaying = false;
  pokko->stop();
}

void StrokePokko::showValue(int n) { pokko->showStill(gamePicture(pictureName(n))); }

void StrokePokko::setBar(double value) {
  const double r = value / pictureMax;
  // The ends snap so that the bar looks quite full or quite empty: 66 of 67 gives 0.985 and
  // becomes -1, 1 of 67 gives 0.015 and becomes 0, while 34 gives about -0.51.
  barFill->setScaleY(r > 0.98 ? -1 : (r < 0.02 ? 0 : -r));
}

void StrokePokko::showHand(bool on) {
  hand->setVisible(on);
  if (on)
    hand->play();
  else
    hand->stop();
}

// The parts are tested for null because the game may be closed before build has run.
void StrokePokko::removeEvents() {
  removeEventListener(ADDED_TO_STAGE, this, &StrokePokko::onAddedToStage);
  SizeUI_Vesto::getInstance().removeEventListener(SizeUIBase::DONE_RESIZE, this, &StrokePokko::resizeEvents);
  device::Services::application().removeEventListener(device::Application::ACTIVATE, this, &StrokePokko::onActivate);
  if (backButton) backButton->stopTaps();
  // The touch listener goes before the particles are dropped below, since onTouch uses them
  // without a test. If the stage is already gone, there is nothing to unregister from.
  if (auto st = stage_.lock()) {
    st->removeEventListener(vesto::TouchEvent::TOUCH, this, &StrokePokko::onTouch);
    st->removeEventListener(LoadEvents::LoadEvent_FINISHED, this, &StrokePokko::build);
  }
  stopCounting();
  if (particles) {
    particles->stop();
    particles->removeFromParent(true);
    particles.reset();
  }
  if (header) header->removeEvents();
  if (hand) showHand(false);
}
