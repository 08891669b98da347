// The HTTP reply path of a media download, on the fake web requests and the manual clock. The
// input scripts the replies: status, headers (Content-Length, Transfer-Encoding), the body in
// chunks, a clean end or a broken connection, and time passing. Whatever the script, the
// operation ends in complete or error, and a completed file has exactly the announced length
// (or came whole in chunked coding without one).
#include <fuzzer/FuzzedDataProvider.h>

#include <QFileInfo>

#include "FuzzSupport.h"
#include "core/Clock.h"
#include "device/HttpFake.h"
#include "device/Services.h"
#include "synchro/MediaDownloadOperation.h"

namespace {

using device::fake::FakeHttp;
using device::fake::FakeHttpExchange;

// The same object that is installed as the clock, held here so that the script can advance time
// and the last check can read what is pending.
std::shared_ptr<core::ManualClock> manualClock;

// The announced length as the Qt implementation reads the header.
qint64 lengthOf(const device::HttpHeaders& headers) {
  // The first header of that name decides, in any letter case, even when its value cannot be used:
  // "x" followed by a second header with 10 gives -1. Blanks around the number are dropped, so "
  // 42 " gives 42, while "-5" gives -1.
  for (const auto& [name, value] : headers)
    if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
      bool ok = false;
      const qint64 len = value.trimmed().toLongLong(&ok);
      return ok && len >= 0 ? len : -1;
    }
  return -1;
}

// delivered is only a number to build on: the caller passes a drawn value or 10 before any body
// has gone out. Draws 4 and 5 both reach the default, which gives arbitrary bytes.
QByteArray lengthText(FuzzedDataProvider& in, qint64 delivered) {
  switch (in.ConsumeIntegralInRange(0, 5)) {
    case 0: return QByteArray::number(delivered);
    // Just beside the number: 10 gives 7 to 13, and 0 can turn negative.
    case 1: return QByteArray::number(delivered + in.ConsumeIntegralInRange<qint64>(-3, 3));
    case 2: return QByteArray::number(in.ConsumeIntegral<qint64>());
    case 3: return " " + QByteArray::number(in.ConsumeIntegralInRange(0, 70000)) + " ";
    default: {
      const std::string s = in.ConsumeRandomLengthString(24);
      return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
    }
  }
}

// What the script did to the exchange the operation uses now.
struct Reply {
  // Compared with the newest exchange at each step; when they differ, the whole record starts
  // afresh.
  std::shared_ptr<FakeHttpExchange> exchange;
  bool headSent = false;
  // -1 stands for no header or an unusable one, which differs from an announced 0.
  qint64 length = -1;
  bool chunked = false;
  qint64 delivered = 0;
  bool cleanEnd = false;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::init(argc, argv);
  // init has installed a clock of its own, to which this file has no pointer, so this one replaces
  // it.
  manualClock = std::make_shared<core::ManualClock>();
  core::Clock::install(manualClock);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  auto http = std::make_shared<FakeHttp>();
  device::Services::install<device::Http>(http);
  const QString target = fuzz::tempDir() + QStringLiteral("/media/clip.mp4");
  const QString temp = target + MediaDownloadOperation::DONWLOAD_EXTENSION;

  device::HttpRequest request;
  request.url = QUrl(QStringLiteral("http://127.0.0.1:1/wendrix/rest/secured/medias/data/7"));
  request.setHeader("Authorization", "Basic a29ydmVsOndlbmQ=");
  auto op = std::make_shared<MediaDownloadOperation>(request, target, target, 0, false, QString());
  int completes = 0, errors = 0;
  op->addEventListener(ServiceOperation::COMPLETE, nullptr, "c", [&](core::Event&) { ++completes; });
  op->addEventListener(ServiceOperation::IO_ERROR, nullptr, "e", [&](core::Event&) { ++errors; });
  op->startIt();

  Reply reply;
  auto ended = [&] { return completes > 0 || errors > 0; };
  // The script ends after 200 steps, when the input is used up, or as soon as the operation has
  // reported an outcome.
  for (int step = 0; step < 200 && in.remaining_bytes() > 0 && !ended(); ++step) {
    if (http->last() != reply.exchange) reply = Reply{http->last()};  // a new request (the retry)
    FakeHttpExchange& x = *reply.exchange;
    const int action = in.ConsumeIntegralInRange(0, 9);
    // Until the head is sent, actions 0 to 7 all send it. Only 8 and 9, a failure or passing time,
    // can come before it.
    if (!reply.headSent && action < 8) {
      static const int statuses[] = {200, 200, 200, 400, 404, 500, 206, 204};
      const int status = in.ConsumeBool() ? statuses[in.ConsumeIntegralInRange(0, 7)] : in.ConsumeIntegralInRange(0, 999);
      device::HttpHeaders headers;
      if (in.ConsumeBool()) headers.emplace_back("Content-Length", lengthText(in, in.ConsumeIntegralInRange(0, 70000)));
      if (in.ConsumeBool()) headers.emplace_back("Transfer-Encoding", in.ConsumeBool() ? "chunked" : "gzip, chunked");
      // With both length headers present, lengthOf takes the one added first, so this one counts
      // only when the other is absent.
      if (in.ConsumeBool()) headers.emplace_back("content-length", lengthText(in, 10));
      reply.headSent = true;
      reply.length = lengthOf(headers);
      // This head is built just for its header lookup. "gzip, chunked" counts as chunked too.
      reply.chunked = device::HttpResponseHead{0, {}, headers, -1, false}.header("Transfer-Encoding").toLower().contains(
          "chunked");
      x.respond(status, reply.length, headers);
      continue;
    }
    switch (action) {
      case 0: case 1: case 2: case 3: case 4: {
        const int n = in.ConsumeIntegralInRange(0, 40000);
        reply.delivered += n;
        x.deliver(QByteArray(n, 'k'));
        break;
      }
      case 5: {
        const std::string s = in.ConsumeRandomLengthString(64);
        reply.delivered += static_cast<qint64>(s.size());
        x.deliver(QByteArray(s.data(), static_cast<qsizetype>(s.size())));
        break;
      }
      case 6: reply.cleanEnd = true; x.finish(); break;
      case 7: x.fail(device::HttpError::Connection, QStringLiteral("closed")); break;
      case 8: x.fail(in.ConsumeBool() ? device::HttpError::Timeout : device::HttpError::Other); break;
      default: manualClock->advance(in.ConsumeIntegralInRange(0, 90000)); break;
    }
  }
  // Time runs on until the inactivity limit has surely passed.
  manualClock->advance(2 * MediaDownloadOperation::TIMEOUT_MS);

  FUZZ_CHECK(completes + errors >= 1, QString::fromStdString(op->currentState()));
  // Several errors are tolerated, but completion comes at most once and not together with an
  // error.
  FUZZ_CHECK(completes <= 1 && !(completes == 1 && errors > 0));
  if (completes == 1) {
    FUZZ_CHECK(op->currentState() == ServiceOperation::STATE_COMPLETE);
    const qint64 onDisk = QFileInfo(temp).size();
    FUZZ_CHECK(onDisk == op->downloadedSize());
    // reply covers the newest exchange only, so bytes from a request that was given up and retried
    // must not add to the file's size.
    FUZZ_CHECK(onDisk == reply.delivered, QStringLiteral("%1 on disk, %2 delivered").arg(onDisk).arg(reply.delivered));
    // An announced length of 0 goes to the second branch and fails there, because that one demands
    // a negative length: such a reply must not complete.
    if (reply.length > 0)
      FUZZ_CHECK(onDisk == reply.length, QStringLiteral("%1 on disk, %2 announced").arg(onDisk).arg(reply.length));
    else
      FUZZ_CHECK(reply.chunked && reply.cleanEnd && reply.length < 0,
                 QStringLiteral("%1 bytes accepted without a length").arg(onDisk));
  }
  // The operation and the services are released before the last check, which demands that nothing
  // stays pending on the clock. The clock is shared by all inputs, so a leftover would reach the
  // next one.
  op.reset();
  device::Services::reset();
  QFile::remove(temp);
  FUZZ_CHECK(manualClock->pendingCount() == 0, QString::number(manualClock->pendingCount()));
  return 0;
}
