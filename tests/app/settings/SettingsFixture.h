#pragma once

#include <QFile>

#include "app/shell/ShellFixture.h"
#include "device/Fakes.h"
#include "video/SimpleStageVideo.h"

// The whole app on the fakes with the real stage video player, touches fed through the 2D
// stage, and a URL opener that records what it is asked to open.
class SettingsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    kit = std::make_shared<device::fake::FakeVideoStreamKit>();
    kit->durationMs = 4000;
    device::Services::install<device::VideoStreamKit>(kit);
    opener = std::make_shared<device::fake::FakeUrlOpener>();
    device::Services::install<device::UrlOpener>(opener);
    SimpleStageVideo::registerWithHost();
  }
  void TearDown() override {
    KorvelWendrix::setStageVideoFactory({});
    ShellTest::TearDown();
  }

  void touch(vesto::TouchPhase phase, QPointF at) { stage2D().processTouch({1, phase, at, clock->now()}); }
  // A quick tap on the middle of obj, as the user makes it.
  void tapOn(vesto::DisplayObject* obj) {
    ASSERT_NE(obj, nullptr);
    ASSERT_NE(obj->stage(), nullptr);
    const QPointF at = obj->getBounds(nullptr).center();
    touch(vesto::TouchPhase::Began, at);
    clock->advance(50);
    touch(vesto::TouchPhase::Ended, at);
    core::Loop::runPending();
  }

  template <class T>
  std::shared_ptr<T> screen(const QString& name) {
    return std::dynamic_pointer_cast<T>(manager().getObjClass(name));
  }

  QByteArray configBytes() {
    QFile f(GlobalVars::CONFIG_FILE);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  static QByteArray expectedConfig(const QString& version, const QString& flag, const QString& country,
                                   const QString& language) {
    return QString("<data><appVersionNumber>%1</appVersionNumber><disclaimerDontShowAgain>%2"
                   "</disclaimerDontShowAgain><country>%3</country><language>%4</language></data>")
        .arg(version, flag, country, language)
        .toUtf8();
  }

  std::shared_ptr<device::fake::FakeVideoStreamKit> kit;
  std::shared_ptr<device::fake::FakeUrlOpener> opener;
};
