// The fun zone's frames and steps on a 640x1136 stage (Android, so the photo is turned a quarter):
// - the photo booth's share step: the composite of the picture container (a colour-filtered
//   199x128 photo, the black bands and the foreground) cropped to the foreground's rectangle,
//   then JPEG at quality 1 to share.jpg and to bytes (target: under 50 ms);
// - one slider change of the photo booth: the slider's new value, the new colour matrix, the
//   photo filtered again and the frame rendered (target: under 8 ms, so live dragging stays
//   smooth);
// - one frame of the stroke game while the finger strokes Pokko with 500 particles alive (target:
//   under 2 ms), and the particles alone; see the stroke game's section below for its floor.
// Beside each booth step stands the best the other side can do with plain Qt: the same pictures drawn by hand
// with QPainter into one image (the photo filtered by a tight loop over its pixels, turned and
// drawn, the foreground over it), then QImage's own JPEG writer at its best quality to the same
// file and to a buffer; and for the slider, the same filtering and one frame of fill, photo and
// foreground. The hand-made frame has no tree, no buttons and no bands, so it is a floor.

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/Clock.h"
#include "core/Loop.h"
#include "core/Random.h"
#include "device/Camera.h"
#include "device/Services.h"
#include "events/LoadEvents.h"
#include "globalvars/GlobalVars.h"
#include "globalvars/InstallFolder.h"
#include "locale/LocaleManager.h"
#include "photobooth/AdjustImageComponent.h"
#include "photobooth/ClsColorMatrix.h"
#include "photobooth/Cursor.h"
#include "strokePokko/StrokePokko.h"
#include "ui/EmbeddedPictures.h"
#include "ui/vesto_ui/SizeUI_Vesto.h"
#include "vesto/ColorMatrixFilter.h"
#include "vesto/FrameClip.h"
#include "vesto/Image.h"
#include "vesto/ParticleSystem.h"
#include "vesto/Renderer.h"
#include "vesto/Stage.h"

namespace {

constexpr int STAGE_W = 640;
constexpr int STAGE_H = 1136;

// ---- the photo booth ----

std::shared_ptr<vesto::Stage> g_boothStage;
std::shared_ptr<AdjustImageComponent> g_view;
QImage g_photo;
std::unique_ptr<QTemporaryDir> g_dir;

void loadFolder(const std::shared_ptr<vesto::AssetManager>& assets, const char* folder) {
  assets->enqueueFolder(QStringLiteral(KORVEL_INSTALL_DIR) + "/" + folder);
  bool loaded = false;
  assets->loadQueue([&](double r) { loaded = r >= 1; });
  const QDeadlineTimer deadline(30000);
  while (!loaded && !deadline.hasExpired()) {
    QCoreApplication::processEvents();
    core::Loop::runPending();
  }
}

// The adjustment view with a photo of the simulator's camera scene under the first foreground,
// hue and contrast moved, once.
void setUpBooth() {
  if (g_view) return;
  g_boothStage = std::make_shared<vesto::Stage>(STAGE_W, STAGE_H);
  SizeUI_Vesto::getInstance().defineSizeUI(g_boothStage);
  InstallFolder::setOverride(QStringLiteral(KORVEL_INSTALL_DIR));
  GlobalVars::OS = QStringLiteral("ANDROID");
  GlobalVars::deviceOrientation = QStringLiteral("PORTRAIT");
  GlobalVars::SCALEX = GlobalVars::SCALEY = 1;
  GlobalVars::init();
  loadFolder(GlobalVars::ASSETS_MANAGER_NAVIGATION, "assets/navigation");
  loadFolder(GlobalVars::ASSETS_MANAGER_PHOTOBOOTH, "assets/photoBooth");
  g_dir = std::make_unique<QTemporaryDir>();
  GlobalVars::SHARE_FILE = g_dir->filePath("share.jpg");
  // The camera's 999x640 frame at one fifth, as the capture makes it.
  g_photo = device::SyntheticCameraKit::drawScene(QSize(999, 640), 1234)
                .scaled(199, 128, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  g_view = std::make_shared<AdjustImageComponent>();
  g_boothStage->addChild(g_view);
  g_view->updatePhoto(vesto::Texture::fromImage(g_photo));
  g_view->updateForeground(QStringLiteral("foreGround1"));
  g_view->resizeEvents();
  g_view->hueCursor->slider->setValue(0.3);
  g_view->contrastCursor->slider->setValue(0.2);
}

void BM_BoothShareStep(benchmark::State& state) {
  setUpBooth();
  const auto matrix = ClsColorMatrix::adjustColor(0, 0.2, 0, 0.3);
  auto& codecs = device::Services::codecs();
  qint64 bytes = 0;
  for (auto _ : state) {
    // A filter new to the photo: it is filtered again, not taken from the screen's picture.
    g_view->photo->setFilter(std::make_shared<vesto::ColorMatrixFilter>(matrix));
    const QImage composite = g_view->composite();
    codecs.encodeJpegFile(composite, GlobalVars::SHARE_FILE, 1);
    bytes = codecs.encodeJpeg(composite, 1).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["jpegBytes"] = static_cast<double>(bytes);
  state.SetLabel("target under 50 ms");
}

// The colour matrix applied by hand, the tightest plain loop: unpremultiply, matrix, clamp,
// premultiply again.
void filterByHand(QImage& image, const ClsColorMatrix::Matrix& m) {
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = qUnpremultiply(line[x]);
      const double r = qRed(c), g = qGreen(c), b = qBlue(c), a = qAlpha(c);
      int out[4];
      for (int row = 0; row < 4; ++row) {
        const double v = m[row * 5] * r + m[row * 5 + 1] * g + m[row * 5 + 2] * b + m[row * 5 + 3] * a + m[row * 5 + 4];
        out[row] = v <= 0 ? 0 : v >= 255 ? 255 : static_cast<int>(v + 0.5);
      }
      line[x] = qPremultiply(qRgba(out[0], out[1], out[2], out[3]));
    }
  }
}

// The photo filtered, turned a quarter and drawn at its place under the foreground, by hand.
void drawByHand(QPainter& p, const QImage& foreground, const QRectF& fg, QPointF centre,
                const ClsColorMatrix::Matrix& m) {
  QImage photo = g_photo;
  filterByHand(photo, m);
  p.save();
  p.translate(centre);
  p.rotate(-90);
  p.drawImage(QPointF(-photo.width() / 2.0, -photo.height() / 2.0), photo);
  p.restore();
  p.drawImage(fg, foreground);
}

void BM_PlainShareStep(benchmark::State& state) {
  setUpBooth();
  const auto matrix = ClsColorMatrix::adjustColor(0, 0.2, 0, 0.3);
  const QImage foreground = GlobalVars::ASSETS_MANAGER_PHOTOBOOTH->getTexture("foreGround1")->toImage();
  const QRectF fg = g_view->foreGround->getBounds(nullptr);
  const QPointF centre(g_view->photo->x() - fg.x(), g_view->photo->y() - fg.y());
  const QString path = g_dir->filePath("plain.jpg");
  qint64 bytes = 0;
  for (auto _ : state) {
    QImage composite(fg.size().toSize(), QImage::Format_RGB32);
    composite.fill(Qt::black);
    {
      QPainter p(&composite);
      drawByHand(p, foreground, QRectF(QPointF(0, 0), fg.size()), centre, matrix);
    }
    composite.save(path, "JPG", 100);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    composite.save(&buffer, "JPG", 100);
    bytes = out.size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["jpegBytes"] = static_cast<double>(bytes);
  state.SetLabel("plain Qt floor");
}

void BM_BoothSliderChange(benchmark::State& state) {
  setUpBooth();
  QImage frame;
  vesto::Renderer::render(*g_boothStage, frame, QSize(STAGE_W, STAGE_H));
  auto& slider = *g_view->hueCursor->slider;
  bool up = false;
  for (auto _ : state) {
    slider.setValue(up ? 0.35 : 0.3);
    up = !up;
    vesto::Renderer::render(*g_boothStage, frame, QSize(STAGE_W, STAGE_H));
    benchmark::DoNotOptimize(frame.constBits());
  }
  state.SetLabel("target under 8 ms");
}

void BM_PlainSliderChange(benchmark::State& state) {
  setUpBooth();
  const QImage foreground = GlobalVars::ASSETS_MANAGER_PHOTOBOOTH->getTexture("foreGround1")->toImage();
  const QRectF fg = g_view->foreGround->getBounds(nullptr);
  const QPointF centre(g_view->photo->x(), g_view->photo->y());
  QImage frame(STAGE_W, STAGE_H, QImage::Format_ARGB32_Premultiplied);
  bool up = false;
  for (auto _ : state) {
    const auto matrix = ClsColorMatrix::adjustColor(0, 0.2, 0, up ? 0.35 : 0.3);
    up = !up;
    frame.fill(0xFF000000u);
    QPainter p(&frame);
    drawByHand(p, foreground, fg, centre, matrix);
    p.end();
    benchmark::DoNotOptimize(frame.constBits());
  }
  state.SetLabel("plain Qt floor");
}

BENCHMARK(BM_BoothShareStep)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PlainShareStep)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BoothSliderChange)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PlainSliderChange)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void tearDownBooth() {
  if (g_view) g_view->dispose();
  g_view.reset();
  g_boothStage.reset();
  g_dir.reset();
}



// Turns the loop until done() holds (30 s at most).
template <class Done>
void turnUntil(Done done) {
  const QDeadlineTimer deadline(30000);
  while (!done() && !deadline.hasExpired()) {
    QCoreApplication::processEvents();
    core::Loop::runPending();
  }
}

// ---------------------------------------------------------------------------------------------
// The stroke game: one frame while the finger strokes Pokko with 500 particles alive.
//
// BM_StrokeGameFrame500: the game's own scene. Each iteration moves the touch (a stroke), steps
// one frame at 25 a second (the counter, Pokko's picture, the bar, the particles) and renders the
// 2D stage. The game's emitter is swapped for one that keeps 500 particles alive, and its
// counter is set back every 60 frames, so that Pokko changes picture on every frame.
// BM_PlainStrokeFrame500: the best a hand-made frame can do with QPainter: the screen without
// particles pre-composed for every counter value (68 full-screen pictures made before timing),
// one blit of it per frame, then the same 500 particles (same motion) drawn as pre-rendered
// sprites, one per size and colour step, each a plain blit in the emitter's blend mode. Nothing is scaled,
// tinted or laid out per frame, so it is a floor.
// BM_Particles500 / BM_PlainParticles500: the particles alone on a black stage, the same pair.
// ---------------------------------------------------------------------------------------------

std::shared_ptr<vesto::Stage> g_stage;
std::shared_ptr<StrokePokko> g_game;

// An emitter that keeps 500 particles alive: the installed look, more of it.
vesto::EmitterDescription busyDescription() {
  QFile file(QStringLiteral(KORVEL_INSTALL_DIR "/assets/embedded/strokeParticle.xml"));
  vesto::EmitterDescription d;
  if (file.open(QIODevice::ReadOnly)) d = vesto::EmitterDescription::fromXml(file.readAll()).value_or(d);
  d.maxParticles = 500;
  d.emissionRate = 1000;
  d.lifespanVariance = 0;  // every particle lives long enough to keep the count at 500
  return d;
}

// The stage, the navigation and game assets, and the game built on the stage, once.
bool setUpGame() {
  if (g_game) return true;
  g_stage = std::make_shared<vesto::Stage>(STAGE_W, STAGE_H);
  SizeUI_Vesto::getInstance().defineSizeUI(g_stage);
  InstallFolder::setOverride(QStringLiteral(KORVEL_INSTALL_DIR));
  GlobalVars::deviceOrientation = QStringLiteral("PORTRAIT");
  GlobalVars::SCALEX = GlobalVars::SCALEY = 1;
  GlobalVars::init();
  int loads = 0;
  GlobalVars::ASSETS_MANAGER_NAVIGATION->enqueueFolder(QStringLiteral(KORVEL_INSTALL_DIR "/assets/navigation"));
  GlobalVars::ASSETS_MANAGER_NAVIGATION->loadQueue([&](double r) { loads += r >= 1; });
  GlobalVars::ASSETS_MANAGER_STROKEPOKKO->enqueueFolder(QStringLiteral(KORVEL_INSTALL_DIR "/assets/strokePokko"));
  GlobalVars::ASSETS_MANAGER_STROKEPOKKO->loadQueue([&](double r) { loads += r >= 1; });
  turnUntil([&] { return loads == 2; });
  if (!GlobalVars::ASSETS_MANAGER_STROKEPOKKO->getTexture(StrokePokko::pictureName(67))) return false;

  g_game = std::make_shared<StrokePokko>();
  g_stage->addChild(g_game);
  LoadEvents done(LoadEvents::LoadEvent_FINISHED);
  g_stage->dispatchEvent(done);
  if (!g_game->particles) return false;
  const int at = g_game->getChildIndex(g_game->particles.get());
  auto busy = std::make_shared<vesto::ParticleSystem>(busyDescription(), g_game->particles->texture());
  g_game->removeChild(g_game->particles.get(), true);
  g_game->addChildAt(busy, at);
  g_game->particles = busy;
  return true;
}

// Strokes back and forth around the middle of Pokko; each call is one move.
class Stroker {
 public:
  explicit Stroker(vesto::Stage& stage) : stage_(stage) { stage_.processTouch({1, vesto::TouchPhase::Began, at_, 0}); }
  ~Stroker() { stage_.processTouch({1, vesto::TouchPhase::Ended, at_, 0}); }
  void step() {
    ++n_;
    // A circle of 60 px: every move has a large enough component for the game to count it.
    const double a = n_ * 0.5;
    at_ = QPointF(320 + 60 * std::cos(a), 700 + 60 * std::sin(a));
    stage_.processTouch({1, vesto::TouchPhase::Moved, at_, 0});
  }
  QPointF at() const { return at_; }

 private:
  vesto::Stage& stage_;
  QPointF at_{380, 700};
  int n_ = 0;
};

void BM_StrokeGameFrame500(benchmark::State& state) {
  if (!setUpGame()) {
    state.SkipWithError("the stroke game's pictures are missing (build the installation folder first)");
    return;
  }
  QImage target;
  int draws = 0;
  Stroker stroke(*g_stage);
  // Until the particles are all there.
  for (int i = 0; i < 40; ++i) {
    stroke.step();
    g_stage->advanceTime(0.04);
    if (g_game->strokeValue >= 60) g_game->strokeValue = 0;
  }
  double particles = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    stroke.step();
    g_stage->advanceTime(0.04);
    vesto::Renderer::render(*g_stage, target, QSize(STAGE_W, STAGE_H), true, &draws);
    benchmark::DoNotOptimize(target.constBits());
    if (g_game->strokeValue >= 60) g_game->strokeValue = 0;
    particles += g_game->particles->numParticles();
    ++frames;
  }
  state.counters["particles"] = frames ? particles / frames : 0;
  state.counters["draws"] = draws;
}

// The same particles as the game's emitter makes them (birth, motion, size and colour), kept by
// hand.
struct PlainParticle {
  double x, y, vx, vy, age, life, size0, size1;
};

class PlainParticles {
 public:
  explicit PlainParticles(const vesto::EmitterDescription& d, const QImage& picture) : d_(d) {
    // Sprites: every whole size the particles take, at every colour step of their life.
    const int largest = int(std::ceil(std::max(d.startSize + d.startSizeVariance, d.endSize + d.endSizeVariance))) + 1;
    sprites_.resize(kSteps);
    for (int step = 0; step < kSteps; ++step) {
      const double f = step / double(kSteps - 1);
      const auto mix = [f](double a, double b) { return a + (b - a) * f; };
      const double a = mix(d.startColour.alpha, d.endColour.alpha);
      const QColor tint = QColor::fromRgbF(float(mix(d.startColour.red, d.endColour.red) * a),
                                           float(mix(d.startColour.green, d.endColour.green) * a),
                                           float(mix(d.startColour.blue, d.endColour.blue) * a), float(a));
      for (int s = 0; s <= largest; ++s) {
        QImage sprite = s > 0 ? picture.scaled(s, s, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                    .convertToFormat(QImage::Format_ARGB32_Premultiplied)
                              : QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
        if (s == 0) sprite.fill(0);
        QPainter p(&sprite);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(sprite.rect(), tint);
        p.end();
        sprites_[step].push_back(std::move(sprite));
      }
    }
  }
  void advance(double dt, bool emitting, QPointF at) {
    for (auto& p : live_) {
      p.age += dt;
      p.vx += d_.gravityX * dt;
      p.vy += d_.gravityY * dt;
      p.x += p.vx * dt;
      p.y += p.vy * dt;
    }
    std::erase_if(live_, [](const PlainParticle& p) { return p.age >= p.life; });
    if (!emitting) return;
    due_ += dt;
    const double interval = 1 / d_.emissionRate;
    while (due_ >= interval && int(live_.size()) < d_.maxParticles) {
      auto vary = [](double v, double var) { return v + var * (core::Random::get().next() * 2 - 1); };
      const double angle = vary(d_.angle, d_.angleVariance) * M_PI / 180, speed = vary(d_.speed, d_.speedVariance);
      live_.push_back({at.x(), at.y(), std::cos(angle) * speed, std::sin(angle) * speed, 0,
                       vary(d_.lifespan, d_.lifespanVariance), std::max(0.0, vary(d_.startSize, d_.startSizeVariance)),
                       std::max(0.0, vary(d_.endSize, d_.endSizeVariance))});
      due_ -= interval;
    }
    if (int(live_.size()) >= d_.maxParticles) due_ = 0;
  }
  void draw(QPainter& p) const {
    p.setCompositionMode(d_.blend == vesto::BlendMode::Screen ? QPainter::CompositionMode_Screen
                                                              : QPainter::CompositionMode_SourceOver);
    for (const auto& q : live_) {
      const double f = std::clamp(q.age / q.life, 0.0, 1.0);
      const auto& steps = sprites_[std::min(kSteps - 1, int(f * kSteps))];
      const int s = std::clamp(int(std::lround(q.size0 + (q.size1 - q.size0) * f)), 0, int(steps.size()) - 1);
      if (s == 0) continue;
      p.drawImage(QPoint(int(std::lround(q.x - s / 2.0)), int(std::lround(q.y - s / 2.0))), steps[s]);
    }
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  }
  int count() const { return int(live_.size()); }

 private:
  static constexpr int kSteps = 16;
  vesto::EmitterDescription d_;
  std::vector<std::vector<QImage>> sprites_;
  std::vector<PlainParticle> live_;
  double due_ = 0;
};

void BM_PlainStrokeFrame500(benchmark::State& state) {
  if (!setUpGame()) {
    state.SkipWithError("the stroke game's pictures are missing (build the installation folder first)");
    return;
  }
  // The screen without its particles for each counter value, composed by the game itself.
  std::vector<QImage> screens;
  g_game->particles->setVisible(false);
  g_game->hand->setVisible(false);
  for (int n = 0; n <= StrokePokko::pictureMax; ++n) {
    g_game->pokko->showStill(GlobalVars::ASSETS_MANAGER_STROKEPOKKO->getTexture(StrokePokko::pictureName(n)));
    g_game->barFill->setScaleY(-n / double(StrokePokko::pictureMax));
    QImage screen;
    vesto::Renderer::render(*g_stage, screen, QSize(STAGE_W, STAGE_H), true);
    screens.push_back(screen);
  }
  g_game->particles->setVisible(true);
  PlainParticles particles(busyDescription(), g_game->particles->texture()->toImage());
  QImage target(STAGE_W, STAGE_H, QImage::Format_ARGB32_Premultiplied);
  QPointF at(320, 700);
  int n = 0;
  for (int i = 0; i < 40; ++i) particles.advance(0.04, true, at);
  double live = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    ++n;
    at = QPointF(320 + 60 * std::cos(n * 0.5), 700 + 60 * std::sin(n * 0.5));
    particles.advance(0.04, true, at);
    QPainter p(&target);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, screens[n % 60]);
    particles.draw(p);
    p.end();
    benchmark::DoNotOptimize(target.constBits());
    live += particles.count();
    ++frames;
  }
  state.counters["particles"] = frames ? live / frames : 0;
}

void BM_Particles500(benchmark::State& state) {
  if (!setUpGame()) {
    state.SkipWithError("the stroke game's pictures are missing (build the installation folder first)");
    return;
  }
  auto stage = std::make_shared<vesto::Stage>(STAGE_W, STAGE_H);
  auto ps = std::make_shared<vesto::ParticleSystem>(busyDescription(), g_game->particles->texture());
  stage->addChild(ps);
  ps->setEmitterPosition(320, 700);
  ps->start();
  for (int i = 0; i < 40; ++i) stage->advanceTime(0.04);
  QImage target;
  int n = 0;
  double live = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    ++n;
    ps->setEmitterPosition(320 + 60 * std::cos(n * 0.5), 700 + 60 * std::sin(n * 0.5));
    stage->advanceTime(0.04);
    vesto::Renderer::render(*stage, target, QSize(STAGE_W, STAGE_H), true);
    benchmark::DoNotOptimize(target.constBits());
    live += ps->numParticles();
    ++frames;
  }
  state.counters["particles"] = frames ? live / frames : 0;
  const QRectF box = ps->getBounds(stage.get());
  state.counters["boxW"] = box.width();
  state.counters["boxH"] = box.height();
}

void BM_PlainParticles500(benchmark::State& state) {
  if (!setUpGame()) {
    state.SkipWithError("the stroke game's pictures are missing (build the installation folder first)");
    return;
  }
  PlainParticles particles(busyDescription(), g_game->particles->texture()->toImage());
  QImage target(STAGE_W, STAGE_H, QImage::Format_ARGB32_Premultiplied);
  QPointF at(320, 700);
  for (int i = 0; i < 40; ++i) particles.advance(0.04, true, at);
  int n = 0;
  double live = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    ++n;
    at = QPointF(320 + 60 * std::cos(n * 0.5), 700 + 60 * std::sin(n * 0.5));
    particles.advance(0.04, true, at);
    QPainter p(&target);
    p.fillRect(target.rect(), Qt::black);
    particles.draw(p);
    p.end();
    benchmark::DoNotOptimize(target.constBits());
    live += particles.count();
    ++frames;
  }
  state.counters["particles"] = frames ? live / frames : 0;
}

BENCHMARK(BM_StrokeGameFrame500)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PlainStrokeFrame500)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Particles500)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PlainParticles500)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// ---------------------------------------------------------------------------------------------

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  core::Clock::install(std::make_shared<core::ManualClock>());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  tearDownBooth();
  if (g_game) g_game->removeEvents();
  g_game.reset();
  g_stage.reset();
  EmbeddedPictures::clear();
  return 0;
}
