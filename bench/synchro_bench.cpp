// Content synchronisation against the content stand-in, run as its own process on 127.0.0.1:
// - 50 media of 2 MB synchronised by the app into an emptied folder, beside curl fetching the
//   same 50 files from the same server in the same run, one curl process on one connection:
//   into a fresh folder each run, as the app writes new files (the best the other side can do
//   for the same work; the target compares with this), and to /dev/null (the floor: transfer
//   alone, no file written); each with its CPU time per run (cpu_ms: the app's whole process,
//   the curl process);
// - the peak resident memory that one 200 MB media adds to the process, with the peak reset
//   just before it.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "InterfaceManager.h"
#include "core/Loop.h"
#include "device/DataStorage.h"
#include "device/Fakes.h"
#include "device/Http.h"
#include "device/Services.h"
#include "events/NavEvents.h"
#include "events/SynchroEvents.h"
#include "globalvars/GlobalVars.h"
#include "synchro/SynchroManager.h"

namespace {

constexpr int kCount = 50;
constexpr qint64 kSize = 2 * 1024 * 1024;
constexpr qint64 kLarge = 200 * 1024 * 1024;

// A content folder for the stand-in: media files of the given sizes and both lists.
bool writeContent(const QString& dir, const std::vector<qint64>& sizes) {
  if (!QDir().mkpath(dir + "/media")) return false;
  QByteArray list = "<medias>";
  QByteArray block(1024 * 1024, '\0');
  auto* words = reinterpret_cast<quint32*>(block.data());
  QRandomGenerator rng(42);
  for (size_t i = 0; i < sizes.size(); ++i) {
    const QString name = QString("bench%1").arg(i + 1);
    QFile f(dir + "/media/" + name + ".bin");
    if (!f.open(QIODevice::WriteOnly)) return false;
    for (qint64 left = sizes[i]; left > 0; left -= block.size()) {
      rng.fillRange(words, block.size() / 4);
      if (f.write(block.constData(), std::min<qint64>(left, block.size())) < 0) return false;
    }
    list += "<media><extension>bin</extension><fileID>" + name.toUtf8() + "</fileID><version>1</version><id>" +
            QByteArray::number(qulonglong(i + 1)) + "</id><type>Picture</type></media>";
  }
  list += "</medias>";
  QFile medias(dir + "/medias.xml"), rules(dir + "/rules.xml");
  return medias.open(QIODevice::WriteOnly) && medias.write(list) == list.size() && rules.open(QIODevice::WriteOnly) &&
         rules.write("<rules/>") == 8;
}

// The stand-in program serving one content folder.
class Server {
 public:
  explicit Server(const QString& content) {
    proc_.setProgram(KORVEL_CONTENT_STANDIN_EXE);
    proc_.setArguments({"--port", "0", "--content", content});
    proc_.start();
    if (!proc_.waitForReadyRead(10000)) return;
    const QByteArray line = proc_.readLine().trimmed();
    if (line.startsWith("listening ")) port_ = line.mid(10).toUShort();
  }
  ~Server() {
    proc_.terminate();
    if (!proc_.waitForFinished(5000)) proc_.kill();
    proc_.waitForFinished(5000);
  }
  quint16 port() const { return port_; }
  QString base() const { return QString("http://127.0.0.1:%1/wendrix/rest/").arg(port_); }

 private:
  QProcess proc_;
  quint16 port_ = 0;
};

// The app's services on a scratch data root, and one synchronisation run at a time.
class App {
 public:
  App() {
    folders_ = std::make_shared<device::fake::FakeFolders>(root_.path());
    device::Services::install<device::Folders>(folders_);
    device::Services::install<device::Extensions>(std::make_shared<device::fake::FakeExtensions>());
    device::Services::install<device::Http>(std::make_shared<device::QtHttp>());
    DataStorage::reset();
    DataStorage::init();
    GlobalVars::RULES_XML = QDir(DataStorage::filePrivate()).filePath("rules.xml");
    GlobalVars::MEDIAS_XML = QDir(DataStorage::filePrivate()).filePath("medias.xml");
    GlobalVars::USER = "korvel";
    GlobalVars::PASSWORD = "wend";
    InterfaceManager::getInstance().addEventListener(
        NavEvents::NavEvent_POPUP_START, nullptr, "bench",
        [](core::Event&) { core::Loop::post([] { InterfaceManager::getInstance().dispatchKorvelPopupClosed(); }); });
  }
  ~App() {
    SynchroManager::resetInstance();
    InterfaceManager::resetInstance();
    DataStorage::reset();
    device::Services::reset();
  }

  // The number of media files of that size in the private folder.
  int filesOfSize(qint64 size) const {
    int n = 0;
    for (const QFileInfo& f : QDir(DataStorage::filePrivate()).entryInfoList({"*.bin"}, QDir::Files))
      if (f.size() == size) ++n;
    return n;
  }

  // Empties the private folder, as on a first start.
  void clear() { QDir(DataStorage::filePrivate()).removeRecursively(); }

  // One whole run; false when it did not end within the limit or stored nothing.
  bool sync(const QString& base) {
    GlobalVars::SERVER_URL = base;
    SynchroManager::resetInstance();
    bool done = false;
    // The loop sleeps until something arrives, as the app's own does: the CPU a run costs is
    // the work it does, not the waiting for the network.
    QEventLoop wait;
    SynchroManager::instance().addEventListener(SynchroEvents::SynchroEvents_COMPLETE, nullptr, "done",
                                                [&](core::Event&) {
                                                  done = true;
                                                  wait.quit();
                                                });
    SynchroManager::instance().init();
    if (!done) {
      QTimer limit;
      limit.setSingleShot(true);
      QObject::connect(&limit, &QTimer::timeout, &wait, &QEventLoop::quit);
      limit.start(300000);
      wait.exec();
    }
    return done && QFile::exists(GlobalVars::MEDIAS_XML);
  }

 private:
  QTemporaryDir root_;
  std::shared_ptr<device::fake::FakeFolders> folders_;
};

// A field of /proc/self/status in MB ("VmHWM", "VmRSS"); -1 when it cannot be read.
double statusMb(const char* field) {
  QFile f("/proc/self/status");
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith(QByteArray(field) + ':')) return line.mid(int(strlen(field)) + 1).trimmed().split(' ')[0].toDouble() / 1024.0;
  return -1;
}

// CPU time in ms used so far by this process (every thread: RUSAGE_SELF) or by its children
// that have ended (RUSAGE_CHILDREN).
double cpuMs(int who) {
  rusage u{};
  getrusage(who, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// Sets the peak resident size back to the current one (ru_maxrss never goes down).
bool resetPeak() {
  QFile f("/proc/self/clear_refs");
  return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

// True when a reset peak sees 32 MB touched and freed after it, so the figure below can be
// trusted on this kernel.
bool peakResetWorks() {
  if (!resetPeak()) return false;
  const double base = statusMb("VmHWM");
  {
    std::vector<char> block(32 * 1024 * 1024);
    for (size_t i = 0; i < block.size(); i += 4096) block[i] = char(i);
    benchmark::DoNotOptimize(block.data());
  }
  return statusMb("VmHWM") - base >= 30 && resetPeak() && statusMb("VmHWM") - base < 30;
}

struct Fixture {
  QTemporaryDir content;
  std::unique_ptr<Server> server;
  bool ok = false;
  Fixture() {
    ok = writeContent(content.path(), std::vector<qint64>(kCount, kSize));
    if (ok) server = std::make_unique<Server>(content.path());
    ok = ok && server->port() != 0;
  }
};

Fixture& fiftyFiles() {
  static Fixture f;
  return f;
}

void BM_SynchroniseFiftyMediaOfTwoMB(benchmark::State& state) {
  Fixture& f = fiftyFiles();
  if (!f.ok) {
    state.SkipWithError("the content stand-in did not start");
    return;
  }
  App app;
  double cpu = 0;
  for (auto _ : state) {
    state.PauseTiming();
    app.clear();
    state.ResumeTiming();
    const double before = cpuMs(RUSAGE_SELF);
    if (!app.sync(f.server->base())) {
      state.SkipWithError("the synchronisation failed");
      return;
    }
    cpu += cpuMs(RUSAGE_SELF) - before;
  }
  if (app.filesOfSize(kSize) != kCount) state.SkipWithError("the media did not all arrive");
  state.counters["cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
  state.SetBytesProcessed(state.iterations() * kCount * kSize);
}

// curl fetching the 50 files in one process; toNull sends every body to /dev/null, otherwise
// each run writes into a folder of its own made just before it.
void curlFifty(benchmark::State& state, bool toNull) {
  Fixture& f = fiftyFiles();
  const QString curl = QStandardPaths::findExecutable("curl");
  if (!f.ok || curl.isEmpty()) {
    state.SkipWithError("curl or the content stand-in is missing");
    return;
  }
  QTemporaryDir scratch;
  int run = 0;
  double cpu = 0;  // of the curl processes, which have ended (and been waited for) when counted
  for (auto _ : state) {
    state.PauseTiming();
    // The files of the run before go first, as the app's folder is emptied before each of its runs.
    QDir(scratch.filePath(QString::number(run - 1))).removeRecursively();
    const QString out = scratch.filePath(QString::number(run++));
    QDir().mkpath(out);
    QStringList args{"-s", "-f", "-u", "korvel:wend"};
    for (int i = 1; i <= kCount; ++i)
      args << "-o" << (toNull ? QString("/dev/null") : out + QString("/bench%1.bin").arg(i))
           << f.server->base() + QString("secured/medias/data/%1").arg(i);
    QProcess p;
    state.ResumeTiming();
    const double before = cpuMs(RUSAGE_CHILDREN);
    p.start(curl, args);
    if (!p.waitForFinished(300000) || p.exitCode() != 0) {
      state.SkipWithError("curl failed");
      return;
    }
    cpu += cpuMs(RUSAGE_CHILDREN) - before;
  }
  state.counters["cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
  state.SetBytesProcessed(state.iterations() * kCount * kSize);
}

void BM_CurlFiftyMediaOfTwoMBIntoAFreshFolder(benchmark::State& state) { curlFifty(state, false); }
void BM_CurlFiftyMediaOfTwoMBToDevNull(benchmark::State& state) { curlFifty(state, true); }

double addedPeakMb = -1;

void BM_PeakMemoryOfOneMediaOf200MB(benchmark::State& state) {
  QTemporaryDir small, large;
  if (!writeContent(small.path(), {kSize}) || !writeContent(large.path(), {kLarge})) {
    state.SkipWithError("cannot write the content");
    return;
  }
  Server smallServer(small.path()), largeServer(large.path());
  App app;
  double base = 0, peak = 0;
  for (auto _ : state) {
    // A small run first, so that what every run needs is already in place.
    app.clear();
    if (!app.sync(smallServer.base())) state.SkipWithError("the small synchronisation failed");
    app.clear();
    if (!peakResetWorks() || !resetPeak()) state.SkipWithError("the peak resident size cannot be reset here");
    base = statusMb("VmHWM");
    if (!app.sync(largeServer.base())) state.SkipWithError("the large synchronisation failed");
    peak = statusMb("VmHWM");
    if (app.filesOfSize(kLarge) != 1) state.SkipWithError("the large media did not arrive");
  }
  addedPeakMb = peak - base;
  state.counters["rss_at_reset_MB"] = base;
  state.counters["peak_rss_MB"] = peak;
  state.counters["added_peak_MB"] = addedPeakMb;
  state.SetBytesProcessed(state.iterations() * kLarge);
}

// The console report, keeping the time of one iteration of every repetition of each benchmark
// (by its function name, in its unit) for the closing comparison. Google Benchmark calls a
// benchmark more than once to settle its iteration count; only the runs it reports count.
class KeepingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && !r.error_occurred) {
        times[r.run_name.function_name].push_back(r.GetAdjustedRealTime());
        if (auto c = r.counters.find("cpu_ms"); c != r.counters.end())
          cpuTimes[r.run_name.function_name].push_back(c->second.value);
      }
    ConsoleReporter::ReportRuns(runs);
  }
  // The median over the repetitions of the benchmark; 0 when it reported none.
  double median(const std::string& name) const { return medianOf(times, name); }
  // The same of its CPU time per run (the cpu_ms counter).
  double cpuMedian(const std::string& name) const { return medianOf(cpuTimes, name); }
  static double medianOf(const std::map<std::string, std::vector<double>>& of, const std::string& name) {
    auto it = of.find(name);
    if (it == of.end() || it->second.empty()) return 0;
    std::vector<double> v = it->second;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  }
  size_t repetitions(const std::string& name) const {
    auto it = times.find(name);
    return it == times.end() ? 0 : it->second.size();
  }
  std::map<std::string, std::vector<double>> times;
  std::map<std::string, std::vector<double>> cpuTimes;
};

}  // namespace

BENCHMARK(BM_SynchroniseFiftyMediaOfTwoMB)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->MinTime(3);
BENCHMARK(BM_CurlFiftyMediaOfTwoMBIntoAFreshFolder)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_CurlFiftyMediaOfTwoMBToDevNull)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_PeakMemoryOfOneMediaOf200MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication qapp(argc, argv);
  benchmark::Initialize(&argc, argv);
  KeepingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // Medians over the repetitions (--benchmark_repetitions=N), not the last one's mean.
  const char* appName = "BM_SynchroniseFiftyMediaOfTwoMB";
  const double appMs = reporter.median(appName);
  const double curlMs = reporter.median("BM_CurlFiftyMediaOfTwoMBIntoAFreshFolder");
  const double curlNullMs = reporter.median("BM_CurlFiftyMediaOfTwoMBToDevNull");
  if (appMs > 0 && curlMs > 0)
    std::printf(
        "\n50 media of 2 MB, medians of %zu repetitions: app %.1f ms, curl into a fresh folder %.1f ms (the "
        "best the other side does for the same work), app/curl %.2fx (target <= 1.15x)\n",
        reporter.repetitions(appName), appMs, curlMs, appMs / curlMs);
  const double appCpu = reporter.cpuMedian(appName);
  const double curlCpu = reporter.cpuMedian("BM_CurlFiftyMediaOfTwoMBIntoAFreshFolder");
  if (appCpu > 0 && curlCpu > 0)
    std::printf("CPU per run, medians: app %.1f ms (the whole process, every thread), curl %.1f ms (its process)\n",
                appCpu, curlCpu);
  if (curlNullMs > 0)
    std::printf("floor: curl to /dev/null %.1f ms (transfer alone, nothing written), app/floor %.2fx\n", curlNullMs,
                appMs > 0 ? appMs / curlNullMs : 0.0);
  if (addedPeakMb >= 0)
    std::printf("200 MB media: %.1f MB added to the peak resident size after a reset (target < 20 MB)\n",
                addedPeakMb);
  return 0;
}
