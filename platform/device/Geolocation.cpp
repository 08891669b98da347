/*
 * Turns Qt Positioning sources into Geolocation objects and chooses where positions come from: the
 * host, a recording or a phone standing still. A kit holds a factory; create() calls it for a new
 * Qt source and wraps that in a QtGeolocation, which starts it at once and passes on each valid
 * position as an UPDATE event. The simulator kits all go through nmeaReplay(), whose sources share
 * one recording but read it through buffers of their own.
 */
#include "device/Geolocation.h"

#include <QBuffer>
#include <QFile>
#include <QGeoPositionInfo>
#include <QGeoPositionInfoSource>
#include <QNmeaPositionInfoSource>
#include <QObject>
#include <QPointer>
#include <optional>

#include "device/GeolocationDrive.h"

namespace device {

namespace {

GeolocationFix toFix(const QGeoPositionInfo& info) {
  GeolocationFix f;
  const QGeoCoordinate c = info.coordinate();
  f.latitude = c.latitude();
  f.longitude = c.longitude();
  f.altitude = c.altitude();
  auto attr = [&info](QGeoPositionInfo::Attribute a) {
    // An attribute the source did not report becomes NaN, so a missing speed cannot be taken for a
    // speed of 0.
    return info.hasAttribute(a) ? info.attribute(a) : GeolocationFix::NaN;
  };
  f.horizontalAccuracy = attr(QGeoPositionInfo::HorizontalAccuracy);
  f.verticalAccuracy = attr(QGeoPositionInfo::VerticalAccuracy);
  f.speed = attr(QGeoPositionInfo::GroundSpeed);
  f.heading = attr(QGeoPositionInfo::Direction);
  if (info.timestamp().isValid()) f.timestamp = static_cast<double>(info.timestamp().toMSecsSinceEpoch());
  return f;
}

// One Qt source behind the Geolocation interface.
class QtGeolocation : public Geolocation {
 public:
  explicit QtGeolocation(QGeoPositionInfoSource* source) : source_(source) {
    source_->setUpdateInterval(static_cast<int>(interval_));
    QObject::connect(source_, &QGeoPositionInfoSource::positionUpdated, source_, [this](const QGeoPositionInfo& info) {
      if (!info.isValid()) return;
      GeolocationEvent e(UPDATE, toFix(info));
      dispatchEvent(e);  // may drop this source: nothing below touches it
    });
    QObject::connect(source_, &QGeoPositionInfoSource::errorOccurred, source_,
                     [this](QGeoPositionInfoSource::Error error) {
                       // Only the first access error is passed on: denied_ never returns to false.
                       // It is set before the event goes out, so a listener that asks
                       // accessDenied() gets true.
                       if (error != QGeoPositionInfoSource::AccessError || denied_) return;
                       denied_ = true;
                       dispatchEventWith(STATUS);
                     });
    source_->startUpdates();
    // Nobody can be listening during construction, so an access error already present after the
    // start is only recorded for accessDenied().
    if (source_->error() == QGeoPositionInfoSource::AccessError) denied_ = true;
  }

  ~QtGeolocation() override {
    if (!source_) return;
    // The connections have the Qt source as their context, not this object, so they are cut first;
    // a position arriving before the deferred deletion would otherwise call into a destroyed
    // object.
    QObject::disconnect(source_, nullptr, nullptr, nullptr);
    source_->stopUpdates();
    // The source may be in the middle of emitting the signal that led here.
    source_->deleteLater();
  }

  bool accessDenied() const override { return denied_; }
  void setRequestedUpdateInterval(double ms) override {
    interval_ = ms;
    if (source_) source_->setUpdateInterval(static_cast<int>(ms));
  }
  double requestedUpdateInterval() const override { return interval_; }

 private:
  QPointer<QGeoPositionInfoSource> source_;
  double interval_ = 1000;
  bool denied_ = false;
};

}  // namespace

// factory_ is declared before supported_ and so is filled first; an empty factory makes the kit
// unsupported whatever the caller passed.
QtGeolocationKit::QtGeolocationKit(SourceFactory factory, bool supported)
    : factory_(std::move(factory)), supported_(supported && factory_) {}

std::shared_ptr<QtGeolocationKit> QtGeolocationKit::system() {
  const bool any = !QGeoPositionInfoSource::availableSources().isEmpty();
  return std::make_shared<QtGeolocationKit>([] { return QGeoPositionInfoSource::createDefaultSource(nullptr); }, any);
}

std::shared_ptr<QtGeolocationKit> QtGeolocationKit::nmeaReplay(QByteArray nmea) {
  return nmeaReplay([nmea] { return nmea; });
}

std::shared_ptr<QtGeolocationKit> QtGeolocationKit::nmeaReplay(std::function<QByteArray()> makeNmea) {
  // The recording is made when the first source asks for it, not when the kit is installed.
  auto recording = std::make_shared<std::optional<QByteArray>>();
  return std::make_shared<QtGeolocationKit>([makeNmea, recording]() -> QGeoPositionInfoSource* {
    if (!*recording) *recording = makeNmea();
    auto* source = new QNmeaPositionInfoSource(QNmeaPositionInfoSource::SimulationMode);
    // The buffer is a child of the source and is deleted with it. It is filled before it is opened
    // because setData() does nothing on an open buffer.
    auto* buffer = new QBuffer(source);
    buffer->setData(**recording);
    buffer->open(QIODevice::ReadOnly);
    source->setDevice(buffer);
    return source;
  });
}

std::shared_ptr<QtGeolocationKit> QtGeolocationKit::simulatorDefault() {
  const QString path = qEnvironmentVariable("SIM_NMEA_FILE");
  if (!path.isEmpty()) {
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) return nmeaReplay(f.readAll());
  }
  // Long enough for an hour of driving about; written out when a source first needs it, which
  // keeps it off the start.
  return nmeaReplay([] { return geodrive::recordedDrive(12); });
}

std::shared_ptr<QtGeolocationKit> QtGeolocationKit::simulatorAt(const QString& position) {
  if (position.isEmpty()) return simulatorDefault();
  // The order matters: a route name or a coordinate pair wins over a file of the same name. Text
  // such as "95,10" is out of range for parseLatLon() and so is tried as a file.
  if (const geodrive::Route* route = geodrive::findRoute(position))
    return nmeaReplay([r = *route] { return geodrive::recordedDrive(r, 12); });
  if (const auto at = geodrive::parseLatLon(position))
    return nmeaReplay([at = *at] { return geodrive::standingAt(at.latitude, at.longitude, 3600); });
  QFile f(position);
  if (f.open(QIODevice::ReadOnly) && f.size() <= geodrive::kMaxRecordingBytes)
    return nmeaReplay(f.read(geodrive::kMaxRecordingBytes));
  qWarning("The recorded drive %s cannot be read; the default drive replays instead", qPrintable(position));
  return simulatorDefault();
}

std::shared_ptr<Geolocation> QtGeolocationKit::create() {
  if (!supported_) return nullptr;
  QGeoPositionInfoSource* source = factory_();
  if (!source) return nullptr;
  return std::make_shared<QtGeolocation>(source);
}

}  // namespace device
