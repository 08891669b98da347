#include "device/ParameterSets.h"

#include <algorithm>
#include <cstdint>

namespace device::paramsets {

namespace {

// The bits of a unit's payload, with its emulation prevention bytes (the 3 of 00 00 03) taken
// out. A read past the end yields zeros and marks the reader failed.
class Bits {
 public:
  Bits(const QByteArray& unit, int headerBytes) {
    const int end = int(std::min<qsizetype>(unit.size(), MAX_UNIT_BYTES));
    rbsp_.reserve(std::max(0, end - headerBytes));
    int zeros = 0;
    for (int i = headerBytes; i < end; ++i) {
      const uchar b = uchar(unit[i]);
      if (zeros >= 2 && b == 3) {
        zeros = 0;
        continue;
      }
      zeros = b == 0 ? zeros + 1 : 0;
      rbsp_.push_back(b);
    }
  }

  bool ok() const { return ok_; }
  void fail() { ok_ = false; }

  std::uint32_t bits(int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 1 | bit();
    return v;
  }
  bool flag() { return bit() != 0; }
  void skip(int n) {
    if (std::int64_t(at_) + n > std::int64_t(rbsp_.size()) * 8) ok_ = false;
    at_ = std::min<std::int64_t>(at_ + n, std::int64_t(rbsp_.size()) * 8);
  }

  // Exp-Golomb, unsigned: at most 31 leading zeros, as the syntax allows (values below 2^32 - 1).
  std::uint32_t ue() {
    int zeros = 0;
    while (ok_ && bit() == 0) {
      if (++zeros > 31) {
        ok_ = false;
        return 0;
      }
    }
    if (!ok_) return 0;
    return std::uint32_t((std::uint64_t(1) << zeros) - 1 + bits(zeros));
  }
  std::int64_t se() {
    const std::uint32_t k = ue();
    return k & 1 ? std::int64_t(k / 2) + 1 : -std::int64_t(k / 2);
  }
  // An unsigned Exp-Golomb value that must not pass max; a larger one fails the reader.
  std::uint32_t ue(std::uint32_t max) {
    const std::uint32_t v = ue();
    if (v > max) ok_ = false;
    return ok_ ? v : 0;
  }

 private:
  std::uint32_t bit() {
    if (at_ >= std::int64_t(rbsp_.size()) * 8) {
      ok_ = false;
      return 0;
    }
    const std::uint32_t b = rbsp_[std::size_t(at_ >> 3)] >> (7 - (at_ & 7)) & 1;
    ++at_;
    return b;
  }

  std::vector<uchar> rbsp_;
  std::int64_t at_ = 0;
  bool ok_ = true;
};

int side(std::uint64_t v) { return int(std::min<std::uint64_t>(v, 65535)); }

// A scaling list of size coefficients: each delta moves the next scale, and a next scale of 0
// ends the deltas.
void scalingList(Bits& b, int size) {
  int last = 8, next = 8;
  for (int j = 0; j < size && b.ok(); ++j) {
    if (next != 0) {
      const std::int64_t delta = b.se();
      if (delta < -128 || delta > 127) {
        b.fail();
        return;
      }
      next = int((last + delta + 256) % 256);
    }
    if (next != 0) last = next;
  }
}

// seq_parameter_set_data of H.264, to the frame cropping.
std::optional<QSize> avcSize(const QByteArray& unit) {
  Bits b(unit, 1);
  const std::uint32_t profile = b.bits(8);
  b.skip(16);      // constraint flags, level
  b.ue(31);        // seq_parameter_set_id
  switch (profile) {
    case 100: case 110: case 122: case 244: case 44: case 83: case 86: case 118: case 128: case 138:
    case 139: case 134: case 135: {
      const std::uint32_t chroma = b.ue(3);
      if (chroma == 3) b.skip(1);  // separate_colour_plane_flag
      b.ue(6);                     // bit_depth_luma_minus8
      b.ue(6);                     // bit_depth_chroma_minus8
      b.skip(1);                   // qpprime_y_zero_transform_bypass_flag
      if (b.flag()) {              // seq_scaling_matrix_present_flag
        const int lists = chroma != 3 ? 8 : 12;
        for (int i = 0; i < lists && b.ok(); ++i)
          if (b.flag()) scalingList(b, i < 6 ? 16 : 64);
      }
      break;
    }
    default:
      break;
  }
  b.ue(12);  // log2_max_frame_num_minus4
  const std::uint32_t pocType = b.ue(2);
  if (pocType == 0) {
    b.ue(12);  // log2_max_pic_order_cnt_lsb_minus4
  } else if (pocType == 1) {
    b.skip(1);  // delta_pic_order_always_zero_flag
    b.se();     // offset_for_non_ref_pic
    b.se();     // offset_for_top_to_bottom_field
    const std::uint32_t cycle = b.ue(255);
    for (std::uint32_t i = 0; i < cycle && b.ok(); ++i) b.se();
  }
  b.ue();     // max_num_ref_frames
  b.skip(1);  // gaps_in_frame_num_value_allowed_flag
  const std::uint64_t widthMbs = std::uint64_t(b.ue()) + 1;
  const std::uint64_t heightUnits = std::uint64_t(b.ue()) + 1;
  const bool frameMbsOnly = b.flag();
  if (!frameMbsOnly) b.skip(1);  // mb_adaptive_frame_field_flag
  b.skip(1);                     // direct_8x8_inference_flag
  if (b.flag())                  // frame_cropping_flag: what is shown, not what is decoded
    for (int i = 0; i < 4; ++i) b.ue();
  if (!b.ok()) return std::nullopt;
  return QSize(side(widthMbs * 16), side(heightUnits * 16 * (frameMbsOnly ? 1 : 2)));
}

// profile_tier_level of HEVC with its general profile present.
void profileTierLevel(Bits& b, int subLayers) {
  b.skip(96);  // general profile (88 bits) and level (8)
  bool profile[8] = {}, level[8] = {};
  for (int i = 0; i < subLayers; ++i) {
    profile[i] = b.flag();
    level[i] = b.flag();
  }
  if (subLayers > 0) b.skip(2 * (8 - subLayers));
  for (int i = 0; i < subLayers; ++i) {
    if (profile[i]) b.skip(88);
    if (level[i]) b.skip(8);
  }
}

// seq_parameter_set_rbsp of HEVC, to the conformance window.
std::optional<QSize> hevcSize(const QByteArray& unit) {
  if (unit.size() < 2) return std::nullopt;
  Bits b(unit, 2);
  b.skip(4);  // sps_video_parameter_set_id
  const int subLayers = int(b.bits(3));
  // An enhancement layer's SPS may leave its size to the parameter set of the video (the
  // multi-layer form, max sub-layers 7): that form is not read, and so gives no size.
  if (subLayers == 7) return std::nullopt;
  b.skip(1);  // sps_temporal_id_nesting_flag
  profileTierLevel(b, subLayers);
  b.ue(15);  // sps_seq_parameter_set_id
  const std::uint32_t chroma = b.ue(3);
  if (chroma == 3) b.skip(1);  // separate_colour_plane_flag
  const std::uint32_t width = b.ue(), height = b.ue();
  if (b.flag())  // conformance_window_flag: what is shown, not what is decoded
    for (int i = 0; i < 4; ++i) b.ue();
  if (!b.ok()) return std::nullopt;
  return QSize(side(width), side(height));
}

// Units each after a 16-bit length, count of them from at; false when one runs past the end.
bool lengthPrefixed(const QByteArray& p, int& at, int count, std::vector<QByteArray>& units) {
  for (int i = 0; i < count; ++i) {
    if (at + 2 > p.size()) return false;
    const int length = uchar(p[at]) << 8 | uchar(p[at + 1]);
    at += 2;
    if (at + length > p.size()) return false;
    units.push_back(p.mid(at, length));
    at += length;
  }
  return true;
}

}  // namespace

int unitType(Codec codec, const QByteArray& unit) {
  if (unit.isEmpty()) return -1;
  const uchar b = uchar(unit[0]);
  return codec == Codec::H264 ? b & 0x1F : b >> 1 & 0x3F;
}

bool isSequenceParameterSet(Codec codec, int type) { return codec == Codec::H264 ? type == 7 || type == 15 : type == 33; }

std::optional<QSize> spsPictureSize(Codec codec, const QByteArray& unit) {
  if (!isSequenceParameterSet(codec, unitType(codec, unit))) return std::nullopt;
  return codec == Codec::H264 ? avcSize(unit) : hevcSize(unit);
}

std::optional<DecoderConfig> readDecoderConfig(Codec codec, const QByteArray& p) {
  DecoderConfig config;
  int at = 0;
  if (codec == Codec::H264) {
    // A first byte other than 1 is no configuration record: a decoder would read the box, and
    // then the samples, as a byte stream of start codes.
    if (p.size() < 7 || uchar(p[0]) != 1) return std::nullopt;
    config.lengthSize = (uchar(p[4]) & 3) + 1;
    at = 6;
    if (!lengthPrefixed(p, at, uchar(p[5]) & 0x1F, config.units)) return std::nullopt;
    if (at >= p.size()) return std::nullopt;
    const int pps = uchar(p[at++]);
    if (!lengthPrefixed(p, at, pps, config.units)) return std::nullopt;
    return config;
  }
  // A record that starts like a start code would be taken for a byte stream as well.
  if (p.size() < 23 || (p[0] == 0 && p[1] == 0 && uchar(p[2]) <= 1)) return std::nullopt;
  config.lengthSize = (uchar(p[21]) & 3) + 1;
  const int arrays = uchar(p[22]);
  at = 23;
  for (int i = 0; i < arrays; ++i) {
    if (at + 3 > p.size()) return std::nullopt;
    const int count = uchar(p[at + 1]) << 8 | uchar(p[at + 2]);
    at += 3;
    if (!lengthPrefixed(p, at, count, config.units)) return std::nullopt;
  }
  return config;
}

}  // namespace device::paramsets
