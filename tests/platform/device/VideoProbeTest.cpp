#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <string>

#include "VideoFiles.h"
#include "device/VideoProbe.h"

namespace {

using device::VideoProbe;
using namespace videofiles;
using Status = VideoProbe::Status;

// A reader that counts what it is asked for.
class CountingReader : public device::ProbeReader {
 public:
  explicit CountingReader(QByteArray bytes) : bytes_(std::move(bytes)) {}
  std::int64_t size() const override { return bytes_.size(); }
  QByteArray read(std::int64_t offset, int length) override {
    ++reads;
    bytesRead += length;
    return bytes_.mid(qsizetype(offset), length);
  }
  int reads = 0;
  std::int64_t bytesRead = 0;

 private:
  QByteArray bytes_;
};

// `trak` boxes nested depth deep around one video track.
QByteArray nestedTraks(int depth) {
  QByteArray inner = videoTrak(640, 360);
  for (int i = 1; i < depth; ++i) inner = box("trak", inner);
  return inner;
}

TEST(VideoProbeTest, ReadsThePictureSizeOrFindsTheFileMalformed) {
  const QByteArray video = videoTrak(640, 360);
  QByteArray largeSizeMdat = be(1, 4) + QByteArray("mdat") + be(16 + 300, 8) + QByteArray(300, 'x');
  QByteArray pastTheEnd = movieAtEnd(moov(video));
  pastTheEnd.replace(ftyp().size(), 4, be(1 << 30, 4));  // mdat claims a gigabyte
  QByteArray belowHeader = movieAtEnd(moov(video));
  belowHeader.replace(ftyp().size(), 4, be(4, 4));
  QByteArray childPastParent = moov(video);
  childPastParent.replace(8 + 108, 4, be(video.size() + 1, 4));  // the trak reaches out of moov
  QByteArray manyBoxes = ftyp();
  for (int i = 0; i < VideoProbe::MAX_BOXES; ++i) manyBoxes += box("free", {});
  manyBoxes += moov(video);
  QByteArray random(4000, '\0');
  for (int i = 0; i < random.size(); ++i) random[i] = char((i * 7919 + 13) % 251);

  struct Case {
    const char* name;
    QByteArray file;
    Status status;
    QSize size;
  } cases[] = {
      {"moov at the end", movieAtEnd(moov(video)), Status::Known, {640, 360}},
      {"moov first", ftyp() + moov(video) + box("mdat", QByteArray(5000, 'x')), Status::Known, {640, 360}},
      {"no ftyp, as old QuickTime files", moov(video) + box("mdat", {}), Status::Known, {640, 360}},
      {"64-bit box size", ftyp() + largeSizeMdat + moov(video), Status::Known, {640, 360}},
      {"last box runs to the end (size 0)",
       ftyp() + moov(video) + be(0, 4) + "mdat" + QByteArray(99, 'x'),
       Status::Known,
       {640, 360}},
      {"track header version 1",
       movieAtEnd(moov(trak(tkhd(1280, 720, 1), "vide", stsd(-1, 0)))),
       Status::Known,
       {1280, 720}},
      {"sample description alone",
       movieAtEnd(moov(trak(tkhd(0, 0), "vide", stsd(320, 240)))),
       Status::Known,
       {320, 240}},
      {"header small, description large",
       movieAtEnd(moov(trak(tkhd(64, 64), "vide", stsd(8192, 8192)))),
       Status::Known,
       {8192, 8192}},
      {"the largest of two tracks",
       movieAtEnd(moov(videoTrak(640, 360) + videoTrak(300, 1000))),
       Status::Known,
       {640, 1000}},
      {"sound tracks do not count",
       movieAtEnd(moov(trak(tkhd(9000, 9000), "soun", stsd(-1, 0)) + video)),
       Status::Known,
       {640, 360}},
      {"the bomb", movieAtEnd(moov(videoTrak(8192, 8192))), Status::Known, {8192, 8192}},
      {"nesting at the limit", movieAtEnd(moov(nestedTraks(VideoProbe::MAX_DEPTH - 5))), Status::Known, {640, 360}},
      {"sound only", movieAtEnd(moov(trak(tkhd(0, 0), "soun", stsd(-1, 0)))), Status::NoPicture, {}},
      {"a video track without a size",
       movieAtEnd(moov(trak(tkhd(0, 0), "vide", stsd(-1, 0)) + video)),
       Status::NoPicture,
       {}},
      {"no moov", ftyp() + box("mdat", QByteArray(100, 'x')), Status::NoPicture, {}},
      {"empty file", {}, Status::NoPicture, {}},
      {"cut inside the media", movieAtEnd(moov(video)).left(3000), Status::Malformed, {}},
      {"cut inside the movie box", movieAtEnd(moov(video)).chopped(20), Status::Malformed, {}},
      {"a box past the end", pastTheEnd, Status::Malformed, {}},
      {"a box smaller than its header", belowHeader, Status::Malformed, {}},
      {"a child past its parent", childPastParent, Status::Malformed, {}},
      {"nested too deep", movieAtEnd(moov(nestedTraks(VideoProbe::MAX_DEPTH))), Status::Malformed, {}},
      {"too many boxes", manyBoxes, Status::Malformed, {}},
      {"random bytes", random, Status::Malformed, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const VideoProbe probe = device::probeVideoBytes(c.file);
    EXPECT_EQ(probe.status, c.status);
    if (c.status == Status::Known) {
      EXPECT_EQ(probe.size, c.size);
    } else {
      EXPECT_FALSE(probe.playable());
    }
  }
}

TEST(VideoProbeTest, BoundsTheSideAndTheArea) {
  struct Case {
    QSize size;
    bool playable;
  } cases[] = {
      {{3840, 2160}, true}, {{2160, 3840}, true},  {{4096, 2025}, true},  {{4096, 2026}, false}, {{4097, 16}, false},
      {{16, 4097}, false},  {{4096, 2160}, false}, {{8192, 8192}, false}, {{1, 1}, true},        {{640, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size.width()) + "x" + std::to_string(c.size.height()));
    VideoProbe probe;
    probe.status = Status::Known;
    probe.size = c.size;
    EXPECT_EQ(probe.playable(), c.playable);
    EXPECT_EQ(probe.refusal().isEmpty(), c.playable);
  }
}

// The media data is skipped, not read: a movie box behind a large media box costs a few small
// reads.
TEST(VideoProbeTest, SkipsTheMediaWithSmallReads) {
  CountingReader reader(movieAtEnd(moov(videoTrak(640, 360)), 8 << 20));
  const VideoProbe probe = device::probeVideoBoxes(reader);
  EXPECT_EQ(probe.size, QSize(640, 360));
  EXPECT_LE(reader.reads, 20);
  EXPECT_LE(reader.bytesRead, 1024);
}

// Files as ffmpeg writes them: the movie box at the end or moved to the front, and cut short.
TEST(VideoProbeTest, ReadsRealClipsFromFiles) {
  QTemporaryDir dir;
  const QString atEnd = dir.filePath("end.mp4"), atFront = dir.filePath("front.mov");
  if (!encode(atEnd, "96x64") || !encode(atFront, "120x90", {"-movflags", "+faststart"}))
    GTEST_SKIP() << "ffmpeg is missing or could not make the clips";
  EXPECT_EQ(device::probeVideoFile(atEnd).size, QSize(96, 64));
  EXPECT_TRUE(device::probeVideoFile(atEnd).playable());
  EXPECT_EQ(device::probeVideoFile(atFront).size, QSize(120, 90));
  for (const QString& clip : {atEnd, atFront}) {
    QFile in(clip);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray whole = in.readAll();
    const QString cut = clip + ".cut.mp4";
    QFile out(cut);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(whole.left(whole.size() / 2));
    out.close();
    EXPECT_EQ(device::probeVideoFile(cut).status, Status::Malformed) << cut.toStdString();
    EXPECT_EQ(device::probeVideoBytes(claimingSize(whole, 8192, 8192)).size, QSize(8192, 8192));
  }
  EXPECT_EQ(device::probeVideoFile(dir.filePath("missing.mp4")).status, Status::NoPicture);
}

}  // namespace
