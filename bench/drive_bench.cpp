// The drive zone's frames on a 640x1136 stage, each beside the best plain drawing of the same
// picture:
// - drive mode: the road clip stepping at its 24 frames a second, a new mascot frame on every
//   accelerometer sample (one per frame at 40 frames a second), and the stop picture fading in
//   and out (the speed flips every 20 frames, so 16 of 20 frames draw it part-transparent);
// - one accelerometer sample handled end to end: the sensor's reading through the feed's event
//   to the screen (filter, angle, frame choice, texture swap);
// - the dashboard with both cars turning on every frame.
// The plain side draws the same pictures with QPainter straight into the target, with nothing
// in between: the road frame, the stop picture at its opacity, the mascot frame and the buttons
// (drive mode, without the header's lines and texts), or the background, the two cars turned
// with smoothing in screen composition and the texts from pictures made once (dashboard); its
// sample is the bare arithmetic and a pointer swap. That is all a hand-made screen would do, so
// it is a floor.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QPainter>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <tuple>

#include "SensorManager.h"
#include "core/Clock.h"
#include "core/FrameHub.h"
#include "core/Loop.h"
#include "dashBoard/DashBoard.h"
#include "device/AccelerometerFake.h"
#include "device/GeolocationFake.h"
#include "device/Services.h"
#include "drivemode/DriveMode.h"
#include "drivemode/MascotTilt.h"
#include "events/LoadEvents.h"
#include "globalvars/GlobalVars.h"
#include "globalvars/InstallFolder.h"
#include "locale/LocaleManager.h"
#include "ui/AppFonts.h"
#include "ui/vesto_ui/SizeUI_Vesto.h"
#include "vesto/FrameClip.h"
#include "vesto/Image.h"
#include "vesto/Renderer.h"
#include "vesto/Stage.h"
#include "vesto/TextField.h"

namespace {

constexpr int STAGE_W = 640;
constexpr int STAGE_H = 1136;
constexpr double FRAME_S = 1.0 / 40;

std::shared_ptr<vesto::Stage> g_stage;
std::shared_ptr<device::fake::FakeAccelerometerKit> g_acc;
std::shared_ptr<device::fake::FakeGeolocationKit> g_geo;

bool load(const std::shared_ptr<vesto::AssetManager>& manager, const char* folder) {
  manager->enqueueFolder(QStringLiteral(KORVEL_INSTALL_DIR "/") + QLatin1String(folder));
  bool loaded = false;
  manager->loadQueue([&](double r) { loaded = r >= 1; });
  const QDeadlineTimer deadline(30000);
  while (!loaded && !deadline.hasExpired()) {
    QCoreApplication::processEvents();
    core::Loop::runPending();
  }
  return loaded;
}

// The stage, the fake sensors and the three asset folders, once.
bool setUp() {
  if (g_stage) return true;
  g_stage = std::make_shared<vesto::Stage>(STAGE_W, STAGE_H);
  SizeUI_Vesto::getInstance().defineSizeUI(g_stage);
  InstallFolder::setOverride(QStringLiteral(KORVEL_INSTALL_DIR));
  GlobalVars::deviceOrientation = QStringLiteral("PORTRAIT");
  GlobalVars::SCALEX = GlobalVars::SCALEY = 1;
  GlobalVars::init();
  AppFonts::registerAll();  // the app's font names, as at start-up
  g_acc = std::make_shared<device::fake::FakeAccelerometerKit>();
  g_geo = std::make_shared<device::fake::FakeGeolocationKit>();
  device::Services::install<device::AccelerometerKit>(g_acc);
  device::Services::install<device::GeolocationKit>(g_geo);
  return load(GlobalVars::ASSETS_MANAGER_NAVIGATION, "assets/navigation") &&
         load(GlobalVars::ASSETS_MANAGER_DRIVEMODE, "assets/drivemode") &&
         load(GlobalVars::ASSETS_MANAGER_DASHBOARD, "assets/dashBoard");
}

// Puts a screen on the stage and tells it its pictures are in.
template <class T>
std::shared_ptr<T> show() {
  auto screen = std::make_shared<T>();
  g_stage->addChild(screen);
  LoadEvents done(LoadEvents::LoadEvent_FINISHED);
  g_stage->dispatchEvent(done);
  return screen;
}

// Two tilts that pick different lean frames; the filter follows each within a sample.
void sample(int i) { g_acc->last()->send(i % 2 ? 0.35 : -0.35, 1, 0); }

void frame(QImage& target) {
  g_stage->advanceTime(FRAME_S);
  core::FrameHub::get().tick(FRAME_S);
  vesto::Renderer::render(*g_stage, target, QSize(STAGE_W, STAGE_H));
  benchmark::DoNotOptimize(target.constBits());
}

void BM_DriveModeFrame(benchmark::State& state) {
  if (!setUp()) return state.SkipWithError("pictures missing");
  auto screen = show<DriveMode>();
  QImage target;
  int i = 0, changes = 0, last = -1, fading = 0;
  for (auto _ : state) {
    if (i % 20 == 0) g_geo->last()->sendSpeed((i / 20) % 2 ? 0 : 10);
    sample(i);
    frame(target);
    changes += screen->mascotFrame != last;
    last = screen->mascotFrame;
    fading += screen->stopPicture->alpha() > 0 && screen->stopPicture->alpha() < 1;
    ++i;
  }
  state.counters["mascotChanges%"] = 100.0 * changes / std::max(1, i);
  state.counters["fadingFrames%"] = 100.0 * fading / std::max(1, i);
  state.counters["roadFrames"] = screen->road->numFrames();
  screen->removeEvents();
  g_stage->removeChild(screen.get(), true);
}

void BM_PlainDriveFrame(benchmark::State& state) {
  if (!setUp()) return state.SkipWithError("pictures missing");
  auto& assets = *GlobalVars::ASSETS_MANAGER_DRIVEMODE;
  const auto road = assets.getTextures("road");
  const QImage stop = assets.getTexture("stop")->pixels();
  std::vector<QImage> mascot;
  for (int n = 0; n < MascotTilt::IMAGE_MAX; ++n)
    mascot.push_back(assets.getTexture(DriveMode::frameName(n))->pixels());
  const QImage share = GlobalVars::ASSETS_MANAGER_NAVIGATION->getTexture("share_passive")->pixels();
  const QImage back = GlobalVars::ASSETS_MANAGER_NAVIGATION->getTexture("back_passive")->pixels();
  const QImage calibrate = assets.getTexture("calibration_passif")->pixels();
  const QImage logo = GlobalVars::ASSETS_MANAGER_NAVIGATION->getTexture("logo")->pixels().scaledToWidth(166);
  QImage target(STAGE_W, STAGE_H, QImage::Format_ARGB32_Premultiplied);
  const double button = 0.06 * STAGE_H;
  int i = 0;
  for (auto _ : state) {
    QPainter p(&target);
    p.drawImage(0, 0, road[(i * 24 / 40) % road.size()]->pixels());
    const double phase = (i % 20) / 16.0;
    p.setOpacity(phase >= 1 ? ((i / 20) % 2 ? 1 : 0) : ((i / 20) % 2 ? phase : 1 - phase));
    p.drawImage(0, 0, stop);
    p.setOpacity(1);
    p.drawImage(0, 0, logo);
    p.drawImage((STAGE_W - 480) / 2, STAGE_H / 4, mascot[i % 2 ? 20 : 30]);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(0.75 * button - button / 2, STAGE_H - 1.25 * button, button, button), back);
    p.drawImage(QRectF(STAGE_W / 2 - button - 16, STAGE_H - 1.25 * button, button, button), share);
    p.drawImage(QRectF(STAGE_W / 2 + 16, STAGE_H - 1.25 * button, button, button), calibrate);
    p.end();
    benchmark::DoNotOptimize(target.constBits());
    ++i;
  }
}

void BM_AccelerometerSample(benchmark::State& state) {
  if (!setUp()) return state.SkipWithError("pictures missing");
  auto screen = show<DriveMode>();
  int i = 0;
  for (auto _ : state) sample(i++);
  benchmark::DoNotOptimize(screen->mascotFrame);
  screen->removeEvents();
  g_stage->removeChild(screen.get(), true);
}

void BM_PlainSample(benchmark::State& state) {
  if (!setUp()) return state.SkipWithError("pictures missing");
  std::vector<vesto::TexturePtr> frames;
  for (int n = 0; n < MascotTilt::IMAGE_MAX; ++n)
    frames.push_back(GlobalVars::ASSETS_MANAGER_DRIVEMODE->getTexture(DriveMode::frameName(n)));
  vesto::TexturePtr shown;
  double rx = 0, ry = 0, rz = 0;
  int i = 0;
  for (auto _ : state) {
    const double x = i++ % 2 ? 0.35 : -0.35;
    rx = 0.7 * x + 0.3 * rx;
    ry = 0.7 * 1 + 0.3 * ry + 0.7;
    rz = 0.3 * rz;
    const double angle = std::acos(rx / std::hypot(rx, ry)) * 180 / std::numbers::pi;
    const int index = std::clamp(static_cast<int>((angle - 70) * 1.275), 1, 50);
    shown = frames[index - 1];
    benchmark::DoNotOptimize(shown);
    benchmark::DoNotOptimize(rz);
  }
}

void BM_DashBoardFrame(benchmark::State& state) {
  if (!setUp()) return state.SkipWithError("pictures missing");
  auto screen = show<DashBoard>();
  QImage target;
  int i = 0;
  for (auto _ : state) {
    // Roll and pitch both change on every sample.
    g_acc->last()->send(0.3 * std::sin(i * 0.1), 1, 0.3 * std::cos(i * 0.13));
    frame(target);
    ++i;
  }
  state.counters["groupScale"] = screen->group->scaleX();
  screen->removeEvents();
  g_stage->removeChild(screen.get(), true);
}

void BM_PlainDashBoardFrame(benchmark::State& state) {
  if (!setUp()) return state.SkipWithError("pictures missing");
  auto& assets = *GlobalVars::ASSETS_MANAGER_DASHBOARD;
  const QImage background = assets.getTexture("background")->pixels();
  const QImage face = assets.getTexture("carface")->pixels();
  const QImage side = assets.getTexture("carside")->pixels();
  const QImage refresh = assets.getTexture("refresh-passif")->pixels();
  const QImage back = GlobalVars::ASSETS_MANAGER_NAVIGATION->getTexture("back_passive")->pixels();
  // The texts as pictures made once, as the text fields keep them.
  vesto::TextField t1(375, 115, "12°C", "korvelHd", 72, 0x00D8FE), t2(375, 115, "-12°", "korvelHd", 36, 0xFFFFFF),
      t3(375, 115, "8°", "korvelHd", 36, 0xFFFFFF), t4(365, 115, "MUNICH", "digit", 48, 0x00D8FE);
  const QImage texts[] = {t1.cachedImage(), t2.cachedImage(), t3.cachedImage(), t4.cachedImage()};
  const QPointF places[] = {{330, 259}, {365, 600}, {145, 600}, {55, 765}};
  QImage target(STAGE_W, STAGE_H, QImage::Format_ARGB32_Premultiplied);
  int i = 0;
  for (auto _ : state) {
    QPainter p(&target);
    p.drawImage(0, 0, background);
    for (int t = 0; t < 4; ++t) p.drawImage(places[t], texts[t]);
    p.drawImage(55, 995 - back.height() / 2, back);
    p.drawImage(275 - refresh.width() / 2, 665 - refresh.height() / 2, refresh);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setCompositionMode(QPainter::CompositionMode_Screen);
    const double a = 15 * std::sin(i * 0.1), b = 15 * std::cos(i * 0.13);
    for (const auto& [car, x, deg] : {std::tuple{&face, 398.0, a}, std::tuple{&side, 157.0, b}}) {
      p.save();
      p.translate(x, 550);
      p.rotate(deg);
      p.drawImage(QPointF(-car->width() / 2.0, -car->height() / 2.0), *car);
      p.restore();
    }
    p.end();
    benchmark::DoNotOptimize(target.constBits());
    ++i;
  }
}

BENCHMARK(BM_DriveModeFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PlainDriveFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_AccelerometerSample)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_PlainSample)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_DashBoardFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PlainDashBoardFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  core::Clock::install(std::make_shared<core::ManualClock>());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_stage.reset();
  return 0;
}
