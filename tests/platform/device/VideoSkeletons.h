#pragma once

#include <QByteArray>
#include <QList>
#include <cstdint>
#include <vector>

#include "VideoFiles.h"

// Video files built in memory down to their parameter sets: H.264 and HEVC sequence parameter
// sets written bit by bit, their configuration boxes, sample descriptions, sample tables and
// movie fragments.
namespace videoskeletons {

using videofiles::be;
using videofiles::box;

// Bits of a raw byte sequence payload, written most significant first.
class Bits {
 public:
  Bits& u(int n, std::uint64_t v) {
    for (int i = n - 1; i >= 0; --i) bits_.push_back(i < 64 && (v >> i & 1) != 0);
    return *this;
  }
  Bits& ue(std::uint64_t v) {
    int n = 0;
    while ((v + 1) >> (n + 1)) ++n;
    return u(n, 0).u(n + 1, v + 1);
  }
  Bits& se(std::int64_t v) { return ue(v > 0 ? std::uint64_t(2 * v - 1) : std::uint64_t(-2 * v)); }
  // The payload with its stop bit, and with an emulation prevention byte wherever two zero bytes
  // would be followed by one of 0 to 3.
  QByteArray nal(const QByteArray& header) const {
    std::vector<bool> all = bits_;
    all.push_back(true);
    while (all.size() % 8) all.push_back(false);
    QByteArray out = header;
    int zeros = 0;
    for (std::size_t i = 0; i < all.size(); i += 8) {
      int byte = 0;
      for (int j = 0; j < 8; ++j) byte = byte << 1 | int(all[i + j]);
      if (zeros >= 2 && byte <= 3) {
        out += char(3);
        zeros = 0;
      }
      zeros = byte == 0 ? zeros + 1 : 0;
      out += char(byte);
    }
    return out;
  }

 private:
  std::vector<bool> bits_;
};

// An H.264 sequence parameter set.
struct AvcSps {
  int widthMbs = 40, heightUnits = 23;
  int profile = 100, chroma = 1;
  bool scalingLists = false;
  int pocType = 0;
  std::int64_t nonRefOffset = 0;
  int cycle = 0;
  bool frameMbsOnly = true;
  int cropBottom = 0;

  QByteArray nal() const {
    Bits b;
    b.u(8, profile).u(8, 0).u(8, 40).ue(0);
    const bool high = profile == 100 || profile == 110 || profile == 122 || profile == 244;
    if (high) {
      b.ue(chroma);
      if (chroma == 3) b.u(1, 0);
      b.ue(0).ue(0).u(1, 0).u(1, scalingLists);
      if (scalingLists) {
        for (int i = 0; i < (chroma != 3 ? 8 : 12); ++i) {
          b.u(1, 1);
          // Even lists run to their end; odd ones reach a next scale of 0 after two deltas.
          const int size = i < 6 ? 16 : 64;
          if (i % 2) {
            b.se(3).se(-11);
          } else {
            for (int j = 0; j < size; ++j) b.se(j % 2 ? -1 : 1);
          }
        }
      }
    }
    b.ue(0).ue(pocType);
    if (pocType == 0) {
      b.ue(2);
    } else if (pocType == 1) {
      b.u(1, 0).se(nonRefOffset).se(0).ue(cycle);
      for (int i = 0; i < cycle; ++i) b.se(i - 100000);
    }
    b.ue(1).u(1, 0).ue(widthMbs - 1).ue(heightUnits - 1).u(1, frameMbsOnly);
    if (!frameMbsOnly) b.u(1, 0);
    b.u(1, 1).u(1, cropBottom != 0);
    if (cropBottom) b.ue(0).ue(0).ue(0).ue(cropBottom);
    b.u(1, 0);  // no usability information
    return b.nal(QByteArray(1, char(0x67)));
  }
};

// The SPS of a w x h 4:2:0 picture: whole macroblocks, cropped at the bottom.
inline QByteArray avcSps(int w, int h) {
  AvcSps s;
  s.widthMbs = (w + 15) / 16;
  s.heightUnits = (h + 15) / 16;
  s.cropBottom = (s.heightUnits * 16 - h) / 2;
  return s.nal();
}

// An HEVC SPS of w x h luma samples with subLayers sub-layers beside the first.
inline QByteArray hevcSps(int w, int h, int subLayers = 0) {
  Bits b;
  b.u(4, 0).u(3, subLayers).u(1, 1);
  b.u(2, 0).u(1, 0).u(5, 1).u(32, 0x60000000).u(48, 0x900000000000ull).u(8, 93);
  for (int i = 0; i < subLayers; ++i) b.u(1, 1).u(1, 1);
  if (subLayers > 0)
    for (int i = subLayers; i < 8; ++i) b.u(2, 0);
  for (int i = 0; i < subLayers; ++i) b.u(88, 0).u(8, 90);
  b.ue(0).ue(1).ue(w).ue(h).u(1, 0);
  b.ue(0).ue(0).ue(4);  // bit depths, order count: the rest is never read
  return b.nal(QByteArray("\x42\x01", 2));
}

inline QByteArray avcPps() { return QByteArray("\x68\xEB\xE3\xCB\x22\xC0", 6); }
inline QByteArray hevcPps() { return QByteArray("\x44\x01\xC1\x72\xB4\x62\x40", 7); }

inline QByteArray avcC(const QList<QByteArray>& sps, int lengthSize = 4, const QList<QByteArray>& pps = {avcPps()}) {
  QByteArray p("\x01\x64\x00\x1E", 4);
  p += char(0xFC | (lengthSize - 1));
  p += char(0xE0 | sps.size());
  for (const QByteArray& u : sps) p += be(u.size(), 2) + u;
  p += char(pps.size());
  for (const QByteArray& u : pps) p += be(u.size(), 2) + u;
  return box("avcC", p);
}

inline QByteArray hvcC(const QList<QByteArray>& units, int lengthSize = 4) {
  QByteArray p("\x01\x01\x60\x00\x00\x00\x90\x00\x00\x00\x00\x00\x5D\xF0\x00\xFC\xFD\xF8\xF8\x00\x00", 21);
  p += char(0x0C | (lengthSize - 1));
  p += char(units.size());
  for (const QByteArray& u : units) {
    const int type = (uchar(u[0]) >> 1) & 0x3F;
    p += char(0x80 | type) + be(1, 2) + be(u.size(), 2) + u;
  }
  return box("hvcC", p);
}

// A visual sample description of type (avc1, hvc1, mp4v, ...) claiming w x h, with its boxes.
inline QByteArray entry(const char* type, int w, int h, const QByteArray& children = {}) {
  QByteArray p(6, '\0');
  p += be(1, 2) + QByteArray(16, '\0') + be(w, 2) + be(h, 2) + be(0x480000, 4) + be(0x480000, 4) + be(0, 4) +
       be(1, 2) + QByteArray(32, '\0') + be(0x18, 2) + be(0xFFFF, 2);
  return box(type, p + children);
}

inline QByteArray stsd(const QList<QByteArray>& entries) {
  QByteArray p = be(0, 4) + be(entries.size(), 4);
  for (const QByteArray& e : entries) p += e;
  return box("stsd", p);
}

// A track header of track id giving w x h as its display size.
inline QByteArray tkhd(std::uint32_t id, int w, int h, int version = 0) {
  QByteArray p = be(std::uint32_t(version) << 24, 4);
  p += QByteArray(version == 1 ? 16 : 8, '\0') + be(id, 4) + QByteArray(version == 1 ? 12 : 8, '\0');
  p += QByteArray(8 + 8 + 36, '\0');
  return box("tkhd", p + be(std::uint32_t(w) << 16, 4) + be(std::uint32_t(h) << 16, 4));
}

// A track of one description and a stbl holding tables (none: the description alone).
inline QByteArray trak(const QByteArray& header, const QByteArray& description, const QByteArray& tables = {}) {
  return box("trak", header + box("mdia", videofiles::hdlr("vide") +
                                              box("minf", box("stbl", stsd({description}) + tables))));
}

// A plain MPEG-4 visual track: a codec whose parameter sets are not read.
inline QByteArray plainTrak(int w, int h) { return trak(tkhd(1, w, h), entry("mp4v", w, h)); }
// An H.264 track whose description and SPS say w x h, without samples.
inline QByteArray avcTrak(int w, int h) { return trak(tkhd(1, w, h), entry("avc1", w, h, avcC({avcSps(w, h)}))); }

// A sample: each unit after its length.
inline QByteArray sample(const QList<QByteArray>& units, int lengthSize = 4) {
  QByteArray s;
  for (const QByteArray& u : units) s += be(u.size(), lengthSize) + u;
  return s;
}

inline QByteArray slice() { return QByteArray("\x65\x88\x84\x00\x33\xFF", 6); }

// ftyp, the samples in one media box, then the movie box of one track of description whose
// samples those are, a chunk each.
inline QByteArray withSamples(const QByteArray& header, const QByteArray& description, const QList<QByteArray>& samples) {
  const QByteArray head = videofiles::ftyp();
  QByteArray media, sizes, offsets;
  std::int64_t at = head.size() + 8;
  for (const QByteArray& s : samples) {
    media += s;
    sizes += be(s.size(), 4);
    offsets += be(at, 4);
    at += s.size();
  }
  const QByteArray tables = box("stsz", be(0, 4) + be(0, 4) + be(samples.size(), 4) + sizes) +
                            box("stsc", be(0, 4) + be(1, 4) + be(1, 4) + be(1, 4) + be(1, 4)) +
                            box("stco", be(0, 4) + be(samples.size(), 4) + offsets);
  return head + box("mdat", media) + videofiles::moov(trak(header, description, tables));
}

// A fragmented file: an empty movie of one track of description (id 1, header version 1), then
// one fragment (moof, mdat) per sample, each placing its sample from the start of its moof.
inline QByteArray fragmented(const QByteArray& description, const QList<QByteArray>& samples) {
  const QByteArray empty = box("stsz", QByteArray(12, '\0')) + box("stsc", QByteArray(8, '\0')) +
                           box("stco", QByteArray(8, '\0'));
  const QByteArray trex = box("trex", be(0, 4) + be(1, 4) + be(1, 4) + QByteArray(12, '\0'));
  QByteArray file = videofiles::ftyp() +
                    videofiles::moov(trak(tkhd(1, 0, 0, 1), description, empty) + box("mvex", trex));
  int number = 0;
  for (const QByteArray& s : samples) {
    // tfhd: default base is the moof; trun: data offset and a size of its one sample.
    const QByteArray tfhd = box("tfhd", be(0x020000, 4) + be(1, 4));
    const QByteArray tfdt = box("tfdt", be(0, 4) + be(number, 4));
    const int moofSize = 8 + 16 + 8 + tfhd.size() + tfdt.size() + 8 + 16;
    const QByteArray trun = box("trun", be(0x000201, 4) + be(1, 4) + be(moofSize + 8, 4) + be(s.size(), 4));
    file += box("moof", box("mfhd", be(0, 4) + be(++number, 4)) + box("traf", tfhd + tfdt + trun));
    file += box("mdat", s);
  }
  return file;
}

}  // namespace videoskeletons
