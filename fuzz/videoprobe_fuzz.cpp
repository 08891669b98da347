// A video file's boxes, walked for the size of the pictures a decoder would make, before any
// decoder sees the file. The same bytes also go through a reader that cuts every read short at
// a point the input picks, as a file that shrinks while it is read would, and straight into the
// parameter-set reader: as an H.264 or HEVC sequence parameter set and as an `avcC` or `hvcC`
// configuration, each of whose units is read as well.
#include "FuzzSupport.h"
#include "device/ParameterSets.h"
#include "device/VideoProbe.h"

namespace {

using device::VideoProbe;
using device::paramsets::Codec;

// Reads of the input whose results stop at a limit, and that counts what is asked of it.
class Reader : public device::ProbeReader {
 public:
  Reader(const QByteArray& bytes, std::int64_t limit) : bytes_(bytes), limit_(limit) {}
  std::int64_t size() const override { return bytes_.size(); }
  QByteArray read(std::int64_t offset, int length) override {
    FUZZ_CHECK(offset >= 0 && offset < bytes_.size() && length > 0 && length <= VideoProbe::READ_BLOCK);
    ++reads;
    bytesRead += length;
    const std::int64_t end = std::min<std::int64_t>({offset + length, bytes_.size(), limit_});
    return end > offset ? bytes_.mid(qsizetype(offset), qsizetype(end - offset)) : QByteArray();
  }
  int reads = 0;
  std::int64_t bytesRead = 0;

 private:
  const QByteArray& bytes_;
  std::int64_t limit_;
};

void check(const VideoProbe& probe) {
  using Status = VideoProbe::Status;
  if (probe.status == Status::Known) {
    FUZZ_CHECK(probe.size.width() > 0 && probe.size.height() > 0 && probe.size.width() <= 65535 &&
               probe.size.height() <= 65535);
  }
  if (probe.playable()) {
    FUZZ_CHECK(probe.status == Status::Known && probe.size.width() <= VideoProbe::MAX_SIDE &&
               probe.size.height() <= VideoProbe::MAX_SIDE);
    FUZZ_CHECK(qint64(probe.size.width()) * probe.size.height() <= qint64(VideoProbe::MAX_WIDTH) * VideoProbe::MAX_HEIGHT);
  }
  FUZZ_CHECK(probe.refusal().isEmpty() == probe.playable());
}

void checkSize(const std::optional<QSize>& size) {
  if (size) FUZZ_CHECK(size->width() >= 0 && size->height() >= 0 && size->width() <= 65535 && size->height() <= 65535);
}

void parameterSets(const QByteArray& bytes) {
  for (Codec codec : {Codec::H264, Codec::Hevc}) {
    const auto size = device::paramsets::spsPictureSize(codec, bytes);
    checkSize(size);
    if (size) FUZZ_CHECK(device::paramsets::isSequenceParameterSet(codec, device::paramsets::unitType(codec, bytes)));
    const auto config = device::paramsets::readDecoderConfig(codec, bytes);
    if (!config) continue;
    FUZZ_CHECK(config->lengthSize >= 1 && config->lengthSize <= 4);
    qsizetype total = 0;
    for (const QByteArray& unit : config->units) {
      total += unit.size() + 2;
      checkSize(device::paramsets::spsPictureSize(codec, unit));
    }
    FUZZ_CHECK(total <= bytes.size());
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::init(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = fuzz::bytes(data, size);
  parameterSets(bytes);
  const VideoProbe whole = device::probeVideoBytes(bytes);
  check(whole);
  Reader full(bytes, bytes.size());
  const VideoProbe same = device::probeVideoBoxes(full);
  FUZZ_CHECK(same.status == whole.status && same.size == whole.size);
  // The reads stay within their budget: twice the file and the slack.
  FUZZ_CHECK(full.bytesRead <= 2 * std::int64_t(size) + VideoProbe::READ_SLACK);
  if (size > 0) {
    Reader cut(bytes, data[size - 1] * std::int64_t(size) / 256);
    const VideoProbe shrunk = device::probeVideoBoxes(cut);
    check(shrunk);
  }
  return 0;
}
