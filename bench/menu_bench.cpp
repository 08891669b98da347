// One frame of the menu during a horizontal drag on a 640x1136 stage: the grid with its five
// live category pages (standing on the fun zone's middle page, every neighbour is a real page),
// the page dots and the arrows. Each iteration moves the row by one drag step through the menu's
// touch handler and renders the 2D stage.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdlib>
#include <memory>

#include "NavigationAssets.h"
#include "core/Clock.h"
#include "core/Loop.h"
#include "globalvars/GlobalVars.h"
#include "globalvars/InstallFolder.h"
#include "locale/LocaleManager.h"
#include "navigation/ArrowControl.h"
#include "navigation/NavTouch.h"
#include "navigation/NavigationManager.h"
#include "navigation/PageControl.h"
#include "ui/vesto_ui/SizeUI_Vesto.h"
#include "vesto/Renderer.h"
#include "vesto/Stage.h"
#include "vesto/TouchEvent.h"

namespace {

constexpr int STAGE_W = 640;
constexpr int STAGE_H = 1136;

struct Menu {
  std::shared_ptr<vesto::Stage> stage;
  std::shared_ptr<NavigationManager> grid;
};

// Builds the menu from the installed navigation assets, as the scene root does.
Menu buildMenu() {
  Menu m;
  m.stage = std::make_shared<vesto::Stage>(STAGE_W, STAGE_H);
  SizeUI_Vesto::getInstance().defineSizeUI(m.stage);
  InstallFolder::setOverride(QStringLiteral(KORVEL_INSTALL_DIR));
  GlobalVars::languageValue = QStringLiteral("en_US");
  GlobalVars::deviceOrientation = QStringLiteral("PORTRAIT");
  GlobalVars::init();
  loadNavigationAssetsAndCatalogue();

  auto nav = std::make_shared<vesto::Sprite>();
  m.stage->addChild(nav);
  m.grid = std::make_shared<NavigationManager>();
  nav->addChild(m.grid);
  auto row = std::make_shared<PageControl>("x", m.grid->maxX);
  auto column = std::make_shared<PageControl>("y", m.grid->maxY);
  auto arrows = std::make_shared<ArrowControl>(m.grid->maxX);
  for (const vesto::DisplayObjectPtr& part :
       {vesto::DisplayObjectPtr(row), vesto::DisplayObjectPtr(column), vesto::DisplayObjectPtr(arrows)}) {
    part->setTouchable(false);
    nav->addChild(part);
  }
  m.grid->setPivotX(1.5 * STAGE_W);
  m.grid->setPivotY(1.5 * STAGE_H);
  m.grid->setPosition(STAGE_W / 2.0, STAGE_H / 2.0);
  m.grid->initEvent();
  NavTouch::init(m.grid);
  for (int i = 0; i < 3; ++i) m.grid->forceScrollX(-1);
  m.grid->makeScroll(-1, "y", 0);
  m.grid->makeScroll(0, "x", 0);
  SizeUI_Vesto::getInstance().getPosition("Dcenter", row.get(), -row->width() / 2, -20);
  SizeUI_Vesto::getInstance().getPosition("Rcenter", column.get(), -20, -column->height() / 2);
  return m;
}

void BM_MenuDragFrame(benchmark::State& state) {
  Menu m = buildMenu();
  if (m.grid->liveCells().size() != 5 || m.grid->currentIndexNavX != 3 || m.grid->currentIndexNavY != 1) {
    state.SkipWithError("the menu is not on the fun zone's middle page");
    return;
  }
  vesto::Touch touch;
  touch.phase = vesto::TouchPhase::Began;
  NavTouch::onTouchStage(&touch, {});
  touch.phase = vesto::TouchPhase::Moved;
  QImage target;
  int draws = 0;
  for (int i = 0; i < 3; ++i) vesto::Renderer::render(*m.stage, target, QSize(STAGE_W, STAGE_H), true, &draws);
  // The finger goes a third of a page left and back, 3.5 px a step: both neighbours show.
  double dir = -3.5, travelled = 0;
  for (auto _ : state) {
    if (std::abs(travelled) > STAGE_W / 3.0) dir = -dir;
    travelled += dir;
    NavTouch::onTouchStage(&touch, QPointF(dir, 0.4));
    vesto::Renderer::render(*m.stage, target, QSize(STAGE_W, STAGE_H), true, &draws);
    benchmark::DoNotOptimize(target.constBits());
  }
  state.counters["draws"] = draws;
}

BENCHMARK(BM_MenuDragFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  core::Clock::install(std::make_shared<core::ManualClock>());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
