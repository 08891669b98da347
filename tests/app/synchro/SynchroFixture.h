/*
 * Runs the synchroniser end to end inside one test process. SetUp swaps in the test clock,
 * folders, extensions and HTTP service and starts a local content server; start() then hooks
 * listeners to a new SynchroManager and calls init(). The events of the run fill a RunResult while
 * spinUntil() turns the Qt event loop and core::Loop. Manager, settings and services are
 * process-wide, so TearDown resets them, and the files under the temporary root carry state from
 * one run of a test to the next.
 */
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <optional>
#include <string>
#include <vector>

#include "ContentStandin.h"
#include "InterfaceManager.h"
#include "LoopDrain.h"
#include "core/Clock.h"
#include "core/Loop.h"
#include "device/DataStorage.h"
#include "device/Fakes.h"
#include "device/Http.h"
#include "device/Services.h"
#include "events/NavEvents.h"
#include "events/SynchroEvents.h"
#include "globalvars/GlobalVars.h"
#include "globalvars/InstallFolder.h"
#include "locale/LocaleManager.h"
#include "synchro/SynchroManager.h"

using standin::ContentStandin;

// Runs the loop until cond holds or limitMs of wall time passed.
template <class F>
bool spinUntil(F cond, int limitMs = 30000) {
  // Wall time bounds the wait, not the test clock, so a hung run ends although nobody advances the
  // ManualClock. The condition is asked once more at the end, so one that turns true in the last
  // pass still counts.
  QElapsedTimer t;
  t.start();
  while (!cond() && t.elapsed() < limitMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    core::Loop::runPending();
  }
  return cond();
}

// Bytes that tell files apart.
inline QByteArray contentOf(int id, int size) {
  QByteArray b(size, '\0');
  // For id 1 the bytes start 13, 20, 27 and for id 2 they start 26, 33, 40, so swapped files show
  // up from the first byte on.
  for (int i = 0; i < size; ++i) b[i] = char((i * 7 + id * 13) % 256);
  return b;
}

inline ContentStandin::Media media(int id, const QString& fileId, const QString& ext = "png", int size = 30000,
                                   int version = 1) {
  return {id, fileId, ext, ext == "mp4" ? "Video" : "Picture", version, contentOf(id, size)};
}

// What one run delivered.
struct RunResult {
  bool completed = false;
  // Null when the run delivers no such list, which differs from a list without children.
  std::shared_ptr<const core::xml::Tree> rules;
  std::shared_ptr<const core::xml::Tree> medias;
  std::vector<std::pair<double, double>> progress;  // (currentMedia, numOfMedia)
  // Filled together with progress, so equal indexes belong to the same event.
  std::vector<double> ratios;
};

// A synchroniser against the in-process content stand-in, with the private data folder under a
// temporary root, on the test clock. Popups are recorded by text; the WIFI popup is closed by the
// "user" on a later turn unless autoClose is off.
class SynchroTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock = std::make_shared<core::ManualClock>();
    core::Clock::install(clock);
    ASSERT_TRUE(root.isValid());
    GlobalVars::reset();
    DataStorage::reset();
    SynchroManager::resetInstance();
    InterfaceManager::resetInstance();
    folders = std::make_shared<device::fake::FakeFolders>(root.path());
    device::Services::install<device::Folders>(folders);
    device::Services::install<device::Extensions>(std::make_shared<device::fake::FakeExtensions>());
    device::Services::install<device::Http>(std::make_shared<device::QtHttp>());
    // The text catalogue of the installation folder, so popups can be told apart.
    InstallFolder::setOverride(QString(KORVEL_INSTALL_DIR));
    GlobalVars::languageValue = "en_US";
    GlobalVars::init();
    // The catalogue may not be there right after init(), so the loop is turned until both popup
    // texts resolve. Each check also moves the test clock on by 1.
    ASSERT_TRUE(spinUntil([this] {
      clock->advance(1);
      return !wifi().isEmpty() && !noNetwork().isEmpty();
    }));
    DataStorage::init();
    ASSERT_TRUE(QDir().mkpath(DataStorage::filePrivate()));
    GlobalVars::RULES_XML = priv("rules.xml");
    GlobalVars::MEDIAS_XML = priv("medias.xml");
    GlobalVars::USER = "korvel";
    GlobalVars::PASSWORD = "wend";
    ASSERT_TRUE(server.listen(0));
    GlobalVars::SERVER_URL = server.baseUrl();
    server.setRules(kRules);
    InterfaceManager::getInstance().addEventListener(
        NavEvents::NavEvent_POPUP_START, nullptr, "rec", [this](core::Event& e) {
          popups.push_back(static_cast<NavEvents&>(e).popupText);
          // Closing is posted, not done here, so that it arrives after the dispatch of POPUP_START
          // has returned.
          if (autoClose) core::Loop::post([] { InterfaceManager::getInstance().dispatchKorvelPopupClosed(); });
        });
  }

  void TearDown() override {
    // The manager goes first; whatever is still posted then runs while the services and the test
    // clock are in place.
    SynchroManager::resetInstance();
    InterfaceManager::resetInstance();
    core::Loop::runPending();
    DataStorage::reset();
    GlobalVars::reset();
    InstallFolder::setOverride({});
    device::Services::reset();
    core::Clock::install(nullptr);
    drainLoop();
  }

  QString priv(const QString& name) const { return QDir(DataStorage::filePrivate()).filePath(name); }

  // Gives the same empty array for an empty file and for one that cannot be opened.
  static QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  // Starts a run of a fresh synchroniser (as at a new app start).
  void start(RunResult& r) {
    // The listeners below hold r by reference, so it has to outlive the run. Emptying popups lets
    // a test check those of its latest run alone.
    SynchroManager::resetInstance();
    popups.clear();
    auto& m = SynchroManager::instance();
    m.addEventListener(SynchroEvents::SynchroEvents_COMPLETE, nullptr, "done", [&r](core::Event& e) {
      auto& s = static_cast<SynchroEvents&>(e);
      r.completed = true;
      r.rules = s.rules;
      r.medias = s.medias;
    });
    m.addEventListener(SynchroEvents::SynchroEvent_PROGRESS, nullptr, "progress", [&r](core::Event& e) {
      auto& s = static_cast<SynchroEvents&>(e);
      r.progress.emplace_back(s.currentMedia, s.numOfMedia);
      r.ratios.push_back(s.ratio);
    });
    // Comes last, so that both listeners are in place before the run can raise an event.
    m.init();
  }

  // A whole run, to its COMPLETE.
  RunResult run() {
    RunResult r;
    start(r);
    // A run that hangs is still returned, with completed false, which is why callers assert on
    // that field.
    EXPECT_TRUE(spinUntil([&] { return r.completed; })) << "the run did not end";
    return r;
  }

  // The number of media data requests so far.
  int dataRequests() const { return server.count("") - server.count("secured/rules") - server.count("secured/medias"); }

  static QString text(const char* key) {
    return GlobalVars::locales ? GlobalVars::locales->getString("bundleName", key) : QString();
  }
  static QString wifi() { return text("WIFI"); }
  static QString noNetwork() { return text("NO_NETWORK"); }

  // Holds a single rule, so a list delivered from it has one child.
  static inline const QByteArray kRules =
      "<rules><rule><enabled>true</enabled><label>A</label><priority>1</priority><ruleType>SME_RULE</ruleType>"
      "<version>1</version><id>1</id><smeRule><media>1</media><id>5</id><subtitle>s</subtitle></smeRule></rule></"
      "rules>";

  std::shared_ptr<core::ManualClock> clock;
  QTemporaryDir root;
  std::shared_ptr<device::fake::FakeFolders> folders;
  ContentStandin server;
  std::vector<QString> popups;
  // When off, the run waits until the test itself calls dispatchKorvelPopupClosed().
  bool autoClose = true;
};
