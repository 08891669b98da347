#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <cstdint>

namespace device {

// Reads a video's picture size from its container before any decoder sees the file, so that a
// file whose picture would take more memory to decode than a phone grants an app is refused
// unopened. A file is outside input: nothing here trusts a size it reads.
// - Knows the box format of MP4, MOV, 3GP and M4V. It walks the top-level boxes and, inside each
//   `moov`, every `trak` to its header (`tkhd`) and to the sample descriptions of its
//   `mdia/minf/stbl/stsd`. Boxes are skipped by their sizes, never read whole: `moov` may stand
//   at the end of the file behind a large `mdat`, and what is read is a few dozen bytes a box.
// - Malformed, and so of no known size: a box whose size is smaller than its header or reaches
//   past its parent or past the end of the file, containers nested deeper than MAX_DEPTH, more
//   than MAX_BOXES boxes, a read that comes back short.
// - The picture size is the largest width and the largest height that any video track (handler
//   `vide`) gives, in its track header or in any of its sample descriptions. A video track that
//   gives none, or a file without a video track, is of no known size.
// - The probe is pure: probeVideoBoxes() sees the file only through the reader it is given.
struct VideoProbe {
  static constexpr int MAX_DEPTH = 8;
  static constexpr int MAX_BOXES = 4096;
  // The largest picture that may be decoded: no side above MAX_SIDE, no more pixels than
  // MAX_WIDTH x MAX_HEIGHT.
  static constexpr int MAX_SIDE = 4096;
  static constexpr int MAX_WIDTH = 3840;
  static constexpr int MAX_HEIGHT = 2160;

  enum class Status { Known, Malformed, NoPicture };
  Status status = Status::NoPicture;
  // The picture size; valid only when the status is Known.
  QSize size;

  // Whether the picture size is known and within the bounds.
  bool playable() const;
  // Why the file is not played, for the log; empty when it is playable.
  QString refusal() const;
};

// Where the probe reads from: the total size, and up to length bytes at offset (fewer at the
// end or on a read error).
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
// probeVideoBoxes over a local file, read in small pieces; a file that cannot be opened is of no
// known size.
VideoProbe probeVideoFile(const QString& path);

}  // namespace device
