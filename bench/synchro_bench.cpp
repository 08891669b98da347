// Content synchronisation against the content stand-in, run as its own process on 127.0.0.1:
// - 50 media of 2 MB synchronised by the app, beside curl fetching the same 50 files from the same
//   server in the same run (one curl process, one connection, files written to disk);
// - the peak resident memory that one 200 MB media adds to the process.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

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
    SynchroManager::instance().addEventListener(SynchroEvents::SynchroEvents_COMPLETE, nullptr, "done",
                                                [&](core::Event&) { done = true; });
    SynchroManager::instance().init();
    QElapsedTimer t;
    t.start();
    while (!done && t.elapsed() < 300000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return done && QFile::exists(GlobalVars::MEDIAS_XML);
  }

 private:
  QTemporaryDir root_;
  std::shared_ptr<device::fake::FakeFolders> folders_;
};

double peakRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024.0;  // kilobytes on Linux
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
  for (auto _ : state) {
    state.PauseTiming();
    app.clear();
    state.ResumeTiming();
    if (!app.sync(f.server->base())) {
      state.SkipWithError("the synchronisation failed");
      return;
    }
  }
  if (app.filesOfSize(kSize) != kCount) state.SkipWithError("the media did not all arrive");
  state.SetBytesProcessed(state.iterations() * kCount * kSize);
}

void BM_CurlFiftyMediaOfTwoMB(benchmark::State& state) {
  Fixture& f = fiftyFiles();
  const QString curl = QStandardPaths::findExecutable("curl");
  if (!f.ok || curl.isEmpty()) {
    state.SkipWithError("curl or the content stand-in is missing");
    return;
  }
  QTemporaryDir out;
  QStringList args{"-s", "-f", "-u", "korvel:wend"};
  for (int i = 1; i <= kCount; ++i)
    args << "-o" << out.filePath(QString("bench%1.bin").arg(i))
         << f.server->base() + QString("secured/medias/data/%1").arg(i);
  for (auto _ : state) {
    QProcess p;
    p.start(curl, args);
    if (!p.waitForFinished(300000) || p.exitCode() != 0) {
      state.SkipWithError("curl failed");
      return;
    }
  }
  state.SetBytesProcessed(state.iterations() * kCount * kSize);
}

void BM_PeakMemoryOfOneMediaOf200MB(benchmark::State& state) {
  QTemporaryDir small, large;
  if (!writeContent(small.path(), {kSize}) || !writeContent(large.path(), {kLarge})) {
    state.SkipWithError("cannot write the content");
    return;
  }
  Server smallServer(small.path()), largeServer(large.path());
  App app;
  double before = 0, after = 0;
  for (auto _ : state) {
    app.clear();
    if (!app.sync(smallServer.base())) state.SkipWithError("the small synchronisation failed");
    before = peakRssMb();
    app.clear();
    if (!app.sync(largeServer.base())) state.SkipWithError("the large synchronisation failed");
    after = peakRssMb();
    if (app.filesOfSize(kLarge) != 1) state.SkipWithError("the large media did not arrive");
  }
  state.counters["peak_rss_before_MB"] = before;
  state.counters["peak_rss_after_MB"] = after;
  state.counters["peak_rss_growth_MB"] = after - before;
  state.SetBytesProcessed(state.iterations() * kLarge);
}

}  // namespace

BENCHMARK(BM_SynchroniseFiftyMediaOfTwoMB)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_CurlFiftyMediaOfTwoMB)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_PeakMemoryOfOneMediaOf200MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication qapp(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
