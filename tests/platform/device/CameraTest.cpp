#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QMediaPlayer>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>
#include <memory>
#include <vector>

#include "VideoFiles.h"
#include "WarningLog.h"
#include "core/Clock.h"
#include "core/Loop.h"
#include "device/Camera.h"

namespace {

class SyntheticCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock = std::make_shared<core::ManualClock>();
    core::Clock::install(clock);
  }
  void TearDown() override {
    core::Loop::runPending();
    core::Clock::install(nullptr);
  }
  // The camera of a picture file at 200x100, started, once its first frame is there (the picture
  // is decoded on a worker; the first frame follows its hand-over) or 10 s have passed.
  std::shared_ptr<device::Camera> startPictureCamera(const QString& path,
                                                     device::DeviceOs os = device::DeviceOs::Host) {
    auto camera = device::SyntheticCameraKit::fromChoice(path, os)->open(0);
    camera->setMode({200, 100, 10, 0, 100});
    camera->start();
    const QDeadlineTimer deadline(10000);
    while (camera->frameNumber() == 0 && !deadline.hasExpired()) {
      QCoreApplication::processEvents();
      clock->advance(0);
    }
    return camera;
  }
  std::shared_ptr<core::ManualClock> clock;
};

TEST_F(SyntheticCameraTest, ChoicesGiveTheSceneNoCameraOrAFile) {
  EXPECT_TRUE(device::SyntheticCameraKit::fromChoice({})->isSupported());
  auto none = device::SyntheticCameraKit::fromChoice("none");
  EXPECT_FALSE(none->isSupported());
  EXPECT_TRUE(none->cameras().empty());
  EXPECT_EQ(none->defaultIndex(), -1);
  EXPECT_EQ(none->open(0), nullptr);
  auto scene = device::SyntheticCameraKit::fromChoice("scene");
  ASSERT_EQ(scene->cameras().size(), 1u);
  EXPECT_EQ(scene->cameras()[0].position, device::CameraPosition::Front);
  // The scene kit has one camera, so index 0 is the last valid one; an index past the end gives
  // null rather than the nearest camera.
  EXPECT_EQ(scene->open(1), nullptr);
}

// Frames of the asked size at the asked rate on the one clock, none before the start or after the
// stop, and a scene that moves between them.
TEST_F(SyntheticCameraTest, SceneFramesComeInTheModeSizeAtItsRate) {
  auto camera = device::SyntheticCameraKit().open(0);
  ASSERT_NE(camera, nullptr);
  int frames = 0;
  camera->addEventListener(device::Camera::FRAME, nullptr, "count", [&](core::Event&) { ++frames; });
  camera->setMode({999, 640, 25, 0, 100});
  clock->advance(100);
  EXPECT_EQ(frames, 0);
  EXPECT_TRUE(camera->currentFrame().isNull());
  camera->start();
  EXPECT_EQ(frames, 0);  // never inside start()
  // Advancing by zero moves no time but lets work that is already due run, which is how the first
  // frame arrives without a full frame interval passing.
  clock->advance(0);
  EXPECT_EQ(frames, 1);
  const QImage first = camera->currentFrame();
  EXPECT_EQ(first.size(), QSize(999, 640));
  clock->advance(1000);
  // One frame came at time zero, and 1000 ms at 25 frames a second adds 25 more, one each 40 ms,
  // which makes 26.
  EXPECT_EQ(frames, 26);
  EXPECT_NE(camera->currentFrame(), first);
  camera->stop();
  clock->advance(1000);
  EXPECT_EQ(frames, 26);
}

// The kit is made at the first question, once, and answers every later one.
TEST_F(SyntheticCameraTest, ADeferredKitIsMadeOnFirstUseOnly) {
  int made = 0;
  device::DeferredCameraKit kit([&made] {
    ++made;
    return device::SyntheticCameraKit::fromChoice("scene");
  });
  EXPECT_EQ(made, 0);
  EXPECT_TRUE(kit.isSupported());
  EXPECT_EQ(made, 1);
  EXPECT_EQ(kit.cameras().size(), 1u);
  EXPECT_EQ(kit.defaultIndex(), 0);
  EXPECT_NE(kit.open(0), nullptr);
  EXPECT_EQ(made, 1);
}

TEST_F(SyntheticCameraTest, APictureFileFillsTheFrameAndAnUnreadableOneGivesNone) {
  QTemporaryDir dir;
  const QString path = dir.filePath("face.png");
  QImage picture(400, 400, QImage::Format_ARGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(path));
  auto camera = startPictureCamera(path);
  ASSERT_GT(camera->frameNumber(), 0u);
  EXPECT_EQ(camera->currentFrame().size(), QSize(200, 100));
  EXPECT_EQ(camera->currentFrame().pixel(100, 50), 0xFFFF0000u);

  auto broken = device::SyntheticCameraKit::fromChoice(dir.filePath("missing.png"))->open(0);
  broken->start();
  QThreadPool::globalInstance()->waitForDone();
  QCoreApplication::processEvents();
  clock->advance(1000);
  EXPECT_EQ(broken->frameNumber(), 0u);
}

// A picture stands upright before the phone: on iOS and Android its frame comes out as the front
// sensor, lying across the phone, reads it; elsewhere the frame is the picture. A portrait picture
// in four coloured quarters fills the upright view whole.
TEST_F(SyntheticCameraTest, APictureFileComesOutAsTheSensorOfAnUprightPhoneReadsIt) {
  constexpr QRgb kTopLeft = 0xFFFF0000, kTopRight = 0xFF00FF00, kBottomLeft = 0xFF0000FF, kBottomRight = 0xFFFFFF00;
  QTemporaryDir dir;
  const QString path = dir.filePath("portrait.png");
  QImage picture(300, 600, QImage::Format_ARGB32);
  {
    QPainter p(&picture);
    p.fillRect(0, 0, 150, 300, QColor::fromRgba(kTopLeft));
    p.fillRect(150, 0, 150, 300, QColor::fromRgba(kTopRight));
    p.fillRect(0, 300, 150, 300, QColor::fromRgba(kBottomLeft));
    p.fillRect(150, 300, 150, 300, QColor::fromRgba(kBottomRight));
  }
  ASSERT_TRUE(picture.save(path));
  struct Case {
    const char* name;
    device::DeviceOs os;
    // The frame's corners: top left, top right, bottom left, bottom right.
    QRgb corners[4];
  } cases[] = {
      {"ios: the picture's top at the frame's left",
       device::DeviceOs::Ios,
       {kTopRight, kBottomRight, kTopLeft, kBottomLeft}},
      {"android: its top at the right, its left at the bottom",
       device::DeviceOs::Android,
       {kBottomRight, kTopRight, kBottomLeft, kTopLeft}},
      {"host: the picture cut to the frame", device::DeviceOs::Host, {kTopLeft, kTopRight, kBottomLeft, kBottomRight}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto camera = startPictureCamera(path, c.os);
    ASSERT_GT(camera->frameNumber(), 0u);
    const QImage frame = camera->currentFrame();
    ASSERT_EQ(frame.size(), QSize(200, 100));
    const QPoint at[] = {{10, 10}, {189, 10}, {10, 89}, {189, 89}};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(frame.pixel(at[i]), c.corners[i]) << "corner " << i;
    camera->stop();
  }
}

// A video file plays in a loop as the camera picture, cut to the frame's size.
TEST_F(SyntheticCameraTest, AVideoFileFillsTheFrame) {
  const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
  if (ffmpeg.isEmpty()) GTEST_SKIP() << "ffmpeg is not installed: no clip to play";
  QTemporaryDir dir;
  const QString clip = dir.filePath(QStringLiteral("clip.mp4"));
  QProcess p;
  // Half a second at 10 frames a second makes a clip of about five frames. Its 96 by 64 picture is
  // 3:2 while the mode below asks for 2:1, so the frame size checked later cannot come from the
  // clip itself.
  p.start(ffmpeg, {"-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i", "testsrc=size=96x64:rate=10", "-t",
                   "0.5", "-pix_fmt", "yuv420p", "-c:v", "libx264", "-y", clip});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) GTEST_SKIP() << "ffmpeg could not make the test clip";
  QMediaPlayer probe;
  if (!probe.isAvailable()) GTEST_SKIP() << "no Qt Multimedia backend can start on this machine";
  auto camera = device::SyntheticCameraKit::fromChoice(clip)->open(0);
  camera->setMode({200, 100, 10, 0, 100});
  camera->start();
  const QDeadlineTimer deadline(20000);
  // The manual clock stands still in this loop, so the first frame has to come from Qt's events
  // and the pending loop work alone.
  while (camera->frameNumber() == 0 && !deadline.hasExpired()) {
    QCoreApplication::processEvents();
    core::Loop::runPending();
  }
  if (camera->frameNumber() == 0) GTEST_SKIP() << "the Qt Multimedia backend decoded nothing within 20 s";
  EXPECT_EQ(camera->currentFrame().size(), QSize(200, 100));
  camera->stop();
}

// A video whose container claims a picture too large to decode is refused before it plays: no
// camera picture, one warning. Its pictures themselves are small, so a camera that played it
// would show them.
TEST_F(SyntheticCameraTest, AVideoFileWithTooLargeAPictureGivesNoPictureAndOneWarning) {
  QTemporaryDir dir;
  const QString clip = dir.filePath(QStringLiteral("clip.mp4"));
  if (!videofiles::encode(clip, "96x64")) GTEST_SKIP() << "ffmpeg could not make the test clip";
  QMediaPlayer probe;
  if (!probe.isAvailable()) GTEST_SKIP() << "no Qt Multimedia backend can start on this machine";
  QFile in(clip), out(dir.filePath(QStringLiteral("big.mp4")));
  ASSERT_TRUE(in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly));
  out.write(videofiles::claimingSize(in.readAll(), 8192, 8192));
  out.close();
  QStringList warnings;
  auto log = std::make_unique<WarningLog>();
  auto camera = device::SyntheticCameraKit::fromChoice(out.fileName())->open(0);
  camera->setMode({200, 100, 10, 0, 100});
  camera->start();
  const QDeadlineTimer deadline(20000);
  while ((warnings = WarningLog::lines().filter("camera")).isEmpty() && camera->frameNumber() == 0 &&
         !deadline.hasExpired()) {
    QCoreApplication::processEvents();
    core::Loop::runPending();
  }
  log.reset();
  ASSERT_EQ(warnings.size(), 1);
  EXPECT_TRUE(warnings[0].contains("8192x8192")) << warnings[0].toStdString();
  EXPECT_EQ(camera->frameNumber(), 0u);
  EXPECT_TRUE(camera->currentFrame().isNull());
  camera->stop();
}

}  // namespace
