/*
 * Feeds pictures from a fake video stream to the stage's video plane and to a Video display
 * object, then checks the events they send and the pixels they paint. Both take the stream through
 * attachStream and learn of a picture when the test calls sendFrame. Availability notices that are
 * asked for arrive through the loop, so those tests must run the pending work before they look at
 * the recorded notices.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include "core/Clock.h"
#include "core/Loop.h"
#include "device/Fakes.h"
#include "native/NativeStage.h"
#include "native/Video.h"
#include "vesto/Renderer.h"

namespace {

using native::NativeStage;
using native::VideoPlaneAvailabilityEvent;

class VideoPlaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock = std::make_shared<core::ManualClock>();
    core::Clock::install(clock);
    stage = std::make_shared<NativeStage>(200, 100);
    stage->addEventListener(VideoPlaneAvailabilityEvent::VIDEO_PLANE_AVAILABILITY, nullptr, "log", [this](core::Event& e) {
      notices.push_back(static_cast<VideoPlaneAvailabilityEvent&>(e).available);
    });
    stream = std::make_shared<device::fake::FakeVideoStream>();
    stream->open();
  }
  void TearDown() override {
    // Work still queued on the loop runs while the stage and its listener exist, before either is
    // taken down.
    core::Loop::runPending();
    stage.reset();
    core::Clock::install(nullptr);
  }
  // Fills a whole image with one colour, so a single pixel tells which picture, if any, was
  // painted there.
  static QImage solid(QSize size, QRgb colour) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
  }

  std::shared_ptr<core::ManualClock> clock;
  std::shared_ptr<NativeStage> stage;
  std::shared_ptr<device::fake::FakeVideoStream> stream;
  // The availability flag of each notice in order of arrival, which lets a test see both missing
  // and surplus notices.
  std::vector<bool> notices;
};

TEST_F(VideoPlaneTest, AvailabilityIsToldOnRequestAndOnEveryChange) {
  EXPECT_TRUE(stage->videoPlaneAvailable());
  stage->requestVideoAvailability();
  EXPECT_TRUE(notices.empty());  // on the next loop turn, not inside the call
  core::Loop::runPending();
  EXPECT_EQ(notices, (std::vector<bool>{true}));
  ASSERT_EQ(stage->videoPlanes().size(), 1u);
  // Only the address is kept, to compare identity after the plane has been withdrawn and brought
  // back.
  native::VideoPlane* plane = stage->videoPlanes().front().get();

  stage->setVideoPlaneAvailable(false);
  stage->setVideoPlaneAvailable(false);  // no change, no notice
  EXPECT_TRUE(stage->videoPlanes().empty());
  stage->requestVideoAvailability();
  core::Loop::runPending();
  stage->setVideoPlaneAvailable(true);
  // In order: the first request, the change to false, the request made while unavailable, and the
  // change back to true. The repeated false added nothing.
  EXPECT_EQ(notices, (std::vector<bool>{true, false, false, true}));
  EXPECT_EQ(stage->videoPlanes().front().get(), plane);  // the same plane comes back
}

TEST_F(VideoPlaneTest, PlaneRelaysRenderStateAndPaintsTheFrameIntoItsViewport) {
  native::VideoPlane& plane = stage->videoPlane();
  int renderStates = 0;
  plane.addEventListener(native::VideoPlane::RENDER_STATE, nullptr, "n", [&](core::Event&) { ++renderStates; });
  plane.attachStream(stream);
  EXPECT_EQ(plane.videoWidth(), 0);
  plane.setViewport(QRect(50, 25, 100, 50));
  // Read after setViewport, so that the later increase can only come from the picture and not from
  // placing the viewport.
  const auto before = plane.revision();
  stream->sendFrame(solid(QSize(40, 20), qRgb(255, 0, 0)));
  EXPECT_EQ(renderStates, 1);
  EXPECT_EQ(plane.videoWidth(), 40);
  EXPECT_EQ(plane.videoHeight(), 20);
  EXPECT_GT(plane.revision(), before);  // the host knows to paint again

  QImage target = solid(QSize(200, 100), qRgb(0, 0, 0));
  {
    QPainter p(&target);
    plane.paint(p);
  }
  // The viewport covers x 50 to 149 and y 25 to 74. The first two points lie inside it, one in the
  // middle and one by the corner; the next two lie just left of it and below it and keep the black
  // background.
  EXPECT_EQ(target.pixel(100, 50), qRgb(255, 0, 0));
  EXPECT_EQ(target.pixel(51, 26), qRgb(255, 0, 0));
  EXPECT_EQ(target.pixel(48, 50), qRgb(0, 0, 0));
  EXPECT_EQ(target.pixel(100, 80), qRgb(0, 0, 0));

  plane.attachStream(nullptr);
  // This picture has a new width, 80 after 40, so a plane still listening would have a change of
  // size to report.
  stream->sendFrame(solid(QSize(80, 20), qRgb(0, 255, 0)));
  EXPECT_EQ(renderStates, 1);  // detached: no longer told
}

TEST_F(VideoPlaneTest, VideoObjectShowsEachFrameStretchedToItsDisplaySize) {
  auto video = std::make_shared<native::Video>(100, 50);
  stage->addChild(video);
  video->setPosition(20, 10);
  int renderStates = 0;
  video->addEventListener(native::Video::RENDER_STATE, nullptr, "n", [&](core::Event&) { ++renderStates; });
  video->attachStream(stream);
  QImage target;
  vesto::Renderer::render(*stage, target, QSize(200, 100));
  EXPECT_EQ(target.pixel(70, 35), qRgb(0, 0, 0));  // nothing before the first picture

  // A 16x9 picture does not have the 2:1 shape of the 100x50 display size. Placed at (20, 10) it
  // must still reach x 119 and y 59, so the points near both corners prove that it is stretched
  // and not fitted with bars.
  stream->sendFrame(solid(QSize(16, 9), qRgb(0, 0, 255)));
  EXPECT_EQ(renderStates, 1);
  EXPECT_EQ(video->videoWidth(), 16);
  vesto::Renderer::render(*stage, target, QSize(200, 100));
  EXPECT_EQ(target.pixel(21, 11), qRgb(0, 0, 255));
  EXPECT_EQ(target.pixel(118, 58), qRgb(0, 0, 255));
  EXPECT_EQ(target.pixel(125, 35), qRgb(0, 0, 0));

  // A later picture replaces the first, and a new display size stretches it again.
  stream->sendFrame(solid(QSize(16, 9), qRgb(0, 255, 0)));
  video->setDisplaySize(180, 90);
  vesto::Renderer::render(*stage, target, QSize(200, 100));
  // With 180x90 the object now reaches x 199 and y 99; this point lay outside the old 100x50 area.
  EXPECT_EQ(target.pixel(190, 90), qRgb(0, 255, 0));
  EXPECT_EQ(renderStates, 1);  // same size: no new render state

  video->clear();
  vesto::Renderer::render(*stage, target, QSize(200, 100));
  // Clearing drops the last picture although the stream is still attached.
  EXPECT_EQ(target.pixel(100, 50), qRgb(0, 0, 0));
}

}  // namespace
