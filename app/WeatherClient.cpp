/*
 * Sends a weather request over the phone's HTTP service and reduces the outcome to one status and
 * body. get() enters the transfer in transfers_ under a new id; the handlers gather the reply, and
 * finish takes the entry out again and calls done. Status 0 stands for failure. The alive_ flag,
 * shared with the handlers, tells them whether the client still exists.
 */
#include "WeatherClient.h"


#include "core/Loop.h"
#include "device/Http.h"
#include "device/Services.h"

WeatherClient& WeatherClient::current() {
  auto p = device::Services::obtain<WeatherClient>([] { return std::make_shared<QtWeatherClient>(); });
  if (!p) throw std::logic_error("A required phone service was installed as unavailable.");
  return *p;
}

bool WeatherClient::isSafeTransport(const QUrl& url) {
  if (!url.isValid()) return false;
  const QString scheme = url.scheme().toLower();
  return scheme == QLatin1String("https") || (scheme == QLatin1String("http") && device::Http::isLoopback(url));
}

QtWeatherClient::QtWeatherClient(double timeoutMs) : timeoutMs_(timeoutMs) {}

QtWeatherClient::~QtWeatherClient() {
  *alive_ = false;
  // The flag is cleared first, so a handler run by abort() returns before it can change transfers_
  // during this loop.
  for (auto& [id, transfer] : transfers_) transfer->abort();
}

void QtWeatherClient::get(const QUrl& url, Done done) {
  device::HttpRequest request;
  request.url = url;
  request.setHeader("Content-Type", "application/xml");
  // A redirect could lead the key elsewhere: it counts as no reply.
  request.maxRedirects = 0;
  request.inactivityTimeoutMs = timeoutMs_;
  const int id = ++nextId_;
  // Shared, because the handlers that fill and read them outlive this call.
  auto status = std::make_shared<int>(0);
  auto body = std::make_shared<QByteArray>();
  auto finish = [this, id, alive = alive_, done = std::move(done)](int code, const QByteArray& bytes) {
    if (!*alive) return;
    // The transfer is being torn down by its own callback: destroy it on a later turn.
    auto node = transfers_.extract(id);
    if (!node.empty()) core::Loop::post([t = std::shared_ptr<device::HttpTransfer>(std::move(node.mapped()))] {});
    if (done) done(code, bytes);
  };
  device::HttpHandlers handlers;
  // An over-long reply is dropped as soon as it shows, and the request ends as failed.
  auto tooLong = [this, id, finish] {
    auto it = transfers_.find(id);
    if (it != transfers_.end()) it->second->abort();
    finish(0, {});
  };
  handlers.onHead = [status, tooLong](const device::HttpResponseHead& head) {
    *status = head.status;
    if (head.contentLength > kMaxBodyBytes) tooLong();
  };
  handlers.onData = [body, tooLong](const QByteArray& bytes) {
    // Checked before appending, as the announced length may be absent or wrong: 60000 bytes held
    // plus 6000 new ones exceed 65536.
    if (body->size() + bytes.size() > kMaxBodyBytes) {
      body->clear();
      tooLong();
      return;
    }
    body->append(bytes);
  };
  handlers.onFinished = [finish, status, body] { finish(*status, *body); };
  handlers.onError = [finish](device::HttpError, const QString&) { finish(0, {}); };
  transfers_[id] = device::Services::http().send(request, std::move(handlers));
}
