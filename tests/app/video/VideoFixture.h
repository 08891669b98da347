#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/Clock.h"
#include "core/Loop.h"
#include "device/Fakes.h"
#include "device/Services.h"
#include "gestures/GestureManager.h"
#include "globalvars/GlobalVars.h"
#include "globalvars/InstallFolder.h"
#include "native/NativeStage.h"
#include "ui/EmbeddedPictures.h"
#include "video/SimpleStageVideo.h"

// A native stage of the design size on the test clock, with a fake playback stream kit and the
// installed pictures.
class VideoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock = std::make_shared<core::ManualClock>();
    core::Clock::install(clock);
    kit = std::make_shared<device::fake::FakeVideoStreamKit>();
    device::Services::install<device::VideoStreamKit>(kit);
    InstallFolder::setOverride(QString(KORVEL_INSTALL_DIR));
    EmbeddedPictures::clear();
    setStage(640, 1136);
    gestureManager = std::make_unique<gestures::GestureManager>(native);
    native->addEventListener(SimpleStageVideo::END_STAGE_VIDEO, nullptr, "end", [this](core::Event&) { ++ends; });
  }
  void TearDown() override {
    gestureManager.reset();
    native->removeChildren(true);
    native.reset();
    core::Loop::runPending();
    GlobalVars::reset();
    EmbeddedPictures::clear();
    InstallFolder::setOverride({});
    device::Services::reset();
    core::Clock::install(nullptr);
  }

  // Sets the geometry the native layer host keeps: stage size, scale factors and orientation.
  void setStage(double w, double h) {
    if (!native) native = std::make_shared<native::NativeStage>(w, h);
    GlobalVars::deviceOrientation = w > h ? "LANDSCAPE" : "PORTRAIT";
    GlobalVars::SCALEX = w < h ? w / 640 : w / 1136;
    GlobalVars::SCALEY = w < h ? h / 1136 : h / 640;
    native->resize(w, h);
  }

  // Puts a player on the stage and delivers the first availability notice.
  std::shared_ptr<SimpleStageVideo> start(const QString& file = "intro.mp4", bool driveMode = false,
                                          bool skip = true, const QString& location = "center") {
    auto player = std::make_shared<SimpleStageVideo>(file, driveMode, "Rule text", "800");
    player->vidLocation = location;
    player->skipButton = skip;
    native->addChild(player);
    core::Loop::runPending();
    advance(0);
    return player;
  }

  // Lets ms of test time pass (in steps of 25 ms, a frame).
  void advance(double ms) {
    core::Loop::runPending();
    double left = ms;
    do {
      const double step = std::min(25.0, left);
      clock->advance(step);
      core::Loop::runPending();
      left -= step;
    } while (left > 0);
  }

  void touch(vesto::TouchPhase phase, QPointF p) { native->processTouch({1, phase, p, clock->now()}); }
  // A quick tap at p.
  void tap(QPointF p) {
    touch(vesto::TouchPhase::Began, p);
    advance(50);
    touch(vesto::TouchPhase::Ended, p);
  }

  device::fake::FakeVideoStream* stream() const { return kit->last(); }

  std::shared_ptr<core::ManualClock> clock;
  std::shared_ptr<device::fake::FakeVideoStreamKit> kit;
  std::shared_ptr<native::NativeStage> native;
  std::unique_ptr<gestures::GestureManager> gestureManager;
  int ends = 0;
};
