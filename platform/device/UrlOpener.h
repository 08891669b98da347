#pragma once

#include <QString>

#include "device/Outbox.h"

namespace device {

// Opens web addresses in the browser and "tel:" addresses in the dialler.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // Opens an http, https or tel address. False when it is none of them or is malformed.
  virtual bool openUrl(const QString& url) = 0;
};

// What an address asks for.
struct UrlRequest {
  enum class Kind { Invalid, Web, Call };
  Kind kind = Kind::Invalid;
  // The web address, or the number to call.
  QString target;
};

// Reads http and https addresses and calls written "tel:112" or "tel://112" (where the number
// parses as a host).
UrlRequest parseUrlRequest(const QString& url);

// The host's opener: opens nothing, but appends each address to urls.txt in the outbox and
// shows what it would open.
class OutboxUrlOpener : public UrlOpener {
 public:
  explicit OutboxUrlOpener(Outbox outbox);
  bool openUrl(const QString& url) override;

 private:
  Outbox outbox_;
};

}  // namespace device
