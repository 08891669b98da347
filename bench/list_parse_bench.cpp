// Parsing the content server's lists at their bounds: the time, and the peak memory the parse takes
// per byte of input (the input's own bytes included), of
// - Tree: core::xml::parseTree with the lists' limits, as the app parses a received or stored list
//   (one streaming pass checks the limits and builds the compact tree);
// - Dom: QDomDocument::setContent alone, as the app parsed lists before, with nothing checked. A
//   DOM is the tree the list readers would otherwise need; it is the comparison.
// Inputs at the 8 MiB cap, all accepted by the limits: empty elements (the most elements per
// byte), text between empty elements (the most nodes per byte), elements nested 63 deep, one text
// of 8 MiB, empty elements of distinct names, and realistic rules and media lists. Then the time of reading the largest lists into records (on a
// worker in the app) and of entering them into the dictionaries (on the loop).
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
#include "core/XmlTree.h"
#include "globalvars/GlobalVars.h"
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
const QByteArray kMedia =
    "<media><extension>png</extension><fileID>product_picture</fileID><fileName>product_picture.png</fileName>"
    "<version>1</version><id>3</id><type>Picture</type></media>\n";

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
  const qint64 inner = cap - 16;
  QByteArray b;
  // Grandchildren, so the bound on the root's children is not what stops them.
  if (name == "EmptyElementsAtCap") b = "<rules>" + list("g", "<r/>", inner) + "</rules>";
  if (name == "TextAndEmptyElementsAtCap") b = "<rules>" + list("g", "x<r/>", inner) + "</rules>";
  if (name == "Nested63AtCap") b = list("rules", chain(63), cap);
  if (name == "OneTextAtCap") b = "<rules>" + QByteArray(inner, 'x') + "</rules>";
  if (name == "DistinctNamesAtCap") {
    b = "<rules><g>";
    for (qint64 i = 0; b.size() < inner - 32; ++i) b += "<n" + QByteArray::number(i, 36) + "/>";
    b += "</g></rules>";
  }
  if (name == "RulesAtCap") b = list("rules", kRule, cap);
  if (name == "MediasAtCap") b = list("medias", kMedia, cap);
  return made[name] = b;
}

// One parse per iteration; the peak of the last one is reported.
void run(benchmark::State& state, const std::string& name, bool tree) {
  const QByteArray& bytes = input(name);
  bool accepted = false;
  double peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    malloc_trim(0);
    const long before = statusKb("VmRSS") - long(bytes.size() / 1024);  // the input counts
    resetPeak();
    state.ResumeTiming();
    if (tree) {
      const core::xml::TreeParsed p = core::xml::parseTree(bytes, SynchroManager::listLimits());
      accepted = p.ok();
      state.PauseTiming();
      if (!p.ok()) state.SetLabel(p.error.toStdString());
      peak = double(statusKb("VmHWM") - before) * 1024;
      if (p.tree) state.counters["tree_MB"] = double(p.tree->bytesUsed()) / (1 << 20);
      if (p.tree) state.counters["nodes"] = double(p.tree->nodeCount());
    } else {
      QDomDocument doc;
      accepted = doc.setContent(bytes, true);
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

// Reading the largest lists into records (off the loop in the app), and entering the records into
// the dictionaries (on the loop).
void BM_ReadRecords(benchmark::State& state, const std::string& name) {
  const core::xml::TreeParsed p = core::xml::parseTree(input(name), SynchroManager::listLimits());
  size_t n = 0;
  for (auto _ : state)
    n = name == "RulesAtCap" ? RulesXmlHelper::read(p.tree->root()).rules.size() : MediaXmlHelper::read(p.tree->root()).size();
  state.counters["records"] = double(n);
}

void BM_EnterRecords(benchmark::State& state, const std::string& name) {
  const core::xml::TreeParsed p = core::xml::parseTree(input(name), SynchroManager::listLimits());
  const RulesRecords rules = name == "RulesAtCap" ? RulesXmlHelper::read(p.tree->root()) : RulesRecords();
  const MediaList medias = name == "MediasAtCap" ? MediaXmlHelper::read(p.tree->root()) : MediaList();
  for (auto _ : state) {
    state.PauseTiming();
    GlobalVars::reset();
    state.ResumeTiming();
    RulesXmlHelper::enter(rules);
    MediaXmlHelper::enter(medias);
  }
  state.counters["records"] = double(rules.rules.size() + medias.size());
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  for (const char* name :
       {"EmptyElementsAtCap", "TextAndEmptyElementsAtCap", "Nested63AtCap", "OneTextAtCap", "DistinctNamesAtCap",
        "RulesAtCap", "MediasAtCap"}) {
    for (bool tree : {true, false}) {
      const std::string label = std::string("BM_") + (tree ? "Tree/" : "Dom/") + name;
      benchmark::RegisterBenchmark(label.c_str(), [name, tree](benchmark::State& s) { run(s, name, tree); })
          ->Unit(benchmark::kMillisecond)
          ->Iterations(3);
    }
  }
  for (const char* name : {"RulesAtCap", "MediasAtCap"}) {
    benchmark::RegisterBenchmark((std::string("BM_ReadRecords/") + name).c_str(),
                                 [name](benchmark::State& s) { BM_ReadRecords(s, name); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark((std::string("BM_EnterRecords/") + name).c_str(),
                                 [name](benchmark::State& s) { BM_EnterRecords(s, name); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
