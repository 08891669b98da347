#pragma once

#include <QByteArray>
#include <QUrl>
#include <functional>
#include <memory>

class QNetworkAccessManager;

// Fetches one weather reply. Installed in the device::Services registry (a test installs its
// own); the default is QtWeatherClient.
class WeatherClient {
 public:
  // status is the HTTP status, or 0 when no reply came (no connection, TLS refusal, time-out,
  // a redirect); body is the whole reply body.
  using Done = std::function<void(int status, const QByteArray& body)>;

  virtual ~WeatherClient() = default;

  // Sends a GET asking for XML; done runs later on the loop, never inside this call.
  virtual void get(const QUrl& url, Done done) = 0;

  // The client in use.
  static WeatherClient& current();
  // True when url may carry the key and the position: HTTPS, or plain HTTP to a loopback host.
  static bool isSafeTransport(const QUrl& url);
};

// Qt Network client: TLS verified, redirects not followed, and a time-out on the one clock from
// the request to the end of the reply.
class QtWeatherClient : public WeatherClient {
 public:
  static constexpr double kTimeoutMs = 30000;

  explicit QtWeatherClient(double timeoutMs = kTimeoutMs);
  ~QtWeatherClient() override;
  void get(const QUrl& url, Done done) override;

 private:
  std::unique_ptr<QNetworkAccessManager> nam_;
  double timeoutMs_;
};
