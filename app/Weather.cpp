/*
 * Maps a numeric weather code to a condition name through ordered range tests, handing back the
 * caller's previous name when no test matches.
 */
#include "Weather.h"

QString Weather::conditionFor(double code, const QString& previous) {
  // First matching row wins; NaN matches none.
  if (code < 300) return thunderstorm;
  if (code >= 300 && code <= 399) return drizzle;
  if (code == 500 || code == 501) return rain;
  if (code >= 502 && code <= 599) return showerRain;
  if ((code >= 400 && code <= 499) || (code >= 600 && code <= 699)) return snow;
  if (code >= 700 && code <= 799) return mist;
  if (code == 800) return skyClear;
  if (code == 801) return fewClouds;
  if (code == 802) return scatteredClouds;
  if (code == 803 || code == 804) return brokenClouds;
  // Also reached by fractions that fall between the rows, such as 501.5.
  return previous;
}
