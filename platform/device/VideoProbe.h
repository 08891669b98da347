#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <cstdint>

namespace device {

// Reads the size of the pictures a video's decoder would make, before any decoder sees the file,
// so that a file whose pictures would take more memory than a phone grants an app is refused
// unopened. A file is outside input: nothing here trusts a size it reads.
// - Knows the box format of MP4, MOV, 3GP and M4V, plain or fragmented. It walks the top-level
//   boxes; inside each `moov` every `trak` to its sample descriptions (`mdia/minf/stbl/stsd`) and
//   sample tables, and inside each `moof` every `traf` to its runs of samples. Boxes are skipped
//   by their sizes, never read whole, and the media data is read only where a sample's NAL units
//   start: what is read goes through a few blocks of READ_BLOCK bytes.
// - The size is the coded picture, not the one shown: a track header's size is the display size
//   (a 1920x1080 picture of 4:1 pixels shows 7680 wide) and is not read. For H.264 (`avc1`,
//   `avc3`, ...) and HEVC (`hvc1`, `hev1`, ...) it is the largest that any sequence parameter set
//   gives (see ParameterSets.h): those of the `avcC`/`hvcC` box, and those carried in the samples
//   themselves, found by walking each sample's NAL units (a length and a header each, the payload
//   skipped). The visual sample description's own width and height count as well; for any other
//   codec they are all that is read.
// - The size is the largest width and the largest height that any video track (handler `vide`,
//   or any track with an H.264 or HEVC description) gives. A video track that gives none, or a
//   file without a video track, is of no known size.
// - Malformed, and so of no known size: a box whose size is smaller than its header or reaches
//   past its parent or past the end of the file, containers nested deeper than MAX_DEPTH, more
//   than MAX_BOXES boxes inside one top-level box, a read that comes back short; an H.264 or HEVC
//   description without its configuration, a configuration or parameter set that cannot be read
//   to its size, sample tables that do not add up, a sample that reaches past the end of the
//   file, fragments before the movie box. Fewer bytes than a box header after the last box end
//   the walk, as demuxers do.
// - Too long to walk, and so of no known size: more than MAX_TOP_BOXES top-level boxes, more than
//   MAX_SAMPLES samples or MAX_UNITS NAL units walked, or more bytes read than twice the file and
//   READ_SLACK. An honest file stays far within them: its bytes are read at most once or so, and
//   the counts hold hours of video (a 10-minute 60-frame 1080p film is 36000 samples; a
//   fragmented one of a fragment per picture 72000 top-level boxes).
// - Files of another container (Matroska or WebM, AVI, Ogg, FLV, MPEG program or transport
//   streams, ASF) are known by their first bytes: not of the kind the app plays.
// - The probe is pure: probeVideoBoxes() sees the file only through the reader it is given.
struct VideoProbe {
  static constexpr int MAX_DEPTH = 8;
  static constexpr int MAX_BOXES = 4096;
  static constexpr int MAX_TOP_BOXES = 1 << 20;
  static constexpr int MAX_SAMPLES = 1 << 20;
  static constexpr int MAX_UNITS = 1 << 22;
  static constexpr int READ_BLOCK = 4096;
  static constexpr std::int64_t READ_SLACK = 1 << 20;
  // The largest picture that may be decoded: no side above MAX_SIDE, no more pixels than
  // MAX_WIDTH x MAX_HEIGHT.
  static constexpr int MAX_SIDE = 4096;
  static constexpr int MAX_WIDTH = 3840;
  static constexpr int MAX_HEIGHT = 2160;

  enum class Status { Known, Malformed, NoPicture, TooLong, Foreign };
  Status status = Status::NoPicture;
  // The picture size; valid only when the status is Known.
  QSize size;

  // Whether a picture of this size may be decoded: both sides positive, none above MAX_SIDE and
  // no more pixels than MAX_WIDTH x MAX_HEIGHT.
  static bool withinBounds(QSize size);
  // Why a picture of this size may not be decoded, for the log.
  static QString beyondBoundsText(QSize size);
  // Whether the picture size is known and within the bounds.
  bool playable() const;
  // Why the file is not played, for the log; empty when it is playable.
  QString refusal() const;
};

// Where the probe reads from: the total size, and up to length bytes at offset (fewer at the
// end or on a read error). The probe asks for at most READ_BLOCK bytes at a time.
class ProbeReader {
 public:
  virtual ~ProbeReader() = default;
  virtual std::int64_t size() const = 0;
  virtual QByteArray read(std::int64_t offset, int length) = 0;
};

// The parse step: walks the boxes through reader.
VideoProbe probeVideoBoxes(ProbeReader& reader);
// probeVideoBoxes over bytes held in memory.
VideoProbe probeVideoBytes(const QByteArray& bytes);
// probeVideoBoxes over a local file, read in blocks; a file that cannot be opened is of no known
// size.
VideoProbe probeVideoFile(const QString& path);

}  // namespace device
