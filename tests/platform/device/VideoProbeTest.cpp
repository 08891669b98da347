/*
 * Checks how the video probe finds a clip's picture size and refuses what it should not play,
 * without decoding a picture. Files are built in memory from boxes and parameter sets, or encoded
 * by ffmpeg, then passed to the probe as bytes, as a path or through a reader that counts its
 * work. The expected size is the largest that boxes, configuration or samples give, so many cases
 * make these sources disagree. Others stand exactly at a limit and one step past it. Tests on real
 * clips skip themselves when ffmpeg cannot make the files, so a skipped run proves nothing about
 * them.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>
#include <string>

#include "VideoFiles.h"
#include "VideoSkeletons.h"
#include "device/ParameterSets.h"
#include "device/VideoProbe.h"

namespace {

using device::VideoProbe;
using namespace videofiles;
namespace sk = videoskeletons;
using Status = VideoProbe::Status;

// A reader that counts what it is asked for.
class CountingReader : public device::ProbeReader {
 public:
  explicit CountingReader(QByteArray bytes) : bytes_(std::move(bytes)) {}
  std::int64_t size() const override { return bytes_.size(); }
  // Past the end of the bytes mid() returns a shorter or empty array, so a read there is not an
  // error. The counters take the length asked for, not the length returned, which makes bytesRead
  // an upper bound of what was delivered.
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
  // A depth of 1 gives the plain track itself; each further level adds one trak box around it, so
  // depth 3 means two wrappers. The box path moov, mdia, minf, stbl, stsd takes the five levels
  // that the case at the limit leaves free with MAX_DEPTH - 5.
  QByteArray inner = sk::plainTrak(640, 360);
  for (int i = 1; i < depth; ++i) inner = box("trak", inner);
  return inner;
}

// The box walk, over a codec whose parameter sets are not read: the sample description's size.
TEST(VideoProbeTest, ReadsThePictureSizeOrFindsTheFileMalformed) {
  const QByteArray video = sk::plainTrak(640, 360);
  // A 32-bit size of 1 says that the real size follows the type as 64 bits. The header is then 16
  // bytes instead of 8, hence 16 + 300 for a payload of 300.
  QByteArray largeSizeMdat = be(1, 4) + QByteArray("mdat") + be(16 + 300, 8) + QByteArray(300, 'x');
  QByteArray pastTheEnd = movieAtEnd(moov(video));
  // The mdat is the box right after ftyp, so its size field starts at ftyp().size().
  pastTheEnd.replace(ftyp().size(), 4, be(1 << 30, 4));  // mdat claims a gigabyte
  QByteArray belowHeader = movieAtEnd(moov(video));
  // A box size includes its own 8-byte header, so 4 cannot be right. A walk that took it at its
  // word would step into the middle of the header.
  belowHeader.replace(ftyp().size(), 4, be(4, 4));
  QByteArray childPastParent = moov(video);
  // The trak's size field lies behind the moov header (8) and the whole mvhd box (8 + 100 = 108),
  // at offset 116. The claim is one byte more than the trak has, the smallest overrun of the
  // parent.
  childPastParent.replace(8 + 108, 4, be(video.size() + 1, 4));  // the trak reaches out of moov
  QByteArray frees;
  // The same run of empty boxes serves two cases: doubled at top level it is accepted, once inside
  // moov it is too many. MAX_BOXES therefore must not be applied to the top level, which has its
  // own limit.
  for (int i = 0; i < VideoProbe::MAX_BOXES; ++i) frees += box("free", {});
  QByteArray random(4000, '\0');
  // The bytes come from a formula, so each run sees the same ones. The first four are 13, 151, 38
  // and 176, which read as a box size of about 228 million in a file of 4000 bytes.
  for (int i = 0; i < random.size(); ++i) random[i] = char((i * 7919 + 13) % 251);

  // Width and height are the largest found separately: tracks of 640x360 and 300x1000 give
  // 640x1000, a size neither track has. Seven spare bytes after the last box are tolerated because
  // they cannot form a header, while eight are read as one and must fit the file.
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
      {"the display size of the track header does not count (4:1 pixels)",
       movieAtEnd(moov(sk::trak(sk::tkhd(1, 7680, 1080, 1), sk::entry("mp4v", 1920, 1080)))),
       Status::Known,
       {1920, 1080}},
      {"header small, description large",
       movieAtEnd(moov(sk::trak(sk::tkhd(1, 64, 64), sk::entry("mp4v", 8192, 8192)))),
       Status::Known,
       {8192, 8192}},
      {"the largest of two tracks",
       movieAtEnd(moov(sk::plainTrak(640, 360) + sk::plainTrak(300, 1000))),
       Status::Known,
       {640, 1000}},
      {"sound tracks do not count",
       movieAtEnd(moov(trak(tkhd(9000, 9000), "soun", stsd(-1, 0)) + video)),
       Status::Known,
       {640, 360}},
      {"the bomb", movieAtEnd(moov(sk::plainTrak(8192, 8192))), Status::Known, {8192, 8192}},
      {"fewer bytes than a box header after the last box", movieAtEnd(moov(video)) + QByteArray("\0\0\0\x10" "abc", 7), Status::Known,
       {640, 360}},
      {"many top-level boxes", ftyp() + frees + frees + moov(video), Status::Known, {640, 360}},
      {"nesting at the limit", movieAtEnd(moov(nestedTraks(VideoProbe::MAX_DEPTH - 5))), Status::Known, {640, 360}},
      {"sound only", movieAtEnd(moov(trak(tkhd(0, 0), "soun", stsd(-1, 0)))), Status::NoPicture, {}},
      {"a video track without a size",
       movieAtEnd(moov(trak(tkhd(0, 0), "vide", stsd(-1, 0)) + video)),
       Status::NoPicture,
       {}},
      {"a size in the track header alone", movieAtEnd(moov(trak(tkhd(1280, 720, 1), "vide", stsd(-1, 0)))),
       Status::NoPicture, {}},
      {"no moov", ftyp() + box("mdat", QByteArray(100, 'x')), Status::NoPicture, {}},
      {"empty file", {}, Status::NoPicture, {}},
      {"cut inside the media", movieAtEnd(moov(video)).left(3000), Status::Malformed, {}},
      {"cut inside the movie box", movieAtEnd(moov(video)).chopped(20), Status::Malformed, {}},
      {"a box past the end", pastTheEnd, Status::Malformed, {}},
      {"a box smaller than its header", belowHeader, Status::Malformed, {}},
      {"a child past its parent", childPastParent, Status::Malformed, {}},
      {"nested too deep", movieAtEnd(moov(nestedTraks(VideoProbe::MAX_DEPTH))), Status::Malformed, {}},
      {"a box header after the last box that reaches past the end", movieAtEnd(moov(video)) + QByteArray("\0\0\0\x10" "abcd", 8),
       Status::Malformed, {}},
      {"too many boxes in the movie box", ftyp() + box("moov", frees + video), Status::Malformed, {}},
      {"random bytes", random, Status::Malformed, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const VideoProbe probe = device::probeVideoBytes(c.file);
    EXPECT_EQ(probe.status, c.status);
    // A size is compared only for Known. For the other statuses the test asks just that the file
    // is not playable, so what the probe leaves in size is not fixed here.
    if (c.status == Status::Known) {
      EXPECT_EQ(probe.size, c.size);
    } else {
      EXPECT_FALSE(probe.playable());
    }
  }
}

// Two bounds apply together: no side above 4096 and no area above that of 3840x2160, which is
// 8,294,400 pixels. 4096x2025 has exactly that area and passes; 4096x2026 has 4096 pixels more and
// fails although both sides are allowed. 4097x16 fails by its side alone, and 640x0 shows that a
// Known size must also not be empty.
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
    // The fields are set by hand, so the bounds are tested without any file or parsing.
    VideoProbe probe;
    probe.status = Status::Known;
    probe.size = c.size;
    EXPECT_EQ(probe.playable(), c.playable);
    // The refusal text and playable() must agree: there is a text exactly when the clip is
    // refused.
    EXPECT_EQ(probe.refusal().isEmpty(), c.playable);
  }
}

// The media data is skipped, not read: a movie box behind a large media box costs a few block
// reads.
TEST(VideoProbeTest, SkipsTheMediaWithSmallReads) {
  // 8 << 20 puts 8 MiB of media in front of the movie box, which the walk has to jump over by the
  // box size.
  CountingReader reader(movieAtEnd(moov(sk::plainTrak(640, 360)), 8 << 20));
  const VideoProbe probe = device::probeVideoBoxes(reader);
  EXPECT_EQ(probe.size, QSize(640, 360));
  // Both bounds are needed. The count of reads alone would let one huge read pass, and the count
  // of bytes alone would let many tiny ones pass.
  EXPECT_LE(reader.reads, 4);
  EXPECT_LE(reader.bytesRead, 4 * VideoProbe::READ_BLOCK);
}

// Files as ffmpeg writes them: the movie box at the end or moved to the front, and cut short.
TEST(VideoProbeTest, ReadsRealClipsFromFiles) {
  QTemporaryDir dir;
  const QString atEnd = dir.filePath("end.mp4"), atFront = dir.filePath("front.mov");
  // The first clip has its movie box behind the media; faststart moves it in front in the second.
  // Between them the cut below meets both layouts.
  if (!encode(atEnd, "96x64") || !encode(atFront, "120x90", {"-movflags", "+faststart"}))
    GTEST_SKIP() << "ffmpeg is missing or could not make the clips";
  // 96x64 is 6 by 4 macroblocks of 16, so nothing is rounded. The other clip's 120x90 needs 7.5 by
  // 5.6 of them, which become 8 by 6, or 128x96.
  EXPECT_EQ(device::probeVideoFile(atEnd).size, QSize(96, 64));
  EXPECT_TRUE(device::probeVideoFile(atEnd).playable());
  EXPECT_EQ(device::probeVideoFile(atFront).size, QSize(128, 96));  // whole macroblocks
  for (const QString& clip : {atEnd, atFront}) {
    QFile in(clip);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray whole = in.readAll();
    const QString cut = clip + ".cut.mp4";
    QFile out(cut);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // Half a file leaves a box whose stated size reaches past the end, which is what makes it
    // Malformed and not merely without a picture.
    out.write(whole.left(whole.size() / 2));
    out.close();
    EXPECT_EQ(device::probeVideoFile(cut).status, Status::Malformed) << cut.toStdString();
    // Here the boxes claim more than the parameter sets, the reverse of the rewritten clips
    // further down. The larger claim counts in both directions.
    EXPECT_EQ(device::probeVideoBytes(claimingSize(whole, 8192, 8192)).size, QSize(8192, 8192));
  }
  // A file that cannot be opened reports the same status as an empty one.
  EXPECT_EQ(device::probeVideoFile(dir.filePath("missing.mp4")).status, Status::NoPicture);
}

using device::paramsets::Codec;

// Sequence parameter sets read for the picture a decoder makes: the coded size, whatever the
// fields before it take (high-profile scaling lists, order-count cycles, emulation prevention
// bytes); none for a unit cut short, of zeros or of another type.
TEST(VideoProbeTest, ReadsTheCodedSizeOfParameterSets) {
  // The members count macroblocks of 16 pixels, so 120 by 68 means 1920x1088. Chroma 3 with
  // scaling lists gives 12 lists to step over, against 8 for the 4:2:0 copy below, and a wrong
  // count would shift each field after them, the size included.
  sk::AvcSps high444;
  high444.profile = 244;
  high444.chroma = 3;
  high444.scalingLists = true;
  high444.widthMbs = 120;
  high444.heightUnits = 68;
  sk::AvcSps high420 = high444;
  high420.chroma = 1;
  high420.widthMbs = 80;
  high420.heightUnits = 45;
  sk::AvcSps cycle;
  cycle.profile = 66;
  cycle.pocType = 1;
  // Signed Exp-Golomb maps -2^29 to code number 2^30, written as 30 zero bits followed by the 31
  // bits of 2^30 + 1. Wherever the run starts within a byte, it covers at least two whole zero
  // bytes, which is what calls for an escape byte.
  cycle.nonRefOffset = -(std::int64_t(1) << 29);  // 30 zero bits in a row: escaped
  cycle.cycle = 0;
  cycle.widthMbs = 64;
  cycle.heightUnits = 36;
  sk::AvcSps threeCycle = cycle;
  threeCycle.nonRefOffset = 7;
  threeCycle.cycle = 3;
  threeCycle.heightUnits = 45;
  sk::AvcSps fields;
  // With field coding a map unit is two macroblocks high, so the same height value that gives 368
  // in the baseline case gives 736 here.
  fields.frameMbsOnly = false;
  sk::AvcSps huge;
  // 100000 macroblocks would be 1,600,000 pixels wide. The expected width is 65535: the value is
  // capped, not wrapped round to a small one that would look playable.
  huge.widthMbs = 100000;
  const QByteArray escaped = cycle.nal();
  // Without an escape byte in the unit the case would pass without testing that escapes are
  // removed, so the test stops here.
  ASSERT_TRUE(escaped.contains(QByteArray("\0\0\3", 3))) << "the fixture has no emulation prevention byte";
  QByteArray subset = sk::avcSps(8192, 8192);
  // The low five bits of the first byte are the unit type: 0x67 gives 7, a plain SPS, and 0x6F
  // gives 15. The rest of the unit stays the same, so the same size is expected.
  subset[0] = char(0x6F);  // the subset SPS of the multiview and scalable forms

  // An empty optional stands for a unit that yields no size. It differs from a size of zero, so a
  // reader that returned an empty QSize for a cut unit would fail.
  struct Case {
    const char* name;
    Codec codec;
    QByteArray unit;
    std::optional<QSize> size;
  } cases[] = {
      {"640x360: whole macroblocks, the crop not taken off", Codec::H264, sk::avcSps(640, 360), QSize(640, 368)},
      {"baseline", Codec::H264, [] { sk::AvcSps s; s.profile = 66; return s.nal(); }(), QSize(640, 368)},
      {"high 4:2:0 with 8 scaling lists", Codec::H264, high420.nal(), QSize(1280, 720)},
      {"high 4:4:4 with 12 scaling lists", Codec::H264, high444.nal(), QSize(1920, 1088)},
      {"order-count type 1 and escaped bytes", Codec::H264, escaped, QSize(1024, 576)},
      {"an order-count cycle of three", Codec::H264, threeCycle.nal(), QSize(1024, 720)},
      {"field coding doubles the map units", Codec::H264, fields.nal(), QSize(640, 736)},
      {"8192x8192", Codec::H264, sk::avcSps(8192, 8192), QSize(8192, 8192)},
      {"a subset SPS", Codec::H264, subset, QSize(8192, 8192)},
      {"a side beyond 16 bits", Codec::H264, huge.nal(), QSize(65535, 368)},
      {"cut inside the size", Codec::H264, sk::avcSps(640, 360).left(6), std::nullopt},
      {"cut before the size", Codec::H264, high444.nal().left(40), std::nullopt},
      {"zeros", Codec::H264, QByteArray(1, char(0x67)) + QByteArray(40, '\0'), std::nullopt},
      {"a PPS", Codec::H264, sk::avcPps(), std::nullopt},
      {"HEVC 1280x720", Codec::Hevc, sk::hevcSps(1280, 720), QSize(1280, 720)},
      {"HEVC with sub-layers", Codec::Hevc, sk::hevcSps(8192, 4320, 2), QSize(8192, 4320)},
      {"HEVC 1920x1080 is not rounded", Codec::Hevc, sk::hevcSps(1920, 1080, 6), QSize(1920, 1080)},
      {"HEVC cut inside the size", Codec::Hevc, sk::hevcSps(1280, 720).left(16), std::nullopt},
      {"HEVC in the multi-layer form", Codec::Hevc, [] {
         // The unit header takes two bytes, so byte 2 holds four bits of an id, three bits for the
         // sub-layers and one flag. 0x0E sets just those three bits.
         QByteArray u = sk::hevcSps(8192, 8192);
         u[2] = char(uchar(u[2]) | 0x0E);  // max sub-layers 7
         return u;
       }(),
       std::nullopt},
      {"HEVC, an H.264 SPS", Codec::Hevc, sk::avcSps(640, 360), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(device::paramsets::spsPictureSize(c.codec, c.unit), c.size);
  }
}

// The picture sizes of H.264 and HEVC files come from their parameter sets as well as their
// boxes: those of the configuration, and those carried in the samples, wherever the sample
// tables or the fragments place them.
TEST(VideoProbeTest, ReadsTheParameterSetsOfTheConfigurationAndOfTheSamples) {
  // The size in the sample entry and the parameter sets are given separately, so a case can make
  // them contradict each other.
  auto avc1 = [](int w, int h, const QList<QByteArray>& sps, int lengthSize = 4) {
    return sk::entry("avc1", w, h, sk::avcC(sps, lengthSize));
  };
  // The pasp box stands before the configuration and a PPS follows the SPS, so the probe has to
  // look past the first child box and pass over units that are not an SPS.
  auto hvc1 = [](int w, int h, const QByteArray& sps) {
    return sk::entry("hvc1", w, h, box("pasp", be(1, 4) + be(1, 4)) + sk::hvcC({sps, sk::hevcPps()}));
  };
  // The track header stays at 640x360 for each of these files, so any other expected size must
  // come from the description or its configuration.
  auto movie = [](const QByteArray& description) {
    return movieAtEnd(moov(sk::trak(sk::tkhd(1, 640, 360), description)));
  };
  const QByteArray small = sk::avcSps(640, 360), big = sk::avcSps(8192, 8192);
  const QList<QByteArray> frames = {sk::sample({sk::slice()}), sk::sample({sk::slice(), sk::slice()})};
  // The large SPS comes in the second sample only; a probe that stopped after the first would
  // report 640x368.
  const QList<QByteArray> switching = {sk::sample({sk::slice()}), sk::sample({big, sk::avcPps(), sk::slice()})};
  const QByteArray header = sk::tkhd(1, 640, 360);

  QByteArray pastTheEnd = sk::withSamples(header, avc1(640, 360, {small}), frames);
  const qsizetype stco = pastTheEnd.lastIndexOf("stco");
  // Counted from the type field, the version and flags are at 4, the entry count at 8 and the
  // first chunk offset at 12. The new offset leaves four bytes before the end of the file, room
  // for a unit's length but not for the unit.
  pastTheEnd.replace(stco + 12, 4, be(pastTheEnd.size() - 4, 4));
  QByteArray noVersion = avc1(640, 360, {small});
  // The byte after the type is the first of the payload, the configuration's version.
  noVersion[noVersion.indexOf("avcC") + 4] = 0;
  QByteArray countPastItsEnd = avc1(640, 360, {small});
  // Payload byte 5 holds the SPS count in its low five bits, hence 4 + 5 = 9 from the type. The
  // count now makes the bytes after the only SPS be read as another one.
  countPastItsEnd[countPastItsEnd.indexOf("avcC") + 9] = char(0xE2);  // two SPS, one there
  const QByteArray fragments = sk::fragmented(avc1(640, 360, {small}), frames + frames);
  // indexOf finds the type, and the box starts with its size four bytes earlier.
  const qsizetype firstFragment = fragments.indexOf("moof") - 4;
  // Whatever lay between ftyp and the first fragment, the movie box with it, moves behind the
  // fragments. The track's description is then not yet known when the first fragment is met.
  const QByteArray movieLast = fragments.left(ftyp().size()) + fragments.mid(firstFragment) +
                               fragments.mid(ftyp().size(), firstFragment - ftyp().size());

  // The two cut samples differ in what is left: a length with no byte of its unit after it is
  // tolerated, while an SPS with its first five bytes present is Malformed, since its size can no
  // longer be known.
  struct Case {
    const char* name;
    QByteArray file;
    Status status;
    QSize size;
  } cases[] = {
      {"an SPS larger than the boxes", movie(avc1(640, 360, {big})), Status::Known, {8192, 8192}},
      {"every SPS counts", movie(avc1(640, 360, {small, big})), Status::Known, {8192, 8192}},
      {"the description's size counts", movie(avc1(1920, 1080, {small})), Status::Known, {1920, 1080}},
      {"HEVC, the SPS larger than the boxes", movie(hvc1(640, 360, sk::hevcSps(8192, 4320))), Status::Known,
       {8192, 4320}},
      {"HEVC", movie(hvc1(1280, 720, sk::hevcSps(1280, 720))), Status::Known, {1280, 720}},
      {"non-square pixels: the coded size, not the display size",
       movieAtEnd(moov(sk::trak(sk::tkhd(1, 7680, 1080), avc1(1920, 1080, {sk::avcSps(1920, 1080)})))),
       Status::Known,
       {1920, 1088}},
      {"samples without an SPS", sk::withSamples(header, avc1(640, 360, {small}), frames), Status::Known,
       {640, 368}},
      {"an SPS switch in the samples", sk::withSamples(header, avc1(640, 360, {small}), switching), Status::Known,
       {8192, 8192}},
      {"an SPS switch, 2-byte lengths",
       sk::withSamples(header, avc1(640, 360, {small}, 2),
                       {sk::sample({sk::slice()}, 2), sk::sample({sk::slice(), big}, 2)}),
       Status::Known,
       {8192, 8192}},
      {"an SPS switch in an HEVC track",
       sk::withSamples(header, hvc1(640, 360, sk::hevcSps(640, 360)),
                       {sk::sample({sk::hevcSps(4096, 4096), QByteArray("\x26\x01\xAF", 3)})}),
       Status::Known,
       {4096, 4096}},
      {"fragments", fragments, Status::Known, {640, 368}},
      {"an SPS switch in a fragment", sk::fragmented(avc1(640, 360, {small}), frames + switching), Status::Known,
       {8192, 8192}},
      {"a length with nothing after it at the end of a sample",
       sk::withSamples(header, avc1(640, 360, {small}), {sk::sample({sk::slice()}), sk::sample({sk::slice()}) + be(5, 4)}),
       Status::Known,
       {640, 368}},
      {"an SPS in the samples cut short",
       sk::withSamples(header, avc1(640, 360, {small}), {be(big.size(), 4) + big.left(5)}),
       Status::Malformed,
       {}},
      {"a garbage SPS", movie(avc1(640, 360, {QByteArray(1, char(0x67)) + QByteArray(30, '\0')})), Status::Malformed,
       {}},
      {"a truncated SPS", movie(avc1(640, 360, {small.left(5)})), Status::Malformed, {}},
      {"an H.264 description without its configuration", movieAtEnd(moov(videoTrak(640, 360))), Status::Malformed,
       {}},
      {"a configuration of another version", movie(noVersion), Status::Malformed, {}},
      {"a configuration whose count runs past its end", movie(countPastItsEnd), Status::Malformed, {}},
      {"a sample past the end of the file", pastTheEnd, Status::Malformed, {}},
      {"fragments before the movie box", movieLast, Status::Malformed, {}},
      {"WebM", QByteArray("\x1A\x45\xDF\xA3\x9F\x42\x86\x81\x01\x42\xF7\x81\x01", 13) + QByteArray(200, '\0'),
       Status::Foreign,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const VideoProbe probe = device::probeVideoBytes(c.file);
    EXPECT_EQ(probe.status, c.status);
    if (c.status == Status::Known) {
      EXPECT_EQ(probe.size, c.size);
    }
  }
  // The status is set by hand, which shows that the refusal text depends on it and needs no file.
  VideoProbe webm;
  webm.status = Status::Foreign;
  EXPECT_TRUE(webm.refusal().contains("not an MP4 or MOV-family file")) << webm.refusal().toStdString();
}

// A long fragmented file, a fragment a picture, is walked whole: every fragment's samples, its
// bytes read about once.
TEST(VideoProbeTest, WalksALongFragmentedFileWithinItsBounds) {
  const QByteArray description = sk::entry("avc1", 640, 360, sk::avcC({sk::avcSps(640, 360)}));
  // Each sample becomes a fragment of its own, so the walk has to pass thousands of top-level
  // boxes without reaching its limits.
  QList<QByteArray> samples(5000, sk::sample({sk::slice()}));
  CountingReader honest(sk::fragmented(description, samples));
  const VideoProbe probe = device::probeVideoBoxes(honest);
  EXPECT_EQ(probe.status, Status::Known);
  EXPECT_TRUE(probe.playable());
  // The allowance over the file's size is a single block, so going back to fetch blocks again for
  // each fragment would break it.
  EXPECT_LE(honest.bytesRead, honest.size() + VideoProbe::READ_BLOCK);
  // The large SPS sits four fifths of the way in. It is found only if the walk neither stops early
  // nor samples just some of the fragments.
  samples[4000] = sk::sample({sk::avcSps(8192, 8192), sk::slice()});
  EXPECT_EQ(device::probeVideoBytes(sk::fragmented(description, samples)).size, QSize(8192, 8192));
}

// What bounds the walk's work gives up on a file no honest one comes near: too many top-level
// boxes, samples or units, or bytes read again and again.
TEST(VideoProbeTest, GivesUpOnFilesTooLongToWalk) {
  // Length fields of one byte make a single zero byte a complete, empty unit. The unit limit can
  // then be reached with one byte for each unit.
  const QByteArray config = sk::avcC({sk::avcSps(640, 360)}, 1);
  const QByteArray description = sk::entry("avc1", 640, 360, config);
  const QByteArray video = sk::avcTrak(640, 360);
  auto frees = [](int n) {
    QByteArray b;
    b.reserve(n * 8);
    for (int i = 0; i < n; ++i) b += box("free", {});
    return b;
  };
  // One fragment of count samples of no bytes.
  auto manySamples = [&](std::uint32_t count) {
    // The file starts without samples, so those declared in the fragment added below are the only
    // ones that count towards the limit.
    QByteArray file = sk::fragmented(description, {});
    // The flag 0x020000 makes offsets relative to the moof box, and the 1 is the track id. Neither
    // this box nor the trun gives sample sizes, so a huge count costs no bytes in the file.
    const QByteArray tfhd = box("tfhd", be(0x020000, 4) + be(1, 4));
    return file + box("moof", box("traf", tfhd + box("trun", be(0, 4) + be(count, 4)))) + box("mdat", {});
  };
  // One sample of count units of no bytes (1-byte lengths).
  auto manyUnits = [&](int count) {
    return sk::withSamples(sk::tkhd(1, 640, 360), description, {QByteArray(count, '\0')});
  };
  // Chunks of a sample each, going round 17 places a block apart: each read falls out of the
  // blocks kept.
  auto readAgain = [&](int chunks) {
    const QByteArray head = ftyp();
    // The offsets below add 8 for the mdat header, and i % 17 picks the place: chunk 18 returns to
    // place 1. With 2000 chunks each place is visited about 117 times, with 100 chunks about six
    // times, which must still be accepted.
    QByteArray media(17 * VideoProbe::READ_BLOCK, '\0');
    const QByteArray one = sk::sample({sk::slice()}, 1);
    for (int i = 0; i < 17; ++i) media.replace(i * VideoProbe::READ_BLOCK, one.size(), one);
    QByteArray offsets;
    for (int i = 0; i < chunks; ++i) offsets += be(head.size() + 8 + (i % 17) * VideoProbe::READ_BLOCK, 4);
    // The stsz box gives one common size for all samples. The single stsc entry says that from
    // chunk 1 on each chunk holds one sample, so the number of stco offsets equals the number of
    // samples.
    const QByteArray tables = box("stsz", be(0, 4) + be(one.size(), 4) + be(chunks, 4)) +
                              box("stsc", be(0, 4) + be(1, 4) + be(1, 4) + be(1, 4) + be(1, 4)) +
                              box("stco", be(0, 4) + be(chunks, 4) + offsets);
    return head + box("mdat", media) + moov(sk::trak(sk::tkhd(1, 640, 360), description, tables));
  };
  // ftyp and moov count as top-level boxes too, so MAX_TOP_BOXES - 2 free boxes reach the limit
  // exactly and one more goes past it. The pairs for samples and units likewise fix the limit as
  // the last accepted value.
  struct Case {
    const char* name;
    QByteArray file;
    Status status;
  } cases[] = {
      {"top-level boxes at the limit", ftyp() + frees(VideoProbe::MAX_TOP_BOXES - 2) + moov(video), Status::Known},
      {"a top-level box more", ftyp() + frees(VideoProbe::MAX_TOP_BOXES - 1) + moov(video), Status::TooLong},
      {"samples at the limit", manySamples(VideoProbe::MAX_SAMPLES), Status::Known},
      {"a sample more", manySamples(VideoProbe::MAX_SAMPLES + 1), Status::TooLong},
      {"units at the limit", manyUnits(VideoProbe::MAX_UNITS), Status::Known},
      {"a unit more", manyUnits(VideoProbe::MAX_UNITS + 1), Status::TooLong},
      {"the same blocks read a few times", readAgain(100), Status::Known},
      {"read again and again", readAgain(2000), Status::TooLong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(device::probeVideoBytes(c.file).status, c.status);
  }
}

// Runs ffmpeg with args; false when it is missing or fails.
bool ffmpeg(const QStringList& args) {
  const QString program = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
  if (program.isEmpty()) return false;
  QProcess p;
  p.start(program, QStringList{"-hide_banner", "-loglevel", "error", "-y"} + args);
  // waitForFinished() is false when the program did not start or ran longer than two minutes. In
  // the second case the destructor of p kills it.
  return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray contents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The clip with every track header and avc1/hvc1 description claiming w x h; its parameter sets
// stay as they were.
QByteArray boxesClaiming(QByteArray clip, int w, int h) {
  // claimingSize() covers avc1 and mp4v entries, so the hvc1 entries are left to the loop below.
  // Its test for six zero bytes tells a sample entry from the same four letters elsewhere, such as
  // a brand. Four bytes replace four, so nothing moves and the offsets in the sample tables stay
  // valid.
  clip = claimingSize(clip, w, h);
  for (qsizetype at = clip.indexOf("hvc1"); at >= 4; at = clip.indexOf("hvc1", at + 4))
    if (clip.mid(at + 4, 6) == QByteArray(6, '\0')) clip.replace(at + 4 + 24, 4, be(w, 2) + be(h, 2));
  return clip;
}

// The payload of the first box of type in a file's bytes.
QByteArray firstBox(const QByteArray& file, const char* type) {
  const qsizetype at = file.indexOf(type);
  // This covers a type that is not found (-1) as well as a match too near the start to have a size
  // field before it.
  if (at < 4) return {};
  // The size is big-endian. The top byte is widened before the shift because a value of 128 or
  // more shifted by 24 would not fit an int.
  const auto length = qsizetype(uchar(file[at - 4])) << 24 | uchar(file[at - 3]) << 16 | uchar(file[at - 2]) << 8 |
                      uchar(file[at - 1]);
  // The size counts the 8 header bytes and the payload starts right behind the type: a box of size
  // 50 gives 42 bytes.
  return file.mid(at + 4, length - 8);
}

// The files a content server could send to get a large picture decoded: an 8192x8192 H.264 clip
// whose boxes were rewritten to 640x360, a stream that switches from 640x360 to 8192x8192 in
// its samples, and an HEVC clip with rewritten boxes. Each is refused unopened.
TEST(VideoProbeTest, RefusesRealClipsWhoseParameterSetsGoBeyondTheBound) {
  QTemporaryDir dir;
  auto path = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
  const QStringList flat{"-f", "lavfi", "-i", "color=c=gray:size=8192x8192:rate=10", "-frames:v", "2"};
  // The first clip is an MP4 whose boxes can be rewritten; the other two are bare H.264 streams,
  // which can be joined end to end.
  if (!ffmpeg(flat + QStringList{"-c:v", "libx264", "-level", "6.2", "-pix_fmt", "yuv420p", path("big.mp4")}) ||
      !ffmpeg({"-f", "lavfi", "-i", "testsrc=size=640x360:rate=10", "-frames:v", "3", "-c:v", "libx264", "-pix_fmt",
               "yuv420p", "-f", "h264", path("small.h264")}) ||
      !ffmpeg(flat + QStringList{"-c:v", "libx264", "-level", "6.2", "-pix_fmt", "yuv420p", "-f", "h264",
                                 path("big.h264")}))
    GTEST_SKIP() << "ffmpeg with libx264 is missing or could not make the clips";
  QFile joined(path("switch.h264"));
  ASSERT_TRUE(joined.open(QIODevice::WriteOnly));
  // In a bare stream start codes separate the units, so plain concatenation gives one valid stream
  // with an SPS change in it. Two MP4 files could not be joined this way.
  joined.write(contents(path("small.h264")) + contents(path("big.h264")));
  joined.close();
  // Copying without encoding again keeps both SPS as they are. The rate is given because a bare
  // stream carries no container timestamps. ffmpeg has already worked above, so a failure here
  // fails the test instead of skipping it.
  ASSERT_TRUE(ffmpeg({"-r", "10", "-i", joined.fileName(), "-c", "copy", path("switch.mp4")}));

  const QByteArray rewritten = boxesClaiming(contents(path("big.mp4")), 640, 360);
  const VideoProbe bomb = device::probeVideoBytes(rewritten);
  EXPECT_EQ(bomb.size, QSize(8192, 8192));
  EXPECT_FALSE(bomb.playable());

  // The switch is in the samples alone: the configuration gives the first stream's SPS.
  const QByteArray switching = contents(path("switch.mp4"));
  const auto config = device::paramsets::readDecoderConfig(Codec::H264, firstBox(switching, "avcC"));
  ASSERT_TRUE(config);
  ASSERT_FALSE(config->units.empty());
  // This guards the check below: if the configuration already held the large SPS first, the result
  // could come from there and the samples would go untested.
  EXPECT_EQ(device::paramsets::spsPictureSize(Codec::H264, config->units.front()), QSize(640, 368));
  const VideoProbe switched = device::probeVideoFile(path("switch.mp4"));
  EXPECT_EQ(switched.size, QSize(8192, 8192));
  EXPECT_FALSE(switched.playable());

  // Skipping leaves the test at once, but the H.264 checks above have already run by then. The
  // width of 4608 alone is beyond the side bound.
  if (!ffmpeg({"-f", "lavfi", "-i", "color=c=gray:size=4608x2592:rate=10", "-frames:v", "1", "-c:v", "libx265",
               "-x265-params", "log-level=error", "-tag:v", "hvc1", path("big.hevc.mp4")}))
    GTEST_SKIP() << "ffmpeg has no libx265";
  const VideoProbe hevc = device::probeVideoBytes(boxesClaiming(contents(path("big.hevc.mp4")), 640, 360));
  EXPECT_EQ(hevc.size, QSize(4608, 2592));
  EXPECT_FALSE(hevc.playable());
}

// Honest files as ffmpeg writes them play, whatever their layout: the movie box at the end or
// first, MOV, M4V, 3GP, HEVC, 4:1 pixels, thousands of fragments, stray bytes at the end. A
// WebM file is told apart.
TEST(VideoProbeTest, PlaysHonestRealClips) {
  QTemporaryDir dir;
  auto path = [&](const QString& name) { return dir.filePath(name); };
  const QStringList sound{"-t", "0.3", "-f", "lavfi", "-i", "sine=sample_rate=8000", "-c:a", "aac", "-ac", "1"};
  // The inputs first (sound, when given, follows), then the length of the output.
  auto clip = [&](const QString& size, double seconds, int rate = 10) {
    return QStringList{"-t", QString::number(seconds), "-f", "lavfi", "-i",
                       QStringLiteral("testsrc=size=%1:rate=%2").arg(size).arg(rate)};
  };
  const QStringList h264{"-c:v", "libx264", "-pix_fmt", "yuv420p"};
  // H.264 sizes are expected in whole macroblocks: 1080 / 16 is 67.5, so 68 rows make 1088. The
  // sample aspect ratio of 4:1 changes how the picture is shown and not its coded size. The
  // fragmented clip has 100 s at 30 pictures a second, and with each picture a key frame each
  // starts a fragment.
  struct Case {
    QString file;
    QStringList args;
    QSize size;
  } cases[] = {
      {"1080p.mp4", clip("1920x1080", 0.3) + sound + h264, {1920, 1088}},
      {"1080p-first.mp4", clip("1920x1080", 0.3) + sound + h264 + QStringList{"-movflags", "+faststart"}, {1920, 1088}},
      {"2160p.mp4", clip("3840x2160", 0.2) + h264, {3840, 2160}},
      {"clip.m4v", clip("320x240", 0.5) + h264, {320, 240}},
      {"clip.mov", clip("320x240", 0.5) + sound + h264, {320, 240}},
      {"clip.3gp", clip("176x144", 0.5) + sound + h264, {176, 144}},
      {"4to1.mp4", clip("1920x1080", 0.2) + h264 + QStringList{"-vf", "setsar=4/1"}, {1920, 1088}},
      {"fragments.mp4",
       clip("64x64", 100, 30) + h264 + QStringList{"-preset", "ultrafast", "-g", "1", "-movflags", "frag_keyframe+empty_moov"},
       {64, 64}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    if (!ffmpeg(c.args + QStringList{path(c.file)})) GTEST_SKIP() << "ffmpeg with libx264 is missing or failed";
    const VideoProbe probe = device::probeVideoFile(path(c.file));
    EXPECT_TRUE(probe.playable()) << probe.refusal().toStdString();
    EXPECT_EQ(probe.size, c.size);
  }
  // This reuses the file that the first case of the loop wrote. Three bytes are too few for a box
  // header, so they must not turn a good clip into a malformed one.
  QFile stray(path("1080p.mp4"));
  ASSERT_TRUE(stray.open(QIODevice::Append));
  stray.write("abc");
  stray.close();
  EXPECT_TRUE(device::probeVideoFile(stray.fileName()).playable());
  // Confirms that ffmpeg really wrote one fragment for each of the 3000 pictures; with fewer, the
  // playable result above would say little about long files.
  EXPECT_EQ(contents(path("fragments.mp4")).count("moof"), 3000);

  // The HEVC and WebM parts are optional: when ffmpeg lacks the encoder they are passed over
  // without a skip, and the results so far stand.
  if (ffmpeg(clip("640x360", 0.5) + QStringList{"-c:v", "libx265", "-x265-params", "log-level=error", "-tag:v", "hvc1",
                                                 path("hevc.mp4")})) {
    EXPECT_EQ(device::probeVideoFile(path("hevc.mp4")).size, QSize(640, 360));
  }
  if (ffmpeg(clip("320x240", 0.3) + QStringList{"-c:v", "libvpx-vp9", path("clip.webm")})) {
    const VideoProbe webm = device::probeVideoFile(path("clip.webm"));
    EXPECT_EQ(webm.status, Status::Foreign);
    EXPECT_TRUE(webm.refusal().contains("not an MP4 or MOV-family file")) << webm.refusal().toStdString();
  }
}

}  // namespace
