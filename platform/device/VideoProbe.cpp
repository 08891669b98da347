#include "device/VideoProbe.h"

#include <QFile>
#include <algorithm>
#include <limits>
#include <optional>

namespace device {

namespace {

constexpr std::uint32_t fourcc(const char (&s)[5]) {
  return std::uint32_t(uchar(s[0])) << 24 | std::uint32_t(uchar(s[1])) << 16 | std::uint32_t(uchar(s[2])) << 8 |
         std::uint32_t(uchar(s[3]));
}

std::uint32_t be32(const QByteArray& b, int at) {
  return std::uint32_t(uchar(b[at])) << 24 | std::uint32_t(uchar(b[at + 1])) << 16 |
         std::uint32_t(uchar(b[at + 2])) << 8 | std::uint32_t(uchar(b[at + 3]));
}
std::uint16_t be16(const QByteArray& b, int at) { return std::uint16_t(uchar(b[at]) << 8 | uchar(b[at + 1])); }

struct Box {
  std::uint32_t type;
  std::int64_t payload, end;
};

// What one `trak` says of its picture.
struct Track {
  bool video = false;
  int width = 0, height = 0;
  void take(int w, int h) {
    width = std::max(width, w);
    height = std::max(height, h);
  }
};

class Walk {
 public:
  explicit Walk(ProbeReader& reader) : reader_(reader) {}

  VideoProbe run() {
    const std::int64_t size = reader_.size();
    for (std::int64_t at = 0; at < size && !malformed_;) {
      const auto box = header(at, size);
      if (!box) break;
      if (box->type == fourcc("moov")) children(*box, 1, nullptr);
      at = box->end;
    }
    VideoProbe result;
    if (malformed_) {
      result.status = VideoProbe::Status::Malformed;
    } else if (videoTracks_ > 0 && !unsized_) {
      result.status = VideoProbe::Status::Known;
      result.size = QSize(width_, height_);
    }
    return result;
  }

 private:
  // The header of the box at `at`, which must end by `limit`.
  std::optional<Box> header(std::int64_t at, std::int64_t limit) {
    if (++boxes_ > VideoProbe::MAX_BOXES) return fail();
    const QByteArray h = reader_.read(at, 16);
    if (h.size() < 8) return fail();
    const std::uint32_t small = be32(h, 0);
    std::int64_t length = small, headerLength = 8;
    if (small == 1) {
      if (h.size() < 16) return fail();
      const std::uint64_t large = std::uint64_t(be32(h, 8)) << 32 | be32(h, 12);
      if (large > std::uint64_t(std::numeric_limits<std::int64_t>::max())) return fail();
      length = std::int64_t(large);
      headerLength = 16;
    } else if (small == 0) {
      length = limit - at;  // to the end of its parent
    }
    if (length < headerLength || length > limit - at) return fail();
    return Box{be32(h, 4), at + headerLength, at + length};
  }

  std::nullopt_t fail() {
    malformed_ = true;
    return std::nullopt;
  }

  // The payload of box, at most length bytes; a short read is malformed.
  std::optional<QByteArray> payload(const Box& box, int length) {
    length = int(std::min<std::int64_t>(length, box.end - box.payload));
    if (length <= 0) return QByteArray();
    QByteArray b = reader_.read(box.payload, length);
    if (b.size() < length) return fail();
    return b;
  }

  // Walks the children of a container at depth; track is the `trak` they belong to, if any.
  void children(const Box& parent, int depth, Track* track) {
    if (depth > VideoProbe::MAX_DEPTH) {
      fail();
      return;
    }
    for (std::int64_t at = parent.payload; at < parent.end && !malformed_;) {
      const auto box = header(at, parent.end);
      if (!box) return;
      at = box->end;
      switch (box->type) {
        case fourcc("trak"): {
          Track own;
          children(*box, depth + 1, &own);
          if (own.video) finish(own);
          break;
        }
        case fourcc("moov"):
        case fourcc("mdia"):
        case fourcc("minf"):
        case fourcc("stbl"):
          children(*box, depth + 1, track);
          break;
        case fourcc("tkhd"):
          if (track) trackHeader(*box, *track);
          break;
        case fourcc("hdlr"):
          // The media's handler stands in `mdia`; a QuickTime `minf` has one of its own, for data.
          if (track && parent.type == fourcc("mdia")) handler(*box, *track);
          break;
        case fourcc("stsd"):
          if (track) sampleDescriptions(*box, depth + 1, *track);
          break;
        default:
          break;
      }
    }
  }

  // Width and height are 16.16 fixed point at the end of the header (version 0 or 1).
  void trackHeader(const Box& box, Track& track) {
    const auto b = payload(box, 96);
    if (!b) return;
    const int at = b->isEmpty() ? -1 : (uchar((*b)[0]) == 1 ? 88 : 76);
    if (at < 0 || b->size() < at + 8) {
      fail();
      return;
    }
    auto pixels = [](std::uint32_t fixed) {
      return int(std::min<std::uint32_t>((fixed >> 16) + ((fixed & 0xFFFF) != 0), 65535));
    };
    track.take(pixels(be32(*b, at)), pixels(be32(*b, at + 4)));
  }

  // Version and flags, a field of the format, then the handler type.
  void handler(const Box& box, Track& track) {
    const auto b = payload(box, 12);
    if (!b) return;
    if (b->size() < 12) {
      fail();
      return;
    }
    if (be32(*b, 8) == fourcc("vide")) track.video = true;
  }

  // Version and flags, the count, then the descriptions, each a box. A visual one has its width
  // and height 24 bytes into its payload; a shorter one is no visual description.
  void sampleDescriptions(const Box& box, int depth, Track& track) {
    if (depth > VideoProbe::MAX_DEPTH) {
      fail();
      return;
    }
    if (box.end - box.payload < 8) {
      fail();
      return;
    }
    for (std::int64_t at = box.payload + 8; at < box.end && !malformed_;) {
      const auto entry = header(at, box.end);
      if (!entry) return;
      at = entry->end;
      if (entry->end - entry->payload < 28) continue;
      const auto b = payload(*entry, 28);
      if (!b) return;
      track.take(be16(*b, 24), be16(*b, 26));
    }
  }

  void finish(const Track& track) {
    ++videoTracks_;
    if (track.width == 0 || track.height == 0) unsized_ = true;
    width_ = std::max(width_, track.width);
    height_ = std::max(height_, track.height);
  }

  ProbeReader& reader_;
  int boxes_ = 0, videoTracks_ = 0;
  int width_ = 0, height_ = 0;
  bool malformed_ = false, unsized_ = false;
};

class BytesReader : public ProbeReader {
 public:
  explicit BytesReader(const QByteArray& bytes) : bytes_(bytes) {}
  std::int64_t size() const override { return bytes_.size(); }
  QByteArray read(std::int64_t offset, int length) override {
    if (offset < 0 || offset >= bytes_.size() || length <= 0) return {};
    return bytes_.mid(qsizetype(offset), length);
  }

 private:
  const QByteArray& bytes_;
};

class FileReader : public ProbeReader {
 public:
  explicit FileReader(QFile& file) : file_(file), size_(file.size()) {}
  std::int64_t size() const override { return size_; }
  QByteArray read(std::int64_t offset, int length) override {
    if (offset < 0 || offset >= size_ || length <= 0 || !file_.seek(offset)) return {};
    return file_.read(length);
  }

 private:
  QFile& file_;
  std::int64_t size_;
};

}  // namespace

bool VideoProbe::playable() const {
  return status == Status::Known && size.width() > 0 && size.height() > 0 && size.width() <= MAX_SIDE &&
         size.height() <= MAX_SIDE &&
         std::int64_t(size.width()) * size.height() <= std::int64_t(MAX_WIDTH) * MAX_HEIGHT;
}

QString VideoProbe::refusal() const {
  switch (status) {
    case Status::Malformed:
      return QStringLiteral("the container is malformed, its picture size cannot be read");
    case Status::NoPicture:
      return QStringLiteral("no picture size could be read from the container");
    case Status::Known:
      break;
  }
  if (playable()) return {};
  return QStringLiteral("its picture of %1x%2 is larger than %3x%4 (or %5 a side)")
      .arg(size.width())
      .arg(size.height())
      .arg(MAX_WIDTH)
      .arg(MAX_HEIGHT)
      .arg(MAX_SIDE);
}

VideoProbe probeVideoBoxes(ProbeReader& reader) { return Walk(reader).run(); }

VideoProbe probeVideoBytes(const QByteArray& bytes) {
  BytesReader reader(bytes);
  return probeVideoBoxes(reader);
}

VideoProbe probeVideoFile(const QString& path) {
  QFile file(path);
  // Unbuffered: each read asks for what it needs, not a buffer's worth.
  if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return {};
  FileReader reader(file);
  return probeVideoBoxes(reader);
}

}  // namespace device
