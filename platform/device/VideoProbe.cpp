#include "device/VideoProbe.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <vector>

#include "device/ParameterSets.h"

namespace device {

namespace {

using paramsets::Codec;

constexpr std::uint32_t fourcc(const char (&s)[5]) {
  return std::uint32_t(uchar(s[0])) << 24 | std::uint32_t(uchar(s[1])) << 16 | std::uint32_t(uchar(s[2])) << 8 |
         std::uint32_t(uchar(s[3]));
}

std::uint32_t be32(const QByteArray& b, int at) {
  return std::uint32_t(uchar(b[at])) << 24 | std::uint32_t(uchar(b[at + 1])) << 16 |
         std::uint32_t(uchar(b[at + 2])) << 8 | std::uint32_t(uchar(b[at + 3]));
}
std::uint16_t be16(const QByteArray& b, int at) { return std::uint16_t(uchar(b[at]) << 8 | uchar(b[at + 1])); }

// At most this many tracks in a file, over all its movie boxes.
constexpr int MAX_TRACKS = 256;
// A decoder configuration larger than this is no honest one (a few parameter sets take a few
// hundred bytes).
constexpr int MAX_CONFIG_BYTES = 64 * 1024;
// The fixed part of a visual sample description, before its child boxes.
constexpr int VISUAL_ENTRY_BYTES = 78;

// Why a walk ended early.
enum class Stop { None, Malformed, TooLong };

// The file through a few blocks of READ_BLOCK bytes, aligned, kept by last use: the walk's
// small reads (box headers, table entries, unit headers) mostly fall into a block read already,
// and each block is asked of the reader whole. Stops the walk on a short read (malformed) or
// when the bytes read would pass twice the file and READ_SLACK (too long).
class Blocks {
 public:
  Blocks(ProbeReader& reader, Stop& stop)
      : reader_(reader), size_(std::max<std::int64_t>(reader.size(), 0)), stop_(stop),
        budget_(2 * size_ + VideoProbe::READ_SLACK) {}

  std::int64_t size() const { return size_; }

  // length bytes at `at`, fewer only at the end of the file or when the walk stops.
  QByteArray read(std::int64_t at, int length) {
    QByteArray out;
    if (at < 0 || at >= size_ || length <= 0) return out;
    length = int(std::min<std::int64_t>(length, size_ - at));
    out.reserve(length);
    while (out.size() < length) {
      const std::int64_t pos = at + out.size();
      const Block* b = block(pos / VideoProbe::READ_BLOCK);
      if (!b) break;
      const int from = int(pos - b->index * VideoProbe::READ_BLOCK);
      out.append(b->bytes.constData() + from, std::min<qsizetype>(length - out.size(), b->bytes.size() - from));
    }
    return out;
  }

  // The big-endian number of bytes (at most 8) at `at`; none, and malformed, past the end.
  std::optional<std::uint64_t> number(std::int64_t at, int bytes) {
    if (at < 0 || at > size_ - bytes) {
      if (stop_ == Stop::None) stop_ = Stop::Malformed;
      return std::nullopt;
    }
    std::uint64_t v = 0;
    for (int i = 0; i < bytes;) {
      const std::int64_t pos = at + i;
      const Block* b = block(pos / VideoProbe::READ_BLOCK);
      if (!b) return std::nullopt;
      for (int from = int(pos - b->index * VideoProbe::READ_BLOCK); i < bytes && from < b->bytes.size(); ++i, ++from)
        v = v << 8 | uchar(b->bytes[from]);
    }
    return v;
  }

 private:
  struct Block {
    std::int64_t index = -1;
    QByteArray bytes;
    std::uint64_t used = 0;
  };

  const Block* block(std::int64_t index) {
    if (last_ && last_->index == index) return last_;
    Block* oldest = &cache_[0];
    for (Block& b : cache_) {
      if (b.index == index) {
        b.used = ++clock_;
        return last_ = &b;
      }
      if (b.used < oldest->used) oldest = &b;
    }
    if (stop_ != Stop::None) return nullptr;
    const std::int64_t start = index * VideoProbe::READ_BLOCK;
    const int length = int(std::min<std::int64_t>(VideoProbe::READ_BLOCK, size_ - start));
    if (read_ + length > budget_) {
      stop_ = Stop::TooLong;
      return nullptr;
    }
    read_ += length;
    QByteArray bytes = reader_.read(start, length);
    if (bytes.size() < length) {
      stop_ = Stop::Malformed;
      return nullptr;
    }
    oldest->index = index;
    oldest->bytes = std::move(bytes);
    oldest->used = ++clock_;
    return last_ = oldest;
  }

  ProbeReader& reader_;
  const std::int64_t size_;
  Stop& stop_;
  const std::int64_t budget_;
  std::int64_t read_ = 0;
  std::array<Block, 16> cache_;
  Block* last_ = nullptr;
  std::uint64_t clock_ = 0;
};

struct Box {
  std::uint32_t type;
  std::int64_t start, payload, end;
  std::int64_t length() const { return end - payload; }
};

// One sample description of a track: for H.264 and HEVC the codec and the size of the length
// field before each NAL unit of its samples.
struct Entry {
  std::optional<Codec> codec;
  int lengthSize = 4;
};

// What one `trak` says of its pictures, and where its samples are.
struct Track {
  std::uint32_t id = 0;
  bool video = false;  // its handler is `vide`
  bool coded = false;  // it has an H.264 or HEVC description
  int width = 0, height = 0;
  std::vector<Entry> entries;
  std::optional<Box> sizes, compactSizes, offsets, largeOffsets, chunks;
  void take(QSize s) {
    width = std::max(width, s.width());
    height = std::max(height, s.height());
  }
};

// A track's defaults for its fragments (`trex`).
struct Defaults {
  std::uint32_t id = 0, description = 1, size = 0;
};

std::optional<Codec> codecOf(std::uint32_t type) {
  switch (type) {
    case fourcc("avc1"):
    case fourcc("avc2"):
    case fourcc("avc3"):
    case fourcc("avc4"):
    case fourcc("dva1"):
    case fourcc("dvav"):
      return Codec::H264;
    case fourcc("hvc1"):
    case fourcc("hev1"):
    case fourcc("dvh1"):
    case fourcc("dvhe"):
      return Codec::Hevc;
    default:
      return std::nullopt;
  }
}

// Whether the first bytes are those of another container format, and not a box's header (its
// type four printable characters).
bool foreign(const QByteArray& h) {
  if (h.size() >= 8 && std::all_of(h.begin() + 4, h.begin() + 8, [](char c) { return c >= 0x20 && c < 0x7F; }))
    return false;
  auto starts = [&](const char* magic, int length) { return h.size() >= length && h.left(length) == QByteArray(magic, length); };
  return starts("\x1A\x45\xDF\xA3", 4)     // Matroska, WebM
         || starts("RIFF", 4)              // AVI
         || starts("OggS", 4) || starts("FLV\x01", 4)
         || starts("\x00\x00\x01\xBA", 4)  // MPEG program stream
         || starts("\x30\x26\xB2\x75\x8E\x66\xCF\x11", 8)  // ASF
         || (h.size() >= 189 && h[0] == 0x47 && h[188] == 0x47);  // MPEG transport stream
}

class Walk {
 public:
  explicit Walk(ProbeReader& reader) : blocks_(reader, stop_) {}

  VideoProbe run() {
    const std::int64_t size = blocks_.size();
    VideoProbe result;
    if (foreign(blocks_.read(0, 189)) && stop_ == Stop::None) {
      result.status = VideoProbe::Status::Foreign;
      return result;
    }
    for (std::int64_t at = 0; at < size && stop_ == Stop::None;) {
      if (size - at < 8) break;  // stray bytes after the last box
      if (++topBoxes_ > VideoProbe::MAX_TOP_BOXES) {
        stop_ = Stop::TooLong;
        break;
      }
      boxes_ = 0;
      const auto box = header(at, size);
      if (!box) break;
      if (box->type == fourcc("moov")) {
        children(*box, 1, nullptr);
        movie_ = true;
      } else if (box->type == fourcc("moof")) {
        if (!movie_) fail();  // a fragment of tracks not yet described
        fragment(*box);
      }
      at = box->end;
    }
    if (stop_ == Stop::Malformed) {
      result.status = VideoProbe::Status::Malformed;
      return result;
    }
    if (stop_ == Stop::TooLong) {
      result.status = VideoProbe::Status::TooLong;
      return result;
    }
    int videoTracks = 0, width = 0, height = 0;
    bool unsized = false;
    for (const Track& t : tracks_) {
      if (!t.video && !t.coded) continue;
      ++videoTracks;
      if (t.width == 0 || t.height == 0) unsized = true;
      width = std::max(width, t.width);
      height = std::max(height, t.height);
    }
    if (videoTracks > 0 && !unsized) {
      result.status = VideoProbe::Status::Known;
      result.size = QSize(width, height);
    }
    return result;
  }

 private:
  bool stopped() const { return stop_ != Stop::None; }

  // Counts one more sample (or chunk) walked; false, and too long, past MAX_SAMPLES.
  bool count(std::int64_t& counter) {
    if (++counter <= VideoProbe::MAX_SAMPLES) return true;
    stop_ = Stop::TooLong;
    return false;
  }

  std::nullopt_t fail() {
    if (stop_ == Stop::None) stop_ = Stop::Malformed;
    return std::nullopt;
  }

  // The header of the box at `at`, which must end by `limit`.
  std::optional<Box> header(std::int64_t at, std::int64_t limit) {
    if (++boxes_ > VideoProbe::MAX_BOXES) return fail();
    const QByteArray h = blocks_.read(at, 16);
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
    return Box{be32(h, 4), at, at + headerLength, at + length};
  }

  // The payload of box, at most length bytes; a short read is malformed.
  std::optional<QByteArray> payload(const Box& box, int length) {
    length = int(std::min<std::int64_t>(length, box.length()));
    if (length <= 0) return QByteArray();
    QByteArray b = blocks_.read(box.payload, length);
    if (b.size() < length) return fail();
    return b;
  }

  // Calls each(box) for the boxes between from and to; fewer bytes than a header at the end
  // are padding.
  template <typename F>
  void each(std::int64_t from, std::int64_t to, F&& f) {
    for (std::int64_t at = from; to - at >= 8 && !stopped();) {
      const auto box = header(at, to);
      if (!box) return;
      at = box->end;
      f(*box);
    }
  }

  // Walks the children of a container at depth; track is the `trak` they belong to, if any.
  void children(const Box& parent, int depth, Track* track) {
    if (depth > VideoProbe::MAX_DEPTH) {
      fail();
      return;
    }
    each(parent.payload, parent.end, [&](const Box& box) {
      switch (box.type) {
        case fourcc("trak"): {
          Track own;
          children(box, depth + 1, &own);
          if (!stopped()) finish(std::move(own));
          break;
        }
        case fourcc("moov"):
        case fourcc("mdia"):
        case fourcc("minf"):
        case fourcc("stbl"):
        case fourcc("mvex"):
          children(box, depth + 1, track);
          break;
        case fourcc("tkhd"):
          if (track) trackHeader(box, *track);
          break;
        case fourcc("trex"):
          trackDefaults(box);
          break;
        case fourcc("hdlr"):
          // The media's handler stands in `mdia`; a QuickTime `minf` has one of its own, for data.
          if (track && parent.type == fourcc("mdia")) handler(box, *track);
          break;
        case fourcc("stsd"):
          if (track) sampleDescriptions(box, depth + 1, *track);
          break;
        case fourcc("stsz"):
          if (track && !track->sizes) track->sizes = box;
          break;
        case fourcc("stz2"):
          if (track && !track->compactSizes) track->compactSizes = box;
          break;
        case fourcc("stco"):
          if (track && !track->offsets) track->offsets = box;
          break;
        case fourcc("co64"):
          if (track && !track->largeOffsets) track->largeOffsets = box;
          break;
        case fourcc("stsc"):
          if (track && !track->chunks) track->chunks = box;
          break;
        default:
          break;
      }
    });
  }

  // The track id: after version and flags and two times of 4 bytes (version 0) or 8 (version 1).
  void trackHeader(const Box& box, Track& track) {
    const auto b = payload(box, 24);
    if (!b) return;
    const int at = b->isEmpty() ? -1 : (uchar((*b)[0]) == 1 ? 20 : 12);
    if (at < 0 || b->size() < at + 4) {
      fail();
      return;
    }
    track.id = be32(*b, at);
  }

  void trackDefaults(const Box& box) {
    const auto b = payload(box, 24);
    if (!b) return;
    if (b->size() < 24 || defaults_.size() >= MAX_TRACKS) {
      fail();
      return;
    }
    defaults_.push_back({be32(*b, 4), be32(*b, 8), be32(*b, 16)});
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
  // and height 24 bytes into its payload; a shorter one is no visual description. An H.264 or
  // HEVC one has its configuration among the boxes after its fixed part.
  void sampleDescriptions(const Box& box, int depth, Track& track) {
    if (depth > VideoProbe::MAX_DEPTH || box.length() < 8) {
      fail();
      return;
    }
    each(box.payload + 8, box.end, [&](const Box& entry) {
      Entry own;
      own.codec = codecOf(entry.type);
      if (entry.length() >= 28) {
        const auto b = payload(entry, 28);
        if (!b) return;
        track.take(QSize(be16(*b, 24), be16(*b, 26)));
      }
      if (own.codec) {
        if (depth + 1 > VideoProbe::MAX_DEPTH || entry.length() < VISUAL_ENTRY_BYTES) {
          fail();
          return;
        }
        const std::uint32_t wanted = *own.codec == Codec::H264 ? fourcc("avcC") : fourcc("hvcC");
        std::optional<Box> config;
        each(entry.payload + VISUAL_ENTRY_BYTES, entry.end, [&](const Box& child) {
          if (child.type == wanted && !config) config = child;
        });
        if (stopped()) return;
        // Without its configuration a decoder would have to guess how the samples are framed.
        if (!config || config->length() > MAX_CONFIG_BYTES) {
          fail();
          return;
        }
        const auto bytes = payload(*config, int(config->length()));
        if (!bytes) return;
        const auto parsed = paramsets::readDecoderConfig(*own.codec, *bytes);
        if (!parsed) {
          fail();
          return;
        }
        own.lengthSize = parsed->lengthSize;
        for (const QByteArray& unit : parsed->units)
          if (!parameterSet(*own.codec, unit, track)) return;
        track.coded = true;
      }
      track.entries.push_back(own);
    });
  }

  // Takes the size of unit when it is a sequence parameter set; false (and malformed) when it is
  // one that cannot be read.
  bool parameterSet(Codec codec, const QByteArray& unit, Track& track) {
    if (!paramsets::isSequenceParameterSet(codec, paramsets::unitType(codec, unit))) return true;
    const auto size = paramsets::spsPictureSize(codec, unit);
    if (!size) {
      fail();
      return false;
    }
    track.take(*size);
    return true;
  }

  void finish(Track&& track) {
    if (int(tracks_.size()) >= MAX_TRACKS) {
      fail();
      return;
    }
    if (track.coded) samples(track);
    tracks_.push_back(std::move(track));
  }

  // The entry of a sample description index (from 1); none, and malformed, out of range.
  const Entry* entry(const Track& track, std::uint32_t index) {
    if (index < 1 || index > track.entries.size()) {
      fail();
      return nullptr;
    }
    return &track.entries[index - 1];
  }

  // Walks the samples of a track as its sample tables place them: chunks (`stco`/`co64`) of
  // samples (`stsc`) of sizes (`stsz`/`stz2`).
  void samples(Track& track) {
    const std::optional<Box> sizes = track.sizes ? track.sizes : track.compactSizes;
    const std::optional<Box> offsets = track.offsets ? track.offsets : track.largeOffsets;
    if (!sizes || !offsets || !track.chunks) return;  // no samples to decode
    const bool compact = !track.sizes, large = !track.offsets;
    const auto sizeHead = payload(*sizes, 12), offsetHead = payload(*offsets, 8), chunkHead = payload(*track.chunks, 8);
    if (!sizeHead || !offsetHead || !chunkHead) return;
    if (sizeHead->size() < 12 || offsetHead->size() < 8 || chunkHead->size() < 8) {
      fail();
      return;
    }
    const std::uint32_t uniform = compact ? 0 : be32(*sizeHead, 4);
    const int field = compact ? uchar((*sizeHead)[7]) : 32;
    const std::int64_t sampleCount = be32(*sizeHead, 8);
    const std::int64_t chunkCount = be32(*offsetHead, 4), runs = be32(*chunkHead, 4);
    const bool fieldOk = field == 4 || field == 8 || field == 16 || field == 32;
    const std::int64_t sizeBytes = uniform != 0 ? 0 : (sampleCount * field + 7) / 8;
    if (!fieldOk || sizes->length() < 12 + sizeBytes || offsets->length() < 8 + chunkCount * (large ? 8 : 4) ||
        track.chunks->length() < 8 + runs * 12) {
      fail();
      return;
    }
    auto sampleSize = [&](std::int64_t i) -> std::optional<std::uint64_t> {
      if (uniform != 0) return uniform;
      const std::int64_t at = sizes->payload + 12;
      if (field == 4) {
        const auto b = blocks_.number(at + i / 2, 1);
        if (!b) return std::nullopt;
        return i % 2 == 0 ? *b >> 4 : *b & 0xF;
      }
      return blocks_.number(at + i * (field / 8), field / 8);
    };
    std::int64_t sample = 0, run = -1;
    std::uint64_t perChunk = 0, nextRunChunk = 1;
    const Entry* description = nullptr;
    for (std::int64_t chunk = 1; chunk <= chunkCount && sample < sampleCount && !stopped(); ++chunk) {
      // The run of chunks that this one belongs to: runs start at chunk 1 and go up.
      while (run + 1 < runs && chunk >= std::int64_t(nextRunChunk)) {
        ++run;
        const std::int64_t at = track.chunks->payload + 8 + run * 12;
        const auto first = blocks_.number(at, 4), per = blocks_.number(at + 4, 4), index = blocks_.number(at + 8, 4);
        if (!first || !per || !index) return;
        if (*first != std::uint64_t(chunk)) {
          fail();
          return;
        }
        perChunk = *per;
        description = entry(track, std::uint32_t(*index));
        if (!description) return;
        const auto next = run + 1 < runs ? blocks_.number(at + 12, 4) : std::optional<std::uint64_t>(~0u);
        if (!next) return;
        nextRunChunk = *next;
      }
      if (run < 0) return;  // no run: the chunks hold no samples
      if (!count(chunks_)) return;
      const auto offset = blocks_.number(offsets->payload + 8 + (chunk - 1) * (large ? 8 : 4), large ? 8 : 4);
      if (!offset) return;
      std::uint64_t at = *offset;
      for (std::uint64_t i = 0; i < perChunk && sample < sampleCount && !stopped(); ++i, ++sample) {
        if (!count(samples_)) return;
        const auto length = sampleSize(sample);
        if (!length) return;
        walkSample(at, *length, *description, track);
        at += *length;
      }
    }
  }

  // Walks the runs of samples (`trun`) of each track fragment (`traf`) of a movie fragment.
  void fragment(const Box& moof) {
    std::int64_t dataEnd = moof.start;  // where the data of the previous track fragment ended
    each(moof.payload, moof.end, [&](const Box& traf) {
      if (traf.type != fourcc("traf")) return;
      std::optional<std::int64_t> base;
      std::int64_t next = 0;
      Track* track = nullptr;
      Defaults defaults;
      std::uint32_t description = 1;
      each(traf.payload, traf.end, [&](const Box& box) {
        if (box.type == fourcc("tfhd")) {
          const auto b = payload(box, 40);
          if (!b) return;
          if (b->size() < 8 || base) {
            fail();
            return;
          }
          const std::uint32_t flags = be32(*b, 0) & 0xFFFFFF, id = be32(*b, 4);
          for (Track& t : tracks_)
            if (t.id == id) {
              track = &t;
              break;
            }
          for (const Defaults& d : defaults_)
            if (d.id == id) {
              defaults = d;
              break;
            }
          description = defaults.description;
          int at = 8;
          auto field = [&](std::uint32_t flag, int bytes) -> std::optional<std::uint64_t> {
            if (!(flags & flag)) return std::nullopt;
            if (b->size() < at + bytes) {
              fail();
              return std::nullopt;
            }
            const std::uint64_t v = bytes == 8 ? std::uint64_t(be32(*b, at)) << 32 | be32(*b, at + 4) : be32(*b, at);
            at += bytes;
            return v;
          };
          const auto baseOffset = field(0x1, 8);
          if (const auto d = field(0x2, 4)) description = std::uint32_t(*d);
          field(0x8, 4);  // default duration
          if (const auto s = field(0x10, 4)) defaults.size = std::uint32_t(*s);
          field(0x20, 4);  // default flags
          if (stopped()) return;
          if (baseOffset && *baseOffset > std::uint64_t(std::numeric_limits<std::int64_t>::max() / 2)) {
            fail();
            return;
          }
          base = baseOffset ? std::int64_t(*baseOffset) : (flags & 0x20000 ? moof.start : dataEnd);
          next = *base;
        } else if (box.type == fourcc("trun")) {
          if (!base) {
            fail();  // a run before the fragment's header
            return;
          }
          next = run(box, *base, next, track, defaults.size, description);
          dataEnd = next;
        }
      });
    });
  }

  // One run of samples starting where the previous one ended (or at its own offset from base);
  // the end of its data.
  std::int64_t run(const Box& box, std::int64_t base, std::int64_t next, Track* track, std::uint32_t defaultSize,
                   std::uint32_t description) {
    const auto b = payload(box, 16);
    if (!b) return next;
    if (b->size() < 8) {
      fail();
      return next;
    }
    const std::uint32_t flags = be32(*b, 0) & 0xFFFFFF;
    const std::int64_t count = be32(*b, 4);
    int at = 8;
    std::int64_t offset = next;
    if (flags & 0x1) {
      if (b->size() < 12) {
        fail();
        return next;
      }
      offset = base + std::int32_t(be32(*b, 8));
      at += 4;
    }
    if (flags & 0x4) at += 4;  // first sample's flags
    const int perSample = 4 * ((flags >> 8 & 1) + (flags >> 9 & 1) + (flags >> 10 & 1) + (flags >> 11 & 1));
    const int sizeAt = flags & 0x100 ? 4 : 0;  // the size follows the duration
    if (box.length() < at + count * perSample) {
      fail();
      return next;
    }
    const Entry* e = track && track->coded ? entry(*track, description) : nullptr;
    for (std::int64_t i = 0; i < count && !stopped(); ++i) {
      if (!this->count(samples_)) break;
      std::uint64_t length = defaultSize;
      if (flags & 0x200) {
        const auto s = blocks_.number(box.payload + at + i * perSample + sizeAt, 4);
        if (!s) break;
        length = *s;
      }
      if (e) walkSample(offset, length, *e, *track);
      offset += std::int64_t(length);
    }
    return offset;
  }

  // Walks one sample's NAL units: a length of the entry's size and a header each, the payload
  // skipped; a sequence parameter set is read for its size. Bytes too few for a length at the
  // end of a sample hold no unit; a unit that runs past its sample is read as far as it goes.
  void walkSample(std::int64_t at, std::uint64_t length, const Entry& e, Track& track) {
    if (at < 0 || at > blocks_.size() || length > std::uint64_t(blocks_.size() - at)) {
      fail();  // past the end of the file
      return;
    }
    if (!e.codec) return;
    const std::int64_t end = at + std::int64_t(length);
    const int n = e.lengthSize;
    while (end - at >= n && !stopped()) {
      if (++units_ > VideoProbe::MAX_UNITS) {
        stop_ = Stop::TooLong;
        return;
      }
      const auto unit = blocks_.number(at, n);
      if (!unit) return;
      at += n;
      if (*unit == 0 || at >= end) continue;
      const auto first = blocks_.number(at, 1);
      if (!first) return;
      const int type = *e.codec == Codec::H264 ? int(*first & 0x1F) : int(*first >> 1 & 0x3F);
      if (paramsets::isSequenceParameterSet(*e.codec, type)) {
        const std::int64_t available = std::min<std::int64_t>({std::int64_t(*unit), end - at, paramsets::MAX_UNIT_BYTES});
        if (!parameterSet(*e.codec, blocks_.read(at, int(available)), track)) return;
      }
      if (*unit >= std::uint64_t(end - at)) return;
      at += std::int64_t(*unit);
    }
  }

  Stop stop_ = Stop::None;
  Blocks blocks_;
  int boxes_ = 0, topBoxes_ = 0;
  std::int64_t samples_ = 0, chunks_ = 0, units_ = 0;
  bool movie_ = false;
  std::vector<Track> tracks_;
  std::vector<Defaults> defaults_;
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

bool VideoProbe::withinBounds(QSize size) {
  return size.width() > 0 && size.height() > 0 && size.width() <= MAX_SIDE && size.height() <= MAX_SIDE &&
         std::int64_t(size.width()) * size.height() <= std::int64_t(MAX_WIDTH) * MAX_HEIGHT;
}

QString VideoProbe::beyondBoundsText(QSize size) {
  return QStringLiteral("picture of %1x%2 is larger than %3x%4 (or %5 a side)")
      .arg(size.width())
      .arg(size.height())
      .arg(MAX_WIDTH)
      .arg(MAX_HEIGHT)
      .arg(MAX_SIDE);
}

bool VideoProbe::playable() const { return status == Status::Known && withinBounds(size); }

QString VideoProbe::refusal() const {
  switch (status) {
    case Status::Malformed:
      return QStringLiteral("the container is malformed, its picture size cannot be read");
    case Status::NoPicture:
      return QStringLiteral("no picture size could be read from the container");
    case Status::TooLong:
      return QStringLiteral("the container holds more than can be walked for its picture size");
    case Status::Foreign:
      return QStringLiteral("it is not an MP4 or MOV-family file (MP4, M4V, MOV, 3GP), the kind of video played here");
    case Status::Known:
      break;
  }
  if (playable()) return {};
  return QStringLiteral("its ") + beyondBoundsText(size);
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
