#pragma once

#include <memory>
#include <vector>

#include "device/Http.h"

namespace device::fake {

// One request made to a FakeHttp, and the script of its answer. The test answers through it;
// once the transfer was aborted or destroyed every answer is ignored, as a network would.
class FakeHttpExchange {
 public:
  HttpRequest request;

  // Sends the final reply's head; finalUrl defaults to the request's address, a length of -1
  // announces none.
  void respond(int status, qint64 contentLength = -1, HttpHeaders headers = {}, QUrl finalUrl = {});
  // Delivers body bytes (they wait in the transfer unless the handlers have a sink).
  void deliver(const QByteArray& bytes);
  // Ends the body cleanly.
  void finish();
  // Fails the transfer.
  void fail(HttpError error, const QString& message = QStringLiteral("failed"));

  // True while the caller holds the transfer and has not aborted it.
  bool live() const { return live_; }
  // Bytes delivered and not read yet.
  qint64 waiting() const { return buffer_.size(); }

 private:
  friend class FakeHttp;
  friend class FakeHttpTransfer;
  HttpHandlers handlers_;
  QByteArray buffer_;
  qint64 delivered_ = 0;
  qint64 total_ = 0;
  bool live_ = true;
};

// Records every request; answers nothing until the test answers through its exchange.
class FakeHttp : public Http {
 public:
  std::unique_ptr<HttpTransfer> send(const HttpRequest& request, HttpHandlers handlers) override;
  void addCaCertificates(const QList<QSslCertificate>& certificates) override { cas.append(certificates); }

  // Every request in the order made.
  std::vector<std::shared_ptr<FakeHttpExchange>> exchanges;
  QList<QSslCertificate> cas;
  // The latest exchange (nullptr before the first).
  std::shared_ptr<FakeHttpExchange> last() const { return exchanges.empty() ? nullptr : exchanges.back(); }
};

}  // namespace device::fake
