// One frame of a scrolling screen while the finger drags its content, on a 640x1136 stage:
// - the legal disclaimer with the longer of its two language versions (warning and privacy
//   notice in one scrolling text, header, mascot, accept button and check box);
// - the settings screen's country list of the installed table (30 names and "Other").
// Each iteration moves the touch by one drag step through the stage's touch input and renders
// the 2D stage. Beside each stands the best plain drawing of the same frame: the whole text (or
// list) drawn once into a picture, then per frame a black fill and one blit of the visible slice
// through a clip, which is all a hand-made scroller has to do; the screens' other elements are
// left out of it, so it is a floor.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QTextLayout>
#include <cstdlib>
#include <memory>

#include "NavigationAssets.h"
#include "configuration/CountryChooser.h"
#include "configuration/CountryTableLoader.h"
#include "controls/List.h"
#include "controls/ScrollContainer.h"
#include "core/Clock.h"
#include "core/Loop.h"
#include "disclaimer/LegalDisclaimer.h"
#include "globalvars/GlobalVars.h"
#include "globalvars/InstallFolder.h"
#include "locale/LocaleManager.h"
#include "ui/vesto_ui/SizeUI_Vesto.h"
#include "vesto/Fonts.h"
#include "vesto/Renderer.h"
#include "vesto/Stage.h"

namespace {

constexpr int STAGE_W = 640;
constexpr int STAGE_H = 1136;

std::shared_ptr<vesto::Stage> g_stage;

// The stage, the navigation assets, the text catalogue and the country table, once.
void setUp() {
  if (g_stage) return;
  g_stage = std::make_shared<vesto::Stage>(STAGE_W, STAGE_H);
  SizeUI_Vesto::getInstance().defineSizeUI(g_stage);
  InstallFolder::setOverride(QStringLiteral(KORVEL_INSTALL_DIR));
  GlobalVars::deviceOrientation = QStringLiteral("PORTRAIT");
  GlobalVars::SCALEX = GlobalVars::SCALEY = 1;
  GlobalVars::init();
  loadNavigationAssetsAndCatalogue();
  QFile table(CountryTableLoader::tablePath());
  if (table.open(QIODevice::ReadOnly)) CountryTableLoader::fill(table.readAll());
}

QString disclaimerText() {
  return GlobalVars::locales->getString("bundleName", "LEGAL_DISCLAIMER_TEXT") + "\n\n" +
         GlobalVars::locales->getString("bundleName", "COPYRIGHT_TEXT_DATAPROTECTION");
}

// Chooses the language whose disclaimer is longer.
void longestLanguage() {
  GlobalVars::languageValue = QStringLiteral("de_DE");
  const auto de = disclaimerText().size();
  GlobalVars::languageValue = QStringLiteral("en_US");
  if (de > disclaimerText().size()) GlobalVars::languageValue = QStringLiteral("de_DE");
}

// Drags the content of sc up and down between its ends, one step per call.
class Dragger {
 public:
  Dragger(vesto::Stage& stage, const controls::ScrollContainer& sc) : stage_(stage), sc_(sc) {
    const QRectF view = sc.getBounds(nullptr);
    at_ = QPointF(view.center().x(), view.center().y());
    stage_.processTouch({1, vesto::TouchPhase::Began, at_, 0});
  }
  void step() {
    const double pos = sc_.verticalScrollPosition(), max = sc_.maxVerticalScrollPosition();
    if (pos >= max && dir_ < 0) dir_ = -dir_;
    if (pos <= 0 && dir_ > 0 && moved_) dir_ = -dir_;
    at_.ry() += dir_;
    moved_ = true;
    stage_.processTouch({1, vesto::TouchPhase::Moved, at_, 0});
  }
  ~Dragger() { stage_.processTouch({1, vesto::TouchPhase::Ended, at_, 0}); }

 private:
  vesto::Stage& stage_;
  const controls::ScrollContainer& sc_;
  QPointF at_;
  double dir_ = -6;
  bool moved_ = false;
};

void run(benchmark::State& state, const controls::ScrollContainer& sc) {
  QImage target;
  int draws = 0;
  for (int i = 0; i < 3; ++i) vesto::Renderer::render(*g_stage, target, QSize(STAGE_W, STAGE_H), true, &draws);
  Dragger drag(*g_stage, sc);
  for (auto _ : state) {
    drag.step();
    vesto::Renderer::render(*g_stage, target, QSize(STAGE_W, STAGE_H), true, &draws);
    benchmark::DoNotOptimize(target.constBits());
  }
  state.counters["contentHeight"] = sc.contentHeight();
  state.counters["maxScroll"] = sc.maxVerticalScrollPosition();
}

void BM_DisclaimerDragFrame(benchmark::State& state) {
  setUp();
  longestLanguage();
  auto screen = std::make_shared<LegalDisclaimer>();
  g_stage->addChild(screen);
  if (!screen->scroll || screen->scroll->maxVerticalScrollPosition() <= 0) {
    state.SkipWithError("the disclaimer has nothing to scroll");
    return;
  }
  state.counters["chars"] = screen->scroll->text().size();
  run(state, *screen->scroll);
  g_stage->removeChild(screen.get(), true);
}

void BM_CountryListScrollFrame(benchmark::State& state) {
  setUp();
  GlobalVars::languageValue = QStringLiteral("en_US");
  auto screen = std::make_shared<CountryChooser>();
  g_stage->addChild(screen);
  if (!screen->list || screen->list->maxVerticalScrollPosition() <= 0) {
    state.SkipWithError("the list has nothing to scroll");
    return;
  }
  state.counters["rows"] = screen->list->rows().size();
  run(state, *screen->list);
  g_stage->removeChild(screen.get(), true);
}

// The floor: the text laid out once into a picture of the viewport's width; per frame a black
// fill and the visible slice blitted through a clip.
void plainScroll(benchmark::State& state, const QStringList& paragraphs, double size, double gap, QRectF view) {
  const QFont font = vesto::Fonts::font("korvelHd", size);
  std::vector<std::unique_ptr<QTextLayout>> layouts;
  double height = 0;
  for (const QString& p : paragraphs) {
    auto layout = std::make_unique<QTextLayout>(p, font);
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
      line.setLineWidth(view.width());
      line.setPosition(QPointF(0, height));
      height += line.height();
    }
    layout->endLayout();
    height += gap;
    layouts.push_back(std::move(layout));
  }
  QImage content(int(view.width()), int(height), QImage::Format_ARGB32_Premultiplied);
  content.fill(Qt::transparent);
  {
    QPainter p(&content);
    p.setPen(Qt::white);
    for (auto& l : layouts) l->draw(&p, {});
  }
  QImage target(STAGE_W, STAGE_H, QImage::Format_ARGB32_Premultiplied);
  const double max = std::max(0.0, height - view.height());
  double pos = 0, dir = 6;
  for (auto _ : state) {
    pos += dir;
    if (pos >= max || pos <= 0) dir = -dir;
    pos = std::clamp(pos, 0.0, max);
    QPainter p(&target);
    p.fillRect(target.rect(), Qt::black);
    p.setClipRect(view);
    p.drawImage(view.topLeft() - QPointF(0, std::round(pos)), content);
    p.end();
    benchmark::DoNotOptimize(target.constBits());
  }
  state.counters["contentHeight"] = height;
}

void BM_PlainDisclaimerFrame(benchmark::State& state) {
  setUp();
  longestLanguage();
  plainScroll(state, {disclaimerText()}, GlobalVars::subtitleSize, 0, QRectF(28, 300, 584, 560));
}

void BM_PlainCountryListFrame(benchmark::State& state) {
  setUp();
  plainScroll(state, GlobalVars::countryUs, 42, 30, QRectF(40, 300, 560, 790));
}

BENCHMARK(BM_DisclaimerDragFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PlainDisclaimerFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CountryListScrollFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PlainCountryListFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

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
