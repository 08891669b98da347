#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QMediaPlayer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "VideoFiles.h"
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
  QString message;  // of the last error notice
};

void watch(device::VideoStream& stream, Seen& seen, std::function<void()> onEnd = {}) {
  stream.addEventListener(device::VideoStream::PLAYBACK_END, nullptr, "end", [&seen, onEnd](core::Event&) {
    ++seen.ends;
    if (onEnd) onEnd();
  });
  stream.addEventListener(device::VideoStream::PLAYBACK_ERROR, nullptr, "error", [&seen](core::Event& e) {
    ++seen.errors;
    seen.message = static_cast<device::VideoErrorEvent&>(e).message;
  });
  stream.addEventListener(device::VideoStream::RENDER_STATE, nullptr, "render", [&seen, &stream](core::Event&) {
    ++seen.renderStates;
    seen.size = stream.videoSize();
  });
  stream.addEventListener(device::VideoStream::FRAME, nullptr, "frame", [&seen, &stream](core::Event&) {
    if (++seen.frames == 2) seen.picture = stream.currentFrame();
  });
}

// A 4:2:0 picture of smooth luma and chroma gradients, colour space and range as given.
QVideoFrame gradientFrame(QVideoFrameFormat::PixelFormat pixelFormat, QSize size,
                          QVideoFrameFormat::ColorSpace space, QVideoFrameFormat::ColorRange range) {
  QVideoFrameFormat format(size, pixelFormat);
  format.setColorSpace(space);
  format.setColorRange(range);
  QVideoFrame frame(format);
  if (!frame.map(QVideoFrame::WriteOnly)) return {};
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x) frame.bits(0)[y * frame.bytesPerLine(0) + x] = uchar(16 + 2 * x + y / 2);
  for (int y = 0; y < (size.height() + 1) / 2; ++y)
    for (int x = 0; x < (size.width() + 1) / 2; ++x) {
      const uchar u = uchar(60 + 2 * x), v = uchar(200 - 4 * y);
      if (pixelFormat == QVideoFrameFormat::Format_NV12) {
        frame.bits(1)[y * frame.bytesPerLine(1) + 2 * x] = u;
        frame.bits(1)[y * frame.bytesPerLine(1) + 2 * x + 1] = v;
      } else {
        frame.bits(1)[y * frame.bytesPerLine(1) + x] = u;
        frame.bits(2)[y * frame.bytesPerLine(2) + x] = v;
      }
    }
  frame.unmap();
  return frame;
}

// The largest difference of one colour channel between two pictures of one size.
int maxDifference(const QImage& a, const QImage& b) {
  int worst = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                        std::abs(qBlue(p) - qBlue(q))});
    }
  return worst;
}

// The colour of one sample by the textbook formulas, in floating point.
QRgb expectedColour(int Y, int U, int V, QVideoFrameFormat::ColorSpace space, QVideoFrameFormat::ColorRange range) {
  const bool bt709 = space == QVideoFrameFormat::ColorSpace_BT709;
  const double kr = bt709 ? 0.2126 : 0.299, kb = bt709 ? 0.0722 : 0.114, kg = 1 - kr - kb;
  const bool full = range == QVideoFrameFormat::ColorRange_Full;
  const double y = full ? Y / 255.0 : (Y - 16) / 219.0;
  const double pb = full ? (U - 128) / 255.0 : (U - 128) / 224.0, pr = full ? (V - 128) / 255.0 : (V - 128) / 224.0;
  const double r = y + 2 * (1 - kr) * pr, b = y + 2 * (1 - kb) * pb, g = (y - kr * r - kb * b) / kg;
  auto c = [](double v) { return std::clamp(static_cast<int>(std::lround(v * 255)), 0, 255); };
  return qRgb(c(r), c(g), c(b));
}

TEST(VideoFrameToImageTest, ConvertsByColourSpaceAndRangeAtFullAndShownSizes) {
  using F = QVideoFrameFormat;
  struct Case {
    F::PixelFormat format;
    F::ColorSpace space;
    F::ColorRange range;
  } cases[] = {
      {F::Format_YUV420P, F::ColorSpace_BT601, F::ColorRange_Video},
      {F::Format_YUV420P, F::ColorSpace_BT709, F::ColorRange_Video},
      {F::Format_YUV420P, F::ColorSpace_BT601, F::ColorRange_Full},
      {F::Format_NV12, F::ColorSpace_BT709, F::ColorRange_Full},
      {F::Format_NV12, F::ColorSpace_BT601, F::ColorRange_Video},
  };
  const QSize size(96, 54);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.format) + " " + std::to_string(c.space) + " " + std::to_string(c.range));
    const QVideoFrame frame = gradientFrame(c.format, size, c.space, c.range);
    ASSERT_TRUE(frame.isValid());
    const QImage full = device::videoFrameToImage(frame);
    ASSERT_EQ(full.size(), size);
    EXPECT_EQ(full.format(), QImage::Format_ARGB32_Premultiplied);
    QImage expected(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y)
      for (int x = 0; x < size.width(); ++x)
        expected.setPixel(x, y, expectedColour(16 + 2 * x + y / 2, 60 + 2 * (x / 2), 200 - 4 * (y / 2), c.space, c.range));
    EXPECT_LE(maxDifference(full, expected), 2);
    // Straight to a smaller size: close to the full picture scaled smoothly.
    const QImage shown = device::videoFrameToImage(frame, QSize(64, 36));
    ASSERT_EQ(shown.size(), QSize(64, 36));
    EXPECT_LE(maxDifference(shown, full.scaled(64, 36, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)), 6);
  }
  // Qt's own converter agrees on the common case (BT.601, limited range).
  const QVideoFrame frame = gradientFrame(F::Format_YUV420P, size, F::ColorSpace_BT601, F::ColorRange_Video);
  EXPECT_LE(maxDifference(device::videoFrameToImage(frame), frame.toImage().convertToFormat(QImage::Format_RGB32)), 3);
  EXPECT_TRUE(device::videoFrameToImage(QVideoFrame()).isNull());
}

// Scaling on the way works eight pixels at a time where the machine allows, the rest one by one:
// sizes that are no multiple of eight, shrinking by about the app's 1.5 and growing, in both
// layouts, must each match the full picture scaled smoothly, opaque to the last column.
TEST(VideoFrameToImageTest, ScalesAnySizeLikeTheFullPictureScaledSmoothly) {
  using F = QVideoFrameFormat;
  struct Case {
    F::PixelFormat format;
    QSize source, shown;
  } cases[] = {
      {F::Format_YUV420P, {102, 66}, {67, 43}}, {F::Format_NV12, {102, 66}, {67, 43}},
      {F::Format_YUV420P, {101, 66}, {68, 44}}, {F::Format_NV12, {101, 66}, {68, 44}},
      {F::Format_YUV420P, {50, 30}, {77, 45}},  {F::Format_NV12, {50, 30}, {77, 45}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.format) + " " + std::to_string(c.source.width()) + "x" +
                 std::to_string(c.source.height()) + " to " + std::to_string(c.shown.width()) + "x" +
                 std::to_string(c.shown.height()));
    const QVideoFrame frame = gradientFrame(c.format, c.source, F::ColorSpace_BT601, F::ColorRange_Video);
    ASSERT_TRUE(frame.isValid());
    const QImage full = device::videoFrameToImage(frame);
    const QImage shown = device::videoFrameToImage(frame, c.shown);
    ASSERT_EQ(shown.size(), c.shown);
    const QImage expected = full.scaled(c.shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_LE(maxDifference(shown, expected), 6);
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) ASSERT_EQ(qAlpha(shown.pixel(x, y)), 255) << x << "," << y;
  }
}

// An odd-height 4:2:0 picture may come with one chroma row less than it needs (Qt allocates
// height / 2 of them): the last picture row takes the last chroma row there is, and nothing past
// the buffer is read.
TEST(VideoFrameToImageTest, AnOddHeightPictureReadsOnlyTheChromaRowsItsBufferHolds) {
  using F = QVideoFrameFormat;
  for (F::PixelFormat pixelFormat : {F::Format_YUV420P, F::Format_NV12}) {
    SCOPED_TRACE(std::to_string(pixelFormat));
    const QSize size(117, 65);
    QVideoFrame frame(F(size, pixelFormat));
    ASSERT_TRUE(frame.map(QVideoFrame::WriteOnly));
    std::fill_n(frame.bits(0), frame.mappedBytes(0), uchar(120));
    for (int plane = 1; plane < frame.planeCount(); ++plane) std::fill_n(frame.bits(plane), frame.mappedBytes(plane), uchar(128));
    frame.unmap();
    for (const QSize shown : {size, QSize(77, 43)}) {
      const QImage image = device::videoFrameToImage(frame, shown);
      ASSERT_EQ(image.size(), shown);
      // Grey throughout, the last row too.
      EXPECT_EQ(image.pixel(shown.width() / 2, shown.height() - 1), image.pixel(shown.width() / 2, 0));
      EXPECT_EQ(qRed(image.pixel(0, shown.height() - 1)), qBlue(image.pixel(0, shown.height() - 1)));
    }
  }
}

// What a stream did to one of its players, kept past the player's end.
struct PlayerLog {
  std::vector<std::string> calls;  // "source", "play", "pause", "stop" in order
  bool dropped = false, failed = false;
  bool droppedOffLoop = false;  // dropped on a thread other than the loop's
  device::VideoPlayer::Listener* listener = nullptr;
};

// A player that decodes nothing and records what is done to it; the test tells its notices
// through log.listener.
class RecordingPlayer : public device::VideoPlayer {
 public:
  explicit RecordingPlayer(std::shared_ptr<PlayerLog> log) : log_(std::move(log)) {}
  ~RecordingPlayer() override {
    log_->droppedOffLoop = QThread::currentThread() != loop_;
    log_->dropped = true;
    log_->listener = nullptr;
  }
  void setListener(Listener* listener) override { log_->listener = listener; }
  void setSource(const QUrl& file) override {
    source_ = file;
    log_->calls.push_back("source");
  }
  QUrl source() const override { return source_; }
  void play() override { log_->calls.push_back("play"); }
  void pause() override { log_->calls.push_back("pause"); }
  void stop() override { log_->calls.push_back("stop"); }
  bool failed() const override { return log_->failed; }

 private:
  std::shared_ptr<PlayerLog> log_;
  QThread* const loop_ = QThread::currentThread();  // made on the loop's thread
  QUrl source_;
};

bool teardownPending() { return QCoreApplication::instance()->findChild<QObject*>("videoTeardown") != nullptr; }

// Streams whose players record; a real clip to play, so that the container check lets it by.
class RecordedStreamTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new QTemporaryDir;
    if (!videofiles::encode(dir_->filePath("clip.mp4"), "96x64")) return;
    clip_ = dir_->filePath("clip.mp4");
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override {
    if (clip_.isEmpty()) GTEST_SKIP() << "ffmpeg is missing or could not make the test clip";
  }

  std::shared_ptr<device::VideoStream> create() {
    return device::QtVideoStreamKit([this] {
             logs.push_back(std::make_shared<PlayerLog>());
             return std::make_unique<RecordingPlayer>(logs.back());
           }).create();
  }

  static QTemporaryDir* dir_;
  static QString clip_;
  std::vector<std::shared_ptr<PlayerLog>> logs;
};

QTemporaryDir* RecordedStreamTest::dir_ = nullptr;
QString RecordedStreamTest::clip_;

// Closing must not hold the loop: stop() waits a second on some backends and dropping a playing
// pipeline a third of one. A playing player is paused and dropped over the next turns; a failed
// one (by its notice or by its own state) is dropped at once; none is stopped. Late notices
// cannot reach the closed stream.
TEST_F(RecordedStreamTest, CloseNeverStopsAndLetsGoOfAPlayingPlayerOnlyAfterItReturns) {
  enum class Before { Playing, ErrorNotice, FailedState };
  struct Case {
    const char* name;
    Before before;
    bool dropStream;  // dropped instead of closed
    bool droppedAtOnce;
  } cases[] = {
      {"playing, closed", Before::Playing, false, false},
      {"playing, stream dropped", Before::Playing, true, false},
      {"error notice, closed", Before::ErrorNotice, false, true},
      {"failed state, closed", Before::FailedState, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    logs.clear();
    auto stream = create();
    Seen seen;
    watch(*stream, seen);
    stream->open();
    ASSERT_EQ(logs.size(), 1u);
    const auto log = logs[0];
    stream->play(clip_);
    // The file's check runs on a worker; the player gets the file once it has passed.
    ASSERT_TRUE(runUntil([&] { return !log->calls.empty(); }, 5000));
    ASSERT_EQ(log->calls, (std::vector<std::string>{"source", "play"}));
    ASSERT_NE(log->listener, nullptr);
    if (c.before == Before::ErrorNotice) log->listener->onPlayerError("cannot decode");
    if (c.before == Before::FailedState) log->failed = true;
    if (c.dropStream)
      stream.reset();
    else
      stream->close();
    EXPECT_EQ(std::count(log->calls.begin(), log->calls.end(), "stop"), 0);
    EXPECT_EQ(log->dropped, c.droppedAtOnce);
    EXPECT_EQ(log->listener, nullptr);
    if (!c.droppedAtOnce) {
      EXPECT_EQ(log->calls.back(), "pause");
      EXPECT_TRUE(runUntil([] { return !teardownPending(); }, 5000));
      EXPECT_TRUE(log->dropped);
      EXPECT_FALSE(log->droppedOffLoop);
    }
    if (stream) {
      EXPECT_FALSE(stream->isOpen());
    }
    runUntil([] { return false; }, 20);
    EXPECT_EQ(seen.errors, 0);  // the error told before the close is not delivered after it
    EXPECT_EQ(seen.ends, 0);
  }
}

// A decoded picture beyond the bounds (wider or higher than 4096, or more pixels than
// 3840x2160), whatever the container said, ends the stream at once: the picture is neither told
// nor kept, the player is paused and let go of without stop() over the next turns, the error
// notice follows on a later turn and no end status after it. Such a player is dropped off the
// loop, since freeing its pictures takes long. The next play() gets a new player.
TEST_F(RecordedStreamTest, ADecodedPictureBeyondTheBoundsEndsTheStreamAtOnce) {
  struct Case {
    QSize size;
    bool refused;
  } cases[] = {
      {{3840, 2160}, false}, {{2160, 3840}, false}, {{4096, 2025}, false}, {{4096, 16}, false},
      {{4097, 16}, true},    {{16, 4097}, true},    {{3841, 2160}, true},  {{8192, 8192}, true},
  };
  const QVideoFrame small(QVideoFrameFormat(QSize(64, 36), QVideoFrameFormat::Format_YUV420P));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size.width()) + "x" + std::to_string(c.size.height()));
    logs.clear();
    auto stream = create();
    Seen seen;
    watch(*stream, seen);
    stream->open();
    stream->play(clip_);
    const auto log = logs.at(0);
    ASSERT_TRUE(runUntil([&] { return !log->calls.empty(); }, 5000));
    ASSERT_NE(log->listener, nullptr);
    log->listener->onPlayerFrame(small);
    ASSERT_EQ(seen.frames, 1);
    log->listener->onPlayerFrame(QVideoFrame(QVideoFrameFormat(c.size, QVideoFrameFormat::Format_YUV420P)));
    if (!c.refused) {
      EXPECT_EQ(seen.frames, 2);
      EXPECT_EQ(stream->videoSize(), c.size);
      runUntil([] { return false; }, 20);
      EXPECT_EQ(seen.errors, 0);
      stream->close();
      continue;
    }
    EXPECT_EQ(seen.frames, 1);
    EXPECT_EQ(seen.renderStates, 1);
    EXPECT_EQ(stream->videoSize(), QSize(64, 36));
    EXPECT_EQ(log->listener, nullptr);  // nothing more of this player reaches the stream
    EXPECT_EQ(log->calls, (std::vector<std::string>{"source", "play", "pause"}));
    EXPECT_FALSE(log->dropped);
    EXPECT_EQ(seen.errors, 0);  // never inside the frame's handler
    EXPECT_TRUE(runUntil([&] { return seen.errors > 0 && !teardownPending(); }, 5000));
    EXPECT_TRUE(log->dropped);
    EXPECT_TRUE(log->droppedOffLoop);
    EXPECT_EQ(seen.errors, 1);
    EXPECT_EQ(seen.ends, 0);
    EXPECT_TRUE(seen.message.contains(QStringLiteral("%1x%2").arg(c.size.width()).arg(c.size.height())))
        << seen.message.toStdString();
    EXPECT_TRUE(stream->isOpen());
    stream->play(clip_);
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_TRUE(runUntil([&] { return !logs[1]->calls.empty(); }, 5000));
    EXPECT_EQ(logs[1]->calls, (std::vector<std::string>{"source", "play"}));
    stream->close();
  }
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

// Writes bytes to name in the test's folder; the file's path.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  QFile file(dir.filePath(name));
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
  return file.fileName();
}

QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A missing file, bytes that are no video, a container whose picture is too large (its pictures
// themselves small enough to play), pictures too wide behind a container that claims 640x360
// (refused by their parameter sets before decoding, or, for a codec whose parameter sets are not
// read, at the first decoded picture), and a cut one: the error notice alone.
TEST_F(QtVideoStreamTest, MissingAndUnplayableFilesGiveTheErrorNoticeOnly) {
  const QString wide = dir.filePath(QStringLiteral("wide.mp4"));
  ASSERT_TRUE(videofiles::encode(wide, QStringLiteral("4200x240")));
  // A codec whose parameter sets the check does not read: only the decoded pictures tell.
  const QString wideMpeg4 = dir.filePath(QStringLiteral("wide-mpeg4.mp4"));
  ASSERT_TRUE(videofiles::encode(wideMpeg4, QStringLiteral("4200x240"), {"-c:v", "mpeg4"}));
  struct Case {
    QString file, reason;
  } cases[] = {
      {dir.filePath(QStringLiteral("missing.mp4")), QStringLiteral("No such video file")},
      {writeFile(dir, "junk.mp4", QByteArray(4096, 'x')), QStringLiteral("malformed")},
      {writeFile(dir, "big.mp4", videofiles::claimingSize(readFile(clip), 8192, 8192)), QStringLiteral("8192x8192")},
      {writeFile(dir, "disguised.mp4", videofiles::claimingSize(readFile(wide), 640, 360)),
       QStringLiteral("The video is not played: its picture of 4208x")},
      {writeFile(dir, "disguised-mpeg4.mp4", videofiles::claimingSize(readFile(wideMpeg4), 640, 360)),
       QStringLiteral("decoded picture of 4200x240")},
      {writeFile(dir, "cut.mp4", readFile(clip).chopped(100)), QStringLiteral("malformed")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    ASSERT_FALSE(c.file.isEmpty());
    device::QtVideoStreamKit kit;
    auto stream = kit.create();
    Seen seen;
    watch(*stream, seen);
    stream->open();
    stream->play(c.file);
    EXPECT_EQ(seen.errors, 0);  // never inside the call
    EXPECT_TRUE(runUntil([&] { return seen.errors > 0; }, 20000));
    EXPECT_EQ(seen.errors, 1);
    EXPECT_EQ(seen.ends, 0);
    EXPECT_EQ(seen.frames, 0);
    EXPECT_TRUE(seen.message.contains(c.reason)) << seen.message.toStdString();
  }
}

// close() lets go of the decoder over the next loop turns, playing, failed or still without a
// verdict (a container without media, which one backend finds invalid and another, now and then,
// never answers for): nothing is told after it, and the stream may be dropped at once.
TEST_F(QtVideoStreamTest, NoNoticeFollowsCloseAndThePlayerIsReleasedLater) {
  const QString hollow =
      writeFile(dir, "hollow.mp4", videofiles::movieAtEnd(videofiles::moov(videofiles::videoTrak(640, 360))));
  struct Case {
    QString file;
    bool answered;  // a picture, an error or an end must come before the close
  } cases[] = {{clip, true}, {hollow, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    device::QtVideoStreamKit kit;
    auto stream = kit.create();
    auto seen = std::make_shared<Seen>();
    watch(*stream, *seen);
    stream->open();
    stream->play(c.file);
    const bool told = runUntil([&] { return seen->frames > 0 || seen->errors > 0 || seen->ends > 0; },
                               c.answered ? 20000 : 5000);
    if (c.answered) {
      ASSERT_TRUE(told);
    }
    const Seen before = *seen;
    stream->close();
    EXPECT_FALSE(stream->isOpen());
    stream.reset();
    EXPECT_TRUE(runUntil([] { return !teardownPending(); }, 5000));
    EXPECT_EQ(seen->frames, before.frames);
    EXPECT_EQ(seen->errors, before.errors);
    EXPECT_EQ(seen->ends, before.ends);
  }
}

}  // namespace
