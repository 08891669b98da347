#pragma once

#include <QByteArray>
#include <functional>
#include <map>
#include <memory>

#include "device/Http.h"

// The requests of the share screen under way. Each answers once, on a later turn of the loop,
// with the final status and the body; a transfer that failed, or a body longer than its bound,
// answers status 0 and no body. Nothing answers after abortAll() or the object's end.
// A request follows at most kMaxRedirects redirects, each to an address that isAddressAllowed
// takes; the bound on the body holds for the reply at the end of them.
class ShareRequests {
 public:
  using Done = std::function<void(int status, const QByteArray& body)>;

  // Inactivity limit of every request, on the one clock.
  static constexpr double kTimeoutMs = 30000;
  // Redirects a request follows at most.
  static constexpr int kMaxRedirects = 5;

  // An address the share requests may go to: https, or plain http to a loopback host.
  static bool isAddressAllowed(const QUrl& url);

  ShareRequests() = default;
  ShareRequests(const ShareRequests&) = delete;
  ShareRequests& operator=(const ShareRequests&) = delete;
  ~ShareRequests();

  void send(device::HttpRequest request, qint64 maxBytes, Done done);
  void abortAll();
  int running() const { return static_cast<int>(transfers_.size()); }

 private:
  std::map<int, std::unique_ptr<device::HttpTransfer>> transfers_;
  int nextId_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
