#include <gtest/gtest.h>

#include <QEventLoop>
#include <QMediaPlayer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "device/Fakes.h"
#include "device/VideoStream.h"

namespace {

// Runs the loop until done() holds or the deadline passes; true when done() held.
bool runUntil(const std::function<bool()>& done, int deadlineMs) {
  QEventLoop loop;
  QTimer deadline;
  deadline.setSingleShot(true);
  QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (done()) loop.quit();
  });
  deadline.start(deadlineMs);
  poll.start(5);
  if (!done()) loop.exec();
  return done();
}

// Seen of one stream.
struct Seen {
  int ends = 0, errors = 0, renderStates = 0, frames = 0;
  QSize size;
  QImage picture;
};

void watch(device::VideoStream& stream, Seen& seen, std::function<void()> onEnd = {}) {
  stream.addEventListener(device::VideoStream::PLAYBACK_END, nullptr, "end", [&seen, onEnd](core::Event&) {
    ++seen.ends;
    if (onEnd) onEnd();
  });
  stream.addEventListener(device::VideoStream::PLAYBACK_ERROR, nullptr, "error", [&seen](core::Event&) { ++seen.errors; });
  stream.addEventListener(device::VideoStream::RENDER_STATE, nullptr, "render", [&seen, &stream](core::Event&) {
    ++seen.renderStates;
    seen.size = stream.videoSize();
  });
  stream.addEventListener(device::VideoStream::FRAME, nullptr, "frame", [&seen, &stream](core::Event&) {
    if (++seen.frames == 2) seen.picture = stream.currentFrame();
  });
}

class QtVideoStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) GTEST_SKIP() << "ffmpeg is not installed: no clip to decode";
    ASSERT_TRUE(dir.isValid());
    clip = dir.filePath(QStringLiteral("clip.mp4"));
    // Half a second of a test pattern, 96x64 at 10 frames a second.
    QProcess p;
    p.start(ffmpeg, {"-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i", "testsrc=size=96x64:rate=10",
                     "-t", "0.5", "-pix_fmt", "yuv420p", "-c:v", "libx264", "-y", clip});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
      GTEST_SKIP() << "ffmpeg could not make the test clip: " << p.readAllStandardError().toStdString();
    QMediaPlayer probe;
    if (!probe.isAvailable()) GTEST_SKIP() << "no Qt Multimedia backend can start on this machine";
  }

  QTemporaryDir dir;
  QString clip;
};

TEST_F(QtVideoStreamTest, DecodesSizeFramesAndEndAndReplaysFromTheEndHandler) {
  device::QtVideoStreamKit kit;
  auto stream = kit.create();
  Seen seen;
  // The replay asked for inside the end handler must play the clip a second time.
  watch(*stream, seen, [&] {
    if (seen.ends == 1) stream->seekToStart();
  });
  EXPECT_EQ(stream->videoSize(), QSize(0, 0));
  stream->open();
  stream->play(clip);
  const bool finished = runUntil([&] { return seen.ends >= 2 || seen.errors > 0; }, 20000);
  if (!finished && seen.frames == 0)
    GTEST_SKIP() << "the Qt Multimedia backend decoded nothing within 20 s (no working backend here)";
  EXPECT_EQ(seen.errors, 0);
  EXPECT_EQ(seen.ends, 2);
  EXPECT_EQ(seen.size, QSize(96, 64));
  EXPECT_GE(seen.renderStates, 1);
  EXPECT_GE(seen.frames, 8);  // two plays of five frames; a backend may drop one at each end
  ASSERT_FALSE(seen.picture.isNull());
  EXPECT_EQ(seen.picture.size(), QSize(96, 64));
  EXPECT_EQ(seen.picture.format(), QImage::Format_ARGB32_Premultiplied);
  stream->close();
  EXPECT_FALSE(stream->isOpen());
}

TEST_F(QtVideoStreamTest, MissingAndUnplayableFilesGiveTheErrorNoticeOnly) {
  QFile junk(dir.filePath(QStringLiteral("junk.mp4")));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write(QByteArray(4096, 'x'));
  junk.close();
  for (const QString& file : {dir.filePath(QStringLiteral("missing.mp4")), junk.fileName()}) {
    SCOPED_TRACE(file.toStdString());
    device::QtVideoStreamKit kit;
    auto stream = kit.create();
    Seen seen;
    watch(*stream, seen);
    stream->open();
    stream->play(file);
    EXPECT_EQ(seen.errors, 0);  // never inside the call
    EXPECT_TRUE(runUntil([&] { return seen.errors > 0; }, 20000));
    EXPECT_EQ(seen.errors, 1);
    EXPECT_EQ(seen.ends, 0);
  }
}

}  // namespace
