#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The fields of one current-weather reply (XML, metric units) that the sensor feed stores.
struct WeatherReply {
  // The city element's name attribute ("" when missing).
  QString city;
  // The two-letter code of the country element inside city ("" when missing).
  QString country;
  // The weather element's number attribute (0 when missing or empty, NaN when not a number).
  double code = 0;
  // The temperature element's max attribute rounded with halves up (0 when missing or empty).
  double temperature = 0;

  // Reads a reply body; nullopt when it is not well-formed XML, or when its root has none of
  // the city, temperature and weather elements (a portal page or another service's answer).
  static std::optional<WeatherReply> parse(const QByteArray& body);
  // The nearest integer, halves going up (2.5 to 3, -2.5 to -2); NaN stays NaN.
  static double roundHalfUp(double value);
};
