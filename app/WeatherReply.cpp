/*
 * Turns a weather reply's XML into the few stored fields, tolerating absent parts as long as one
 * of three expected elements is there.
 */
#include "WeatherReply.h"

#include <QDomDocument>
#include <cmath>

#include "core/Lenient.h"
#include "core/Xml.h"

std::optional<WeatherReply> WeatherReply::parse(const QByteArray& body) {
  QDomDocument doc;
  if (!core::xml::parse(body, doc)) return std::nullopt;
  const QDomElement root = doc.documentElement();
  const QDomElement city = core::xml::firstChild(root, QStringLiteral("city"));
  const QDomElement weather = core::xml::firstChild(root, QStringLiteral("weather"));
  const QDomElement temperature = core::xml::firstChild(root, QStringLiteral("temperature"));
  if (city.isNull() && weather.isNull() && temperature.isNull()) return std::nullopt;
  WeatherReply r;
  // attribute() on a null element returns the given default, so a reply without a city still gets
  // through.
  r.city = city.attribute(QStringLiteral("name"), QStringLiteral(""));
  const QDomElement country = core::xml::firstChild(city, QStringLiteral("country"));
  r.country = country.isNull() ? QStringLiteral("") : country.text();
  r.code = core::lenient::toNumber(weather.attribute(QStringLiteral("number")));
  r.temperature = roundHalfUp(core::lenient::toNumber(temperature.attribute(QStringLiteral("max"))));
  return r;
}

// Unlike std::round, which takes -2.5 to -3, floor(-2.5 + 0.5) gives -2.
double WeatherReply::roundHalfUp(double value) { return std::floor(value + 0.5); }
