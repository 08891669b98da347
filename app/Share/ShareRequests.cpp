/*
 * Runs HTTP transfers by id and folds their outcomes (finished, failed, too long) into one
 * callback with a status and a body. The handlers of a transfer share its status and body buffer,
 * and a shared flag tells them whether their owner still wants an answer.
 */
#include "Share/ShareRequests.h"

#include "core/Loop.h"
#include "device/Services.h"
#include "globalvars/ServiceSettings.h"

ShareRequests::~ShareRequests() { abortAll(); }

void ShareRequests::abortAll() {
  *alive_ = false;
  // Old callbacks keep the lowered flag and stay silent, while requests sent from now on capture
  // this new one.
  alive_ = std::make_shared<bool>(true);
  for (auto& [id, transfer] : transfers_) transfer->abort();
  transfers_.clear();
}

bool ShareRequests::isAddressAllowed(const QUrl& url) {
  return url.isValid() && !url.host().isEmpty() && ServiceSettings::isSafeTransport(url.toString());
}

void ShareRequests::send(device::HttpRequest request, qint64 maxBytes, Done done) {
  if (request.inactivityTimeoutMs <= 0) request.inactivityTimeoutMs = kTimeoutMs;
  // A redirect meets the rules of the first address, so it cannot lead off to plain http.
  request.maxRedirects = kMaxRedirects;
  request.redirectAllowed = &ShareRequests::isAddressAllowed;
  const int id = ++nextId_;
  auto status = std::make_shared<int>(0);
  auto body = std::make_shared<QByteArray>();
  auto finish = [this, id, alive = alive_, done = std::move(done)](int code, const QByteArray& bytes) {
    // Checked before any member is touched, since the object may already be gone.
    if (!*alive) return;
    // The transfer is being torn down by its own callback: it is destroyed on a later turn.
    auto node = transfers_.extract(id);
    if (!node.empty()) core::Loop::post([t = std::shared_ptr<device::HttpTransfer>(std::move(node.mapped()))] {});
    // Runs after the transfer has left the map, so running() no longer counts it.
    if (done) done(code, bytes);
  };
  auto tooLong = [this, id, finish] {
    auto it = transfers_.find(id);
    if (it != transfers_.end()) it->second->abort();
    finish(0, {});
  };
  device::HttpHandlers handlers;
  handlers.onHead = [status, maxBytes, tooLong](const device::HttpResponseHead& head) {
    *status = head.status;
    // Refuses on the declared length, before the body arrives; onData counts what really comes.
    if (head.contentLength > maxBytes) tooLong();
  };
  handlers.onData = [body, maxBytes, tooLong](const QByteArray& bytes) {
    // A body of exactly maxBytes passes: with a bound of 100, 90 held plus 10 is kept, plus 11 is
    // cut off.
    if (body->size() + bytes.size() > maxBytes) {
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
