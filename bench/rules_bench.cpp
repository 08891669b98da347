// The rule engine and the products list at scale, on the manual clock:
// - one engine look (lookingForRule) over 10,000 rules whose every clause is tested (a
//   temperature, a weather and two other clauses per rule, all passing, no play), beside the
//   floor: the same comparisons in a plain loop over a flat array of already-read clauses, which
//   is the least any engine can do per look; and beside a look that reads the clause texts again
//   each time (SME_Helper's clause tests on the records), to show what reading them once saves;
// - the products list built over 2,000 rules (filter by language, store and country, sort by
//   label, one row a record, the screen's first layout pass), beside the floor: the same filter
//   and sort and each row's label laid out once as text, which every list must do to know its
//   rows' heights.
// Targets: a look under 1 ms, a products build under 30 ms.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTextLayout>
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "SME_Manager.h"
#include "SensorManager.h"
#include "WeatherClient.h"
#include "core/Clock.h"
#include "device/AccelerometerFake.h"
#include "device/GeolocationFake.h"
#include "device/Services.h"
#include "globalvars/GlobalVars.h"
#include "globalvars/InstallFolder.h"
#include "products/ProductsList.h"
#include "synchro/rules/SME_Helper.h"
#include "ui/AppFonts.h"
#include "ui/vesto_ui/SizeUI_Vesto.h"
#include "vesto/Fonts.h"
#include "vesto/Stage.h"

namespace {

class NoWeather : public WeatherClient {
 public:
  void get(const QUrl&, Done) override {}
};

std::shared_ptr<ClauseVo> clause(const char* sensor, const char* op, const QString& value) {
  return std::make_shared<ClauseVo>(op, 0, value, 0, std::make_shared<SensorVo>(0, 0, 0, sensor));
}

// n rules of priority 2 and 3, each with four passing clauses.
std::shared_ptr<RuleList> engineRules(int n) {
  auto rules = std::make_shared<RuleList>();
  for (int i = 0; i < n; ++i) {
    auto r = std::make_shared<RuleVo>();
    r->type = "SME_RULE";
    r->priority = 2 + i % 2;
    r->clauses = std::make_shared<ClauseList>(ClauseList{clause("Temperature", "Sup", QString::number(-100 - i % 7)),
                                                         clause("Weather", "NotEqual", "999"),
                                                         clause("Speed", "Sup", "30"), clause("Random", "Inf", "50")});
    rules->push_back(r);
  }
  return rules;
}

void engineSetUp() {
  core::Clock::install(std::make_shared<core::ManualClock>());
  GlobalVars::reset();
  GlobalVars::TEMPERATURE = 12;
  GlobalVars::WEATHER_CODE = 800;
  device::Services::install<device::GeolocationKit>(std::make_shared<device::fake::FakeGeolocationKit>());
  device::Services::install<device::AccelerometerKit>(std::make_shared<device::fake::FakeAccelerometerKit>());
  device::Services::install<WeatherClient>(std::make_shared<NoWeather>());
}

void engineTearDown() {
  SME_Manager::dropInstance();
  SensorManager::reset();
  device::Services::reset();
  GlobalVars::reset();
}

void BM_EngineLook(benchmark::State& state) {
  engineSetUp();
  GlobalVars::RULES = engineRules(static_cast<int>(state.range(0)));
  SME_Manager& engine = SME_Manager::instance();
  engine.reset();
  // The group change of the creation is taken by a first look (no priority-1 rule: it stays
  // pending, as every later look finds); the car is moving, so nothing plays.
  engine.lookingForRule();
  for (auto _ : state) engine.lookingForRule();
  int used = 0;
  for (const auto& r : engine.rules()) used += r->used;
  state.counters["rules"] = static_cast<double>(engine.rules().size());
  state.counters["valid"] = used;
  if (engine.lastPlay()) state.SkipWithError("a rule played: the look is not the one measured");
  engineTearDown();
}

// The floor: the already-read clauses in one flat array, tested in a plain loop.
void BM_PlainClauseLoop(benchmark::State& state) {
  struct Flat {
    SME_Helper::Operation op;
    double v;
    bool temperature;
  };
  const int n = static_cast<int>(state.range(0));
  std::vector<Flat> clauses;
  std::vector<int> priority(n);
  std::vector<char> used(n);
  for (int i = 0; i < n; ++i) {
    clauses.push_back({SME_Helper::Operation::Sup, -100.0 - i % 7, true});
    clauses.push_back({SME_Helper::Operation::NotEqual, 999, false});
    priority[i] = 2 + i % 2;
  }
  const double temperature = 12, group = 800;
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) {
      bool ok = priority[i] >= 1 && priority[i] <= 3;
      for (int k = 0; k < 2 && ok; ++k) {
        const Flat& c = clauses[2 * i + k];
        ok = SME_Helper::passes(c.op, c.v, c.temperature ? temperature : group);
      }
      used[i] = ok;
    }
    benchmark::DoNotOptimize(used.data());
  }
}

// Each clause's texts read again at every look, through SME_Helper's clause tests.
void BM_LookReadingClauseTexts(benchmark::State& state) {
  auto rules = engineRules(static_cast<int>(state.range(0)));
  const double temperature = 12, group = 800;
  for (auto _ : state) {
    for (const auto& r : *rules) {
      bool ok = true;
      for (const auto& c : *r->clauses) {
        if (c->sensor->name == "Temperature")
          ok = SME_Helper::temperatureFilter(*c, temperature);
        else if (c->sensor->name == "Weather")
          ok = SME_Helper::weatherFilter(*c, group);
        if (!ok) break;
      }
      r->used = ok;
    }
    benchmark::DoNotOptimize(rules->data());
  }
}

// n rules of the three recommendation types with language, store and country clauses; three
// in four pass the filter.
std::shared_ptr<RuleList> catalogue(int n) {
  GlobalVars::PRODUCT_VO_DICT.clear();
  GlobalVars::APP_VO_DICT.clear();
  GlobalVars::SERVICE_VO_DICT.clear();
  auto rules = std::make_shared<RuleList>();
  for (int i = 0; i < n; ++i) {
    auto r = std::make_shared<RuleVo>();
    r->label = QStringLiteral("%1 item %2").arg(QChar('a' + (i * 7919) % 26)).arg(i);
    const QString title = QStringLiteral("Recommendation number %1 of the catalogue").arg(i);
    switch (i % 3) {
      case 0:
        r->type = "PRODUCT_REC";
        r->productRec = std::make_shared<ProductRecVo>(i, 0, 0, "", "", "", title);
        GlobalVars::PRODUCT_VO_DICT[i] = r->productRec;
        break;
      case 1:
        r->type = "APP_REC";
        r->appRec = std::make_shared<AppRecVo>("p", "", "", 0, 0, title, i);
        GlobalVars::APP_VO_DICT[i] = r->appRec;
        break;
      default:
        r->type = "SERVICE_REC";
        r->serviceRec = std::make_shared<ServiceRecVo>(i, 0, 0, "", "", "", title);
        GlobalVars::SERVICE_VO_DICT[i] = r->serviceRec;
    }
    r->clauses = std::make_shared<ClauseList>(
        ClauseList{clause("Lang", "Equal", i % 4 == 3 ? "de_DE" : "en_US"), clause("Store", "Equal", "ANDROID"),
                   clause("Country", "Equal", "DE"), clause("Weather", "Equal", "800")});
    rules->push_back(r);
  }
  return rules;
}

std::shared_ptr<vesto::Stage> g_stage;

void listSetUp() {
  core::Clock::install(std::make_shared<core::ManualClock>());
  if (!g_stage) {
    AppFonts::registerAll();
    g_stage = std::make_shared<vesto::Stage>(640, 1136);
    SizeUI_Vesto::getInstance().defineSizeUI(g_stage);
  }
  InstallFolder::setOverride(QStringLiteral(KORVEL_INSTALL_DIR));
  GlobalVars::deviceOrientation = QStringLiteral("PORTRAIT");
  GlobalVars::SCALEX = GlobalVars::SCALEY = 1;
  GlobalVars::languageValue = "en_US";
  GlobalVars::OS = "ANDROID";
  GlobalVars::countryValue = "DE";
}

void BM_ProductsListBuild(benchmark::State& state) {
  listSetUp();
  GlobalVars::RULES = catalogue(static_cast<int>(state.range(0)));
  std::size_t rows = 0;
  for (auto _ : state) {
    auto list = std::make_shared<ProductsList>();
    g_stage->addChild(list);  // builds at once: filter, sort, rows, first layout
    rows = list->rows[0].size() + list->rows[1].size() + list->rows[2].size();
    state.PauseTiming();
    g_stage->removeChild(list.get(), true);
    list.reset();
    state.ResumeTiming();
  }
  state.counters["rows"] = static_cast<double>(rows);
}

// The floor: the same filter and sort, and each row's label laid out once as wrapped text.
void BM_PlainListFloor(benchmark::State& state) {
  listSetUp();
  GlobalVars::RULES = catalogue(static_cast<int>(state.range(0)));
  const QFont font = vesto::Fonts::font("korvelHd", 28);
  for (auto _ : state) {
    const auto entries = ProductsList::entriesOf(GlobalVars::RULES);
    double height = 0;
    for (const auto& list : entries)
      for (const auto& e : list) {
        QTextLayout layout(e.label, font);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
          line.setLineWidth(560);
          height += line.height();
        }
        layout.endLayout();
      }
    benchmark::DoNotOptimize(height);
  }
}

BENCHMARK(BM_EngineLook)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainClauseLoop)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LookReadingClauseTexts)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProductsListBuild)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainListFloor)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_stage.reset();
  return 0;
}
