#pragma once

#include <QPainter>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/ShellFixture.h"
#include "button/PictureButton.h"
#include "device/Fakes.h"
#include "events/NavEvents.h"
#include "events/PhotoBoothEvents.h"
#include "photobooth/AdjustImageComponent.h"
#include "photobooth/ForegroundSelectionComponent.h"
#include "photobooth/PhotoBooth.h"
#include "photobooth/PhotoComponent.h"

// The app booted to its menu on the fakes (Android, 640 x 1136), a fake front camera, and the
// photo booth opened from the menu's START event; touches go through the 2D stage on the test
// clock.
class BoothTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    cameras = std::make_shared<device::fake::FakeCameraKit>();
    device::Services::install<device::CameraKit>(cameras);
    codecs = std::make_shared<device::fake::FakeImageCodecs>();
    device::Services::install<device::ImageCodecs>(codecs);
    PhotoComponent::registerWithHost();
  }
  void TearDown() override {
    NativeOverlays::cameraPreview = nullptr;
    ShellTest::TearDown();
  }

  void openBooth(double w = 640, double h = 1136) {
    writeConfig(KORVEL_APP_VERSION, "true", "DE", "en_US");
    boot(w, h);
    pump();
    NavEvents start(NavEvents::NavEvent_PHOTOBOOTH_START);
    stage2D().dispatchEvent(start);
    pump();
    booth = std::dynamic_pointer_cast<PhotoBooth>(manager().getObjClass("PhotoBooth"));
    ASSERT_NE(booth, nullptr);
    ASSERT_NE(booth->pager, nullptr);
    W = stage2D().stageWidth();
    H = stage2D().stageHeight();
    stage2D().addEventListener(NavEvents::NavEvent_PhotoBooth_MOVE_ON_X, nullptr, "pages",
                               [this](core::Event& e) { pages.push_back(static_cast<NavEvents&>(e).currentPageX); });
  }

  // A camera frame in four coloured quarters.
  static QImage quarters(int w = 999, int h = 640) {
    QImage frame(w, h, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&frame);
    p.fillRect(0, 0, w / 2, h / 2, Qt::red);
    p.fillRect(w / 2, 0, w - w / 2, h / 2, Qt::green);
    p.fillRect(0, h / 2, w / 2, h - h / 2, Qt::blue);
    p.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, Qt::yellow);
    return frame;
  }

  // The camera delivers a frame and the shutter is tapped: the booth shows the pager.
  void takePhoto() {
    ASSERT_NE(cameras->last(), nullptr);
    cameras->last()->sendFrame(quarters());
    tapOn(booth->cameraButton.get());
    pump(50);
  }

  // Through to the adjustment view with the foreground of page 0.
  void chooseFirstForeground() {
    takePhoto();
    ASSERT_TRUE(booth->pager->visible());
    tapOn(booth->pager->pictures[0].get());
    pump(50);
    ASSERT_TRUE(booth->adjust->visible());
  }

  void touch(vesto::TouchPhase phase, QPointF at, int id = 1) {
    stage2D().processTouch({id, phase, at, clock->now()});
    core::Loop::runPending();
  }
  void tapOn(vesto::DisplayObject* obj) {
    ASSERT_NE(obj, nullptr);
    ASSERT_NE(obj->stage(), nullptr);
    const QPointF at = obj->getBounds(nullptr).center();
    touch(vesto::TouchPhase::Began, at);
    clock->advance(50);
    touch(vesto::TouchPhase::Ended, at);
  }
  // A touch at from moved by each step in turn, then lifted when lift is set.
  void drag(QPointF from, const std::vector<QPointF>& steps, bool lift = true) {
    touch(vesto::TouchPhase::Began, from);
    QPointF at = from;
    for (const auto& s : steps) {
      clock->advance(16);
      at += s;
      touch(vesto::TouchPhase::Moved, at);
    }
    if (lift) touch(vesto::TouchPhase::Ended, at);
  }
  // n frames of 25 ms.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      clock->advance(25);
      core::FrameHub::get().tick(0.025);
      core::Loop::runPending();
    }
  }
  double pageX(int page) const {
    auto& p = *booth->pager;
    return -page * (p.imageWidth + p.imageGap) + p.imageOffset;
  }

  std::shared_ptr<device::fake::FakeCameraKit> cameras;
  std::shared_ptr<device::fake::FakeImageCodecs> codecs;
  std::shared_ptr<PhotoBooth> booth;
  std::vector<int> pages;
  double W = 0, H = 0;
};
