/*
 * Turns device readings into events and fetches the weather for the current position. instance()
 * builds the feed and then opens the sources; onFix() dispatches the speed and, at chosen fixes,
 * sends a request whose answer reaches onWeatherReply(). That stores the values in the members and
 * in GlobalVars before it dispatches them. pause() lets go of the sources, and resume() opens them
 * again and restarts the fix count.
 */
#include "SensorManager.h"

#include <QDebug>
#include <QUrlQuery>
#include <cmath>
#include <stdexcept>

#include "InterfaceManager.h"
#include "Weather.h"
#include "WeatherClient.h"
#include "WeatherReply.h"
#include "device/Accelerometer.h"
#include "device/Geolocation.h"
#include "device/Services.h"
#include "events/SensorEvents.h"
#include "globalvars/GlobalVars.h"
#include "globalvars/ServiceSettings.h"
#include "locale/LocaleManager.h"

namespace {

// Writes the fewest digits that read back as the same number, with a decimal point in any locale:
// 48.85 stays 48.85.
QString shortest(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }

}  // namespace

SensorManager& SensorManager::instance() {
  if (!instance_) {
    creating_ = true;
    try {
      instance_ = std::make_shared<SensorManager>();
    } catch (...) {
      creating_ = false;
      throw;
    }
    creating_ = false;
    // Started after instance_ is set, so code reached from here that calls instance() gets this
    // feed and does not build a second one.
    instance_->initSensors();
  }
  return *instance_;
}

bool SensorManager::hasInstance() { return instance_ != nullptr; }

void SensorManager::reset() {
  auto old = std::move(instance_);
  instance_.reset();
}

SensorManager::SensorManager() {
  if (!creating_) throw std::logic_error("Singleton error");
  QString url = ServiceSettings::WEATHER_URL.trimmed();
  if (url.isEmpty()) url = ServiceSettings::DEFAULT_WEATHER_URL;
  while (url.endsWith(QLatin1Char('/'))) url.chop(1);
  QUrl base(url + QStringLiteral("/data/2.5/weather"));
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("mode"), QStringLiteral("xml"));
  query.addQueryItem(QStringLiteral("units"), QStringLiteral("metric"));
  // Encoded beforehand, because QUrlQuery expects encoded text: a plus or percent sign in the key
  // would otherwise be read differently by the server.
  query.addQueryItem(QStringLiteral("APPID"),
                     QString::fromLatin1(QUrl::toPercentEncoding(ServiceSettings::WEATHER_KEY)));
  base.setQuery(query);
  requestBase_ = base.toString(QUrl::FullyEncoded);
  // Tested once here. When the test fails, fixes still raise speed events and just the weather
  // requests are left out.
  safeTransport_ = WeatherClient::isSafeTransport(base);
  if (!safeTransport_)
    qWarning("Weather requests are off: the weather address must be https, or http to a loopback host.");
}

SensorManager::~SensorManager() {
  if (geo_) geo_->removeEventListenersOf(this);
  if (acc_) acc_->removeEventListenersOf(this);
}

QUrl SensorManager::weatherUrl(double latitude, double longitude) const {
  return QUrl(
      requestBase_ + QStringLiteral("&lat=") + shortest(latitude) + QStringLiteral("&lon=") + shortest(longitude),
      QUrl::StrictMode);
}

void SensorManager::pause() {
  if (geo_) geo_->removeEventListenersOf(this);
  if (acc_) acc_->removeEventListenersOf(this);
  // A weather request already sent is not cancelled, so its SensorEvents_GEOLOC may still arrive
  // during the pause.
  geo_.reset();
  acc_.reset();
}

void SensorManager::resume() { initSensors(); }

void SensorManager::initSensors() {
  // From zero, the next fix is number 1 and asks for the weather at once, even when the source was
  // kept.
  fixCount_ = 0;
  auto& positioning = device::Services::geolocation();
  if (positioning.isSupported()) {
    if (!geo_) {
      geo_ = positioning.create();
      if (geo_) {
        geo_->setRequestedUpdateInterval(kFirstFixIntervalMs);
        geo_->addEventListener(device::Geolocation::UPDATE, this, &SensorManager::onFix);
        if (geo_->accessDenied() && GlobalVars::OS == QLatin1String("ANDROID")) popup("ACTIVATE_GPS");
      }
    }
  } else if (GlobalVars::OS == QLatin1String("IOS") || GlobalVars::OS == QLatin1String("ANDROID")) {
    popup("GPS_NOT_SUPPORTED");
  }
  auto& accelerometer = device::Services::accelerometer();
  if (accelerometer.isSupported() && !acc_) {
    acc_ = accelerometer.create();
    if (acc_) acc_->addEventListener(device::Accelerometer::UPDATE, this, &SensorManager::onReading);
  }
}

void SensorManager::onReading(device::AccelerometerEvent& e) {
  SensorEvents out(SensorEvents::SensorEvents_ACCE);
  out.event = AccelerometerReading{e.accelerationX, e.accelerationY, e.accelerationZ, e.timestamp};
  dispatchEvent(out);
}

void SensorManager::onFix(device::GeolocationEvent& e) {
  ++fixCount_;
  // Keep the source alive: a listener below may pause the feed.
  const auto source = geo_;
  if (source) source->setRequestedUpdateInterval(kFixIntervalMs);
  SensorEvents out(SensorEvents::SensorEvents_SPEED);
  out.geoEvent = GeolocationReading{e.fix.latitude, e.fix.longitude, e.fix.speed};
  // Copied before the dispatch, so the weather request does not depend on the event after
  // listeners have handled it.
  const device::GeolocationFix fix = e.fix;
  dispatchEvent(out);
  // The first fix makes a request and leaves the count at 1; 39 fixes later it reaches 40, and a
  // request goes out again. At one fix in 3 s that is about two minutes.
  if (fixCount_ == 1 || fixCount_ >= kWeatherEveryFix) {
    fixCount_ = 1;
    requestWeather(fix.latitude, fix.longitude);
  }
}

void SensorManager::requestWeather(double latitude, double longitude) {
  lastLatitude_ = latitude;
  lastLongitude_ = longitude;
  if (!safeTransport_) return;
  // The reply may come after the feed is dropped, so the token is checked before this is touched.
  const std::weak_ptr<void> alive = lifeToken();
  WeatherClient::current().get(weatherUrl(latitude, longitude), [this, alive](int status, const QByteArray& body) {
    if (alive.expired()) return;
    onWeatherReply(status, body);
  });
}

void SensorManager::onWeatherReply(int status, const QByteArray& body) {
  // A failed or unreadable reply changes nothing: the previous values stay and no event goes out.
  if (status != 200) return;
  const std::optional<WeatherReply> reply = WeatherReply::parse(body);
  if (!reply) return;
  city = reply->city;
  GlobalVars::CURRENT_CITY = city;
  country = reply->country;
  GlobalVars::currentCountrieFromGps = country;
  weatherCode_ = reply->code;
  GlobalVars::WEATHER_CODE = weatherCode_;
  temp = reply->temperature;
  GlobalVars::TEMPERATURE = temp;
  weatherCondition = Weather::conditionFor(weatherCode_, weatherCondition);

  SensorEvents out(SensorEvents::SensorEvents_GEOLOC);
  if (!std::isnan(temp)) out.temperature = temp;
  // An unknown or zero code leaves the event's own default in place, although the globals above
  // have taken the raw value.
  if (!std::isnan(weatherCode_) && weatherCode_ != 0) out.weatherCode = weatherCode_;
  dispatchEvent(out);
}

void SensorManager::popup(const char* key) {
  const QString k = QString::fromLatin1(key);
  const QString text = GlobalVars::locales ? GlobalVars::locales->getString(QStringLiteral("bundleName"), k) : k;
  InterfaceManager::getInstance().showKorvelPopup(text);
}
