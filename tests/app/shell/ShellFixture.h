#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "InterfaceManager.h"
#include "LoopDrain.h"
#include "KorvelWendrix.h"
#include "LoopDrain.h"
#include "MainVesto.h"
#include "ScreenRegistry.h"
#include "components/LoadingComponent.h"
#include "vesto/Quad.h"
#include "core/Clock.h"
#include "core/FrameHub.h"
#include "core/Loop.h"
#include "device/DataStorage.h"
#include "device/Fakes.h"
#include "device/MobileBackup.h"
#include "device/NetworkManager.h"
#include "device/Services.h"
#include "globalvars/GlobalVars.h"
#include "globalvars/InstallFolder.h"
#include "native/NativeStage.h"
#include "ui/EmbeddedPictures.h"
#include "ui/normal_ui/SizeUI.h"
#include "ui/normal_ui/SplashScreen.h"
#include "ui/vesto_ui/SizeUI_Vesto.h"
#include "ui/vesto_ui/SplashScreenVesto.h"
#include "vesto/Vesto.h"

// A screen that records what the screen manager asks of it.
class RecordingScreen : public vesto::Sprite, public IScreen {
 public:
  static inline std::vector<std::string>* log = nullptr;
  void removeEvents() override { note("removeEvents"); }
  void initReboot() override { note("initReboot"); }
  void dispose() override {
    note("dispose");
    vesto::Sprite::dispose();
  }

 private:
  void note(const std::string& what) {
    if (log) log->push_back(what);
  }
};

// Boots the app's document on a native stage with fake phone services, on the test clock.
class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock = std::make_shared<core::ManualClock>();
    core::Clock::install(clock);
    ASSERT_TRUE(dataRoot.isValid());
    caps = std::make_shared<device::fake::FakeCapabilities>();
    caps->versionText = "AND 14,0,0";
    caps->languageCode = "en";
    app = std::make_shared<device::fake::FakeApplication>();
    folders = std::make_shared<device::fake::FakeFolders>(dataRoot.path(), QString(KORVEL_INSTALL_DIR));
    social = std::make_shared<device::fake::FakeSocialKit>();
    network = std::make_shared<device::fake::FakeNetworkInfo>();
    extensions = std::make_shared<device::fake::FakeExtensions>();
    device::Services::install<device::Capabilities>(caps);
    device::Services::install<device::Application>(app);
    device::Services::install<device::Folders>(folders);
    device::Services::install<device::SocialKit>(social);
    device::Services::install<device::NetworkInfo>(network);
    device::Services::install<device::Extensions>(extensions);
    resetShell();
    // The shell starts without the content synchronisation (tested on its own).
    GlobalVars::SKIP_FIRST_SYNC = true;
    RecordingScreen::log = &screenLog;
  }

  void TearDown() override {
    if (doc) doc->removeFromParent();
    doc.reset();
    native.reset();
    core::Loop::runPending();
    resetShell();
    RecordingScreen::log = nullptr;
    for (const auto& name : registered) ScreenRegistry::remove(name);
    device::Services::reset();
    core::Clock::install(nullptr);
    drainLoop();
  }

  static void resetShell() {
    GlobalVars::reset();
    SizeUI::resetInstance();
    SizeUI_Vesto::resetInstance();
    InterfaceManager::resetInstance();
    SplashScreen::resetInstance();
    SplashScreenVesto::resetInstance();
    DataStorage::reset();
    NetworkManager::reset();
    MobileBackup::reset();
    EmbeddedPictures::clear();
    InstallFolder::setOverride({});
  }

  // Registers a recording screen under a class name.
  void registerScreen(const QString& name) {
    ScreenRegistry::add(name, [] { return std::make_shared<RecordingScreen>(); });
    registered.push_back(name);
    recording.push_back(name);
  }

  // Writes a settings file into the public folder the app will use on Android.
  void writeConfig(const QString& version, const QString& dontShow = "true", const QString& country = "DE",
                   const QString& language = "en_US") {
    const QString dir = QDir(folders->documents).filePath("Wendrix");
    QDir().mkpath(dir);
    QFile f(QDir(dir).filePath("config.xml"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QString("<data><appVersionNumber>%1</appVersionNumber><disclaimerDontShowAgain>%2"
                    "</disclaimerDontShowAgain><country>%3</country><language>%4</language></data>")
                .arg(version, dontShow, country, language)
                .toUtf8());
  }

  // Puts the document on a native stage; the start-up runs up to its first asynchronous step.
  void boot(double w = 640, double h = 1136) {
    native = std::make_shared<native::NativeStage>(w, h);
    doc = std::make_shared<KorvelWendrix>();
    native->addChild(doc);
    // A test's recording screens stand in for the app's own classes of the same names, which
    // the document registered just now.
    for (const auto& name : recording) ScreenRegistry::add(name, [] { return std::make_shared<RecordingScreen>(); });
  }

  // Delivers every pending completion (asset files included) and lets frames run for ms of test
  // time.
  void pump(double ms = 100) {
    EXPECT_TRUE(loopdrain::settle());
    for (double t = 0; t < ms; t += 25) {
      clock->advance(25);
      core::FrameHub::get().tick(0.025);
      EXPECT_TRUE(loopdrain::settle());
    }
  }

  vesto::Stage& stage2D() { return doc->vesto()->stage(); }
  InterfaceManager& manager() { return InterfaceManager::getInstance(); }

  // Records the types of events that reach a dispatcher.
  void record(core::EventDispatcher& on, const std::vector<std::string>& types) {
    for (const auto& t : types)
      on.addEventListener(t, nullptr, "rec" + t, [this, t](core::Event&) { events.push_back(t); });
  }

  std::shared_ptr<core::ManualClock> clock;
  QTemporaryDir dataRoot;
  std::shared_ptr<device::fake::FakeCapabilities> caps;
  std::shared_ptr<device::fake::FakeApplication> app;
  std::shared_ptr<device::fake::FakeFolders> folders;
  std::shared_ptr<device::fake::FakeSocialKit> social;
  std::shared_ptr<device::fake::FakeNetworkInfo> network;
  std::shared_ptr<device::fake::FakeExtensions> extensions;
  std::shared_ptr<native::NativeStage> native;
  std::shared_ptr<KorvelWendrix> doc;
  std::vector<std::string> events;
  std::vector<std::string> screenLog;
  std::vector<QString> registered;
  std::vector<QString> recording;
};
