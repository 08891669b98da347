// The fun zone's frames and steps on a 640x1136 stage (Android, so the photo is turned a quarter):
// - the photo booth's share step: the composite of the picture container (a colour-filtered
//   199x128 photo, the black bands and the foreground) cropped to the foreground's rectangle,
//   then JPEG at quality 1 to share.jpg and to bytes (target: under 50 ms);
// - one slider change of the photo booth: the slider's new value, the new colour matrix, the
//   photo filtered again and the frame rendered (target: under 8 ms, so live dragging stays
//   smooth).
// Beside each stands the best the other side can do with plain Qt: the same pictures drawn by hand
// with QPainter into one image (the photo filtered by a tight loop over its pixels, turned and
// drawn, the foreground over it), then QImage's own JPEG writer at its best quality to the same
// file and to a buffer; and for the slider, the same filtering and one frame of fill, photo and
// foreground. The hand-made frame has no tree, no buttons and no bands, so it is a floor.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

#include "core/Clock.h"
#include "core/Loop.h"
#include "device/Camera.h"
#include "device/Services.h"
#include "globalvars/GlobalVars.h"
#include "globalvars/InstallFolder.h"
#include "photobooth/AdjustImageComponent.h"
#include "photobooth/ClsColorMatrix.h"
#include "photobooth/Cursor.h"
#include "ui/vesto_ui/SizeUI_Vesto.h"
#include "vesto/ColorMatrixFilter.h"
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

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  core::Clock::install(std::make_shared<core::ManualClock>());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  tearDownBooth();
  return 0;
}
