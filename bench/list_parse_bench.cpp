// Parsing the content server's lists at their bounds: the time, and the peak memory the parse adds
// per byte of input, of
// - Bounded: core::xml::parse with the lists' limits, as the app parses a received or stored list
//   (a streaming pass checks depth, children and nodes, then the tree is built);
// - Unbounded: QDomDocument::setContent alone, as the app parsed lists before the limits. It is
//   the least any tree of the document can cost, the floor the bounded parse is compared with.
// Inputs: a list at the 8 MiB cap and the largest list the limits accept, for lists of empty
// elements (the costliest tree per byte), lists nested 63 deep, and realistic rules and media.
// The peak is the resident set's high-water mark, reset before each parse (/proc/self/clear_refs).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QCoreApplication>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "core/Xml.h"
#include "synchro/SynchroManager.h"
#include "synchro/rules/MediaXmlHelper.h"
#include "synchro/rules/RulesXmlHelper.h"

namespace {

long statusKb(const char* key) {
  std::ifstream f("/proc/self/status");
  std::string line;
  const std::string k = std::string(key) + ":";
  while (std::getline(f, line))
    if (line.rfind(k, 0) == 0) return std::stol(line.substr(k.size()));
  return 0;
}

void resetPeak() {
  std::ofstream f("/proc/self/clear_refs");
  f << "5";
}

const QByteArray kRule =
    "<rule><enabled>true</enabled><label>Sunny cruise</label><priority>2</priority><ruleType>SME_RULE</ruleType>"
    "<version>2</version><id>2</id><smeRule><media>8</media><id>102</id><subtitle>Enjoy the sun</subtitle></smeRule>"
    "<clauses><clause><operation>Sup</operation><rule>2</rule><value>30</value><id>2001</id><sensor><defaultValue>0"
    "</defaultValue><maxiValue>250</maxiValue><minValue>0</minValue><name>Speed</name><refreshRate>1</refreshRate>"
    "<id>1</id></sensor></clause><clause><operation>Equal</operation><rule>2</rule><value>800</value><id>2002</id>"
    "</clause></clauses></rule>\n";
constexpr int kRuleNodes = 63;
const QByteArray kMedia =
    "<media><extension>png</extension><fileID>product_picture</fileID><fileName>product_picture.png</fileName>"
    "<version>1</version><id>3</id><type>Picture</type></media>\n";
constexpr int kMediaNodes = 13;

QByteArray chain(int levels) {
  QByteArray out;
  for (int i = 0; i < levels; ++i) out += "<e>";
  for (int i = 0; i < levels; ++i) out += "</e>";
  return out;
}

// root > wrapper > unit, unit, ... : as many units as fit in bytes, or as count.
QByteArray list(const QByteArray& root, const QByteArray& unit, qint64 bytes, qint64 count = -1) {
  QByteArray out = "<" + root + ">";
  const QByteArray end = "</" + root + ">";
  out.reserve(bytes > 0 ? bytes : unit.size() * count + 64);
  for (qint64 i = 0; count < 0 ? out.size() + unit.size() + end.size() <= bytes : i < count; ++i) out += unit;
  return out + end;
}

const QByteArray& input(const std::string& name) {
  static std::map<std::string, QByteArray> made;
  auto it = made.find(name);
  if (it != made.end()) return it->second;
  const qint64 cap = SynchroManager::MAX_LIST_BYTES;
  const qint64 nodes = core::xml::Limits{}.maxNodes;
  QByteArray b;
  if (name == "EmptyElementsAtCap") b = list("rules", "<r/>", cap);
  // Grandchildren, so the child bound is not what stops it: the node bound is.
  if (name == "EmptyElementsLargestAccepted") b = "<rules>" + list("g", "<r/>", -1, nodes - 2) + "</rules>";
  if (name == "Nested63AtCap") b = list("rules", chain(63), cap);
  if (name == "Nested63LargestAccepted") b = list("rules", chain(63), -1, (nodes - 1) / 63);
  if (name == "RulesAtCap") b = list("rules", kRule, cap);
  if (name == "RulesLargestAccepted") b = list("rules", kRule, -1, (nodes - 1) / kRuleNodes);
  if (name == "MediasLargestAccepted") b = list("medias", kMedia, -1, (nodes - 1) / kMediaNodes);
  return made[name] = b;
}

// One parse per iteration; the peak of the last one is reported.
void run(benchmark::State& state, const std::string& name, bool bounded) {
  const QByteArray& bytes = input(name);
  bool accepted = false;
  double peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    malloc_trim(0);
    resetPeak();
    const long before = statusKb("VmRSS");
    state.ResumeTiming();
    {
      QDomDocument doc;
      accepted = bounded ? core::xml::parse(bytes, doc, nullptr, SynchroManager::listLimits())
                         : doc.setContent(bytes, true);
      state.PauseTiming();
      peak = double(statusKb("VmHWM") - before) * 1024;
    }
    state.ResumeTiming();
  }
  state.counters["input_MB"] = double(bytes.size()) / (1 << 20);
  state.counters["accepted"] = accepted;
  state.counters["peak_MB"] = peak / (1 << 20);
  state.counters["peak_per_input_byte"] = peak / double(bytes.size());
}

// What the loop spends turning the largest accepted lists into records, after the parse.
void BM_RecordsOfTheLargestAcceptedList(benchmark::State& state, const std::string& name) {
  QDomDocument doc;
  core::xml::parse(input(name), doc, nullptr, SynchroManager::listLimits());
  size_t n = 0;
  for (auto _ : state) n = name == "RulesLargestAccepted" ? RulesXmlHelper::parse(doc).size() : MediaXmlHelper::parse(doc).size();
  state.counters["records"] = double(n);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  for (const char* name : {"EmptyElementsAtCap", "EmptyElementsLargestAccepted", "Nested63AtCap",
                           "Nested63LargestAccepted", "RulesAtCap", "RulesLargestAccepted", "MediasLargestAccepted"}) {
    for (bool bounded : {true, false}) {
      const std::string label = std::string("BM_") + (bounded ? "Bounded/" : "Unbounded/") + name;
      benchmark::RegisterBenchmark(label.c_str(), [name, bounded](benchmark::State& s) { run(s, name, bounded); })
          ->Unit(benchmark::kMillisecond)
          ->Iterations(3);
    }
  }
  for (const char* name : {"RulesLargestAccepted", "MediasLargestAccepted"})
    benchmark::RegisterBenchmark((std::string("BM_Records/") + name).c_str(),
                                 [name](benchmark::State& s) { BM_RecordsOfTheLargestAcceptedList(s, name); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
