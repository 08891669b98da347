#pragma once

#include <QString>

// The ten weather condition names; also the names of the dashboard's weather pictures.
class Weather {
 public:
  Weather() = delete;

  static inline const QString thunderstorm = QStringLiteral("Thunderstorm");
  static inline const QString skyClear = QStringLiteral("Skyclear");
  static inline const QString fewClouds = QStringLiteral("Fewclouds");
  static inline const QString scatteredClouds = QStringLiteral("ScatteredClouds");
  static inline const QString brokenClouds = QStringLiteral("BrokenClouds");
  static inline const QString drizzle = QStringLiteral("Drizzle");
  static inline const QString rain = QStringLiteral("Rain");
  static inline const QString showerRain = QStringLiteral("Showerrain");
  static inline const QString snow = QStringLiteral("Snow");
  static inline const QString mist = QStringLiteral("Mist");

  // The condition name of a weather service code; previous for a code that names none (805 and
  // above, or not a number).
  static QString conditionFor(double code, const QString& previous);
};
