/*
 * Plays the network for tests: send records the request and its handlers in an exchange and
 * returns a transfer that shares it. The test then calls respond, deliver and finish or fail on
 * the exchange, and the handlers run inside those calls. live_ is the shared switch: abort,
 * destruction, finish and fail clear it, and later answers do nothing.
 */
#include "device/HttpFake.h"

namespace device::fake {

class FakeHttpTransfer : public HttpTransfer {
 public:
  explicit FakeHttpTransfer(std::shared_ptr<FakeHttpExchange> x) : x_(std::move(x)) {}
  ~FakeHttpTransfer() override { abort(); }
  void abort() override {
    x_->live_ = false;
    x_->handlers_ = {};
  }
  qint64 bytesAvailable() const override { return x_->buffer_.size(); }
  QByteArray readAll() override {
    QByteArray out;
    out.swap(x_->buffer_);
    return out;
  }
  QUrl currentUrl() const override { return x_->request.url; }

 private:
  std::shared_ptr<FakeHttpExchange> x_;
};

std::unique_ptr<HttpTransfer> FakeHttp::send(const HttpRequest& request, HttpHandlers handlers) {
  auto x = std::make_shared<FakeHttpExchange>();
  x->request = request;
  x->handlers_ = std::move(handlers);
  exchanges.push_back(x);
  return std::make_unique<FakeHttpTransfer>(x);
}

void FakeHttpExchange::respond(int status, qint64 contentLength, HttpHeaders headers, QUrl finalUrl) {
  if (!live_) return;
  HttpResponseHead head;
  head.status = status;
  head.finalUrl = finalUrl.isEmpty() ? request.url : finalUrl;
  head.headers = std::move(headers);
  head.contentLength = contentLength;
  head.chunked = head.header("Transfer-Encoding").toLower().contains("chunked");
  total_ = contentLength > 0 ? contentLength : 0;
  if (auto cb = handlers_.onHead) cb(head);
}

void FakeHttpExchange::deliver(const QByteArray& bytes) {
  if (!live_) return;
  delivered_ += bytes.size();
  if (auto sink = handlers_.onData) {
    sink(bytes);
    // The sink may have aborted the transfer, and then no progress is told.
    if (!live_) return;
  } else {
    buffer_.append(bytes);
  }
  if (auto cb = handlers_.onProgress) cb(delivered_, total_);
}

void FakeHttpExchange::finish() {
  if (!live_) return;
  // Cleared before the handler runs, so an answer made from inside it is ignored. The handlers are
  // copied because destroying the transfer there empties handlers_.
  live_ = false;
  auto h = handlers_;
  if (h.onFinished) h.onFinished();
}

void FakeHttpExchange::fail(HttpError error, const QString& message) {
  if (!live_) return;
  live_ = false;
  auto h = handlers_;
  if (h.onError) h.onError(error, message);
}

}  // namespace device::fake
