#pragma once

#include <QByteArray>
#include <QUrl>
#include <functional>
#include <memory>

#include <map>

namespace device {
class HttpTransfer;
}

// Fetches one weather reply. Installed in the device::Services registry (a test installs its
// own); the default is QtWeatherClient.
class WeatherClient {
 public:
  // status is the HTTP status, or 0 when no reply came (no connection, TLS refusal, time-out,
  // a redirect, a body over the bound); body is the whole reply body.
  using Done = std::function<void(int status, const QByteArray& body)>;

  virtual ~WeatherClient() = default;

  // Sends a GET asking for XML; done runs later on the loop, never inside this call.
  virtual void get(const QUrl& url, Done done) = 0;

  // The client in use.
  static WeatherClient& current();
  // True when url may carry the key and the position: HTTPS, or plain HTTP to a loopback host.
  static bool isSafeTransport(const QUrl& url);
};

// The client on the phone's web requests (device::Http): TLS verified, redirects not followed,
// a time-out on the one clock while the reply shows no sign of life, and a bounded body.
class QtWeatherClient : public WeatherClient {
 public:
  static constexpr double kTimeoutMs = 30000;
  // A reply body longer than this counts as no reply.
  static constexpr qint64 kMaxBodyBytes = 64 * 1024;

  explicit QtWeatherClient(double timeoutMs = kTimeoutMs);
  ~QtWeatherClient() override;
  QtWeatherClient(const QtWeatherClient&) = delete;
  QtWeatherClient& operator=(const QtWeatherClient&) = delete;
  void get(const QUrl& url, Done done) override;

 private:
  double timeoutMs_;
  int nextId_ = 0;
  std::map<int, std::unique_ptr<device::HttpTransfer>> transfers_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
