#include "WeatherClient.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include "core/Clock.h"
#include "device/Services.h"

WeatherClient& WeatherClient::current() {
  auto p = device::Services::obtain<WeatherClient>([] { return std::make_shared<QtWeatherClient>(); });
  if (!p) throw std::logic_error("A required phone service was installed as unavailable.");
  return *p;
}

bool WeatherClient::isSafeTransport(const QUrl& url) {
  if (!url.isValid()) return false;
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("https")) return true;
  if (scheme != QLatin1String("http")) return false;
  const QString host = url.host();
  if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
  const QHostAddress address(host);
  return !address.isNull() && address.isLoopback();
}

QtWeatherClient::QtWeatherClient(double timeoutMs)
    : nam_(std::make_unique<QNetworkAccessManager>()), timeoutMs_(timeoutMs) {}

QtWeatherClient::~QtWeatherClient() = default;

void QtWeatherClient::get(const QUrl& url, Done done) {
  QNetworkRequest request(url);
  request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/xml"));
  // A redirect could lead the key elsewhere: it counts as no reply.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  QNetworkReply* reply = nam_->get(request);
  const QPointer<QNetworkReply> guard(reply);
  const core::Clock::TimerId timeout = core::Clock::get().schedule(timeoutMs_, [guard] {
    if (guard) guard->abort();  // finishes the reply with an error
  });
  QObject::connect(reply, &QNetworkReply::finished, reply, [reply, timeout, done = std::move(done)] {
    core::Clock::get().cancel(timeout);
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool failed = reply->error() != QNetworkReply::NoError && status == 0;
    const bool redirected = status >= 300 && status < 400;
    if (done) done(failed || redirected ? 0 : status, failed || redirected ? QByteArray() : reply->readAll());
  });
}
