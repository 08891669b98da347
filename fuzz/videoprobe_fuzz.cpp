// A video file's boxes: walked for the picture size before any decoder sees the file. The same
// bytes also go through a reader that cuts every read short at a point the input picks, as a
// file that shrinks while it is read would.
#include "FuzzSupport.h"
#include "device/VideoProbe.h"

namespace {

// Reads of the input whose results stop at a limit, and that counts what is asked of it.
class Reader : public device::ProbeReader {
 public:
  Reader(const QByteArray& bytes, std::int64_t limit) : bytes_(bytes), limit_(limit) {}
  std::int64_t size() const override { return bytes_.size(); }
  QByteArray read(std::int64_t offset, int length) override {
    FUZZ_CHECK(offset >= 0 && offset < bytes_.size() && length > 0 && length <= 128);
    ++reads;
    const std::int64_t end = std::min<std::int64_t>({offset + length, bytes_.size(), limit_});
    return end > offset ? bytes_.mid(qsizetype(offset), qsizetype(end - offset)) : QByteArray();
  }
  int reads = 0;

 private:
  const QByteArray& bytes_;
  std::int64_t limit_;
};

void check(const device::VideoProbe& probe) {
  using Status = device::VideoProbe::Status;
  if (probe.status == Status::Known) {
    FUZZ_CHECK(probe.size.width() > 0 && probe.size.height() > 0 && probe.size.width() <= 65535 &&
               probe.size.height() <= 65535);
  }
  if (probe.playable()) {
    FUZZ_CHECK(probe.status == Status::Known && probe.size.width() <= device::VideoProbe::MAX_SIDE &&
               probe.size.height() <= device::VideoProbe::MAX_SIDE);
    FUZZ_CHECK(qint64(probe.size.width()) * probe.size.height() <=
               qint64(device::VideoProbe::MAX_WIDTH) * device::VideoProbe::MAX_HEIGHT);
  }
  FUZZ_CHECK(probe.refusal().isEmpty() == probe.playable());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::init(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = fuzz::bytes(data, size);
  const device::VideoProbe whole = device::probeVideoBytes(bytes);
  check(whole);
  Reader full(bytes, bytes.size());
  const device::VideoProbe same = device::probeVideoBoxes(full);
  FUZZ_CHECK(same.status == whole.status && same.size == whole.size);
  // Every box costs at most two reads.
  FUZZ_CHECK(full.reads <= 2 * device::VideoProbe::MAX_BOXES + 2);
  if (size > 0) {
    Reader cut(bytes, data[size - 1] * std::int64_t(size) / 256);
    const device::VideoProbe shrunk = device::probeVideoBoxes(cut);
    check(shrunk);
  }
  return 0;
}
