#pragma once

#include <QByteArray>
#include <QSize>
#include <optional>
#include <vector>

namespace device {

// Reads the picture size a decoder makes from a stream's own parameter sets, for H.264 and HEVC.
// A decoder allocates its pictures by the sequence parameter set (SPS), whatever the container
// says, so this is the size to bound.
// - The size is the coded picture, before any cropping: whole macroblocks for H.264 (a 1920x1080
//   stream decodes 1920x1088 pictures; twice the map units when fields may be coded), the luma
//   samples for HEVC. Cropping and the conformance window are read past but never make the
//   size smaller: they only choose what is shown of a picture that has been decoded whole.
// - Bytes are outside input: a unit is read to its size fields at most, and what cannot be read
//   to them (cut short, a field out of its range) is no size at all.
namespace paramsets {

enum class Codec { H264, Hevc };

// The most of a unit that is read: an SPS gives its size within it (scaling lists and the
// longest order-count cycle included); what follows the size (the usability information) is
// never needed.
constexpr int MAX_UNIT_BYTES = 4096;

// The NAL unit type of a unit, from its header; -1 for an empty unit.
int unitType(Codec codec, const QByteArray& unit);
// Whether a unit of this type carries a sequence parameter set whose size counts: the SPS, and
// for H.264 also the subset SPS of its scalable and multiview forms.
bool isSequenceParameterSet(Codec codec, int type);

// The coded picture size of an SPS unit (its NAL header included, emulation prevention bytes in
// place), with each side at most 65535; none when the unit is no SPS or cannot be read to its
// size.
std::optional<QSize> spsPictureSize(Codec codec, const QByteArray& unit);

// The decoder configuration of a sample description: `avcC` for H.264, `hvcC` for HEVC.
struct DecoderConfig {
  // The size in bytes of the length field before each NAL unit of a sample: 1, 2 or 4 (3 is
  // taken as well, as decoders do).
  int lengthSize = 4;
  // Every NAL unit the configuration carries, parameter sets of any type, in their order.
  std::vector<QByteArray> units;
};
// The configuration in a box's payload; none when it cannot be read whole (a count or a length
// that runs past its end, an unknown version).
std::optional<DecoderConfig> readDecoderConfig(Codec codec, const QByteArray& payload);

}  // namespace paramsets
}  // namespace device
