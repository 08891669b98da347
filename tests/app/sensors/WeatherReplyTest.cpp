/*
 * Tests the functions that turn a weather reply into values, each with a table of cases and no
 * fixture. They cover the step from code to condition name, the rounding of temperatures and the
 * parsing of the XML, where a reply with gaps is still a reply but a document without any weather
 * element is none.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Weather.h"
#include "WeatherReply.h"

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();

// The rows sit on both sides of each limit. Everything below 300, negative codes too, is
// Thunderstorm; 500 and 501 are Rain, but 502 to 599 Showerrain; from 805 on, and for NaN, the
// condition passed in comes back.
TEST(WeatherCondition, CodesToNames) {
  struct Case {
    double code;
    const char* name;
  };
  const Case cases[] = {
      {0, "Thunderstorm"},
      {-5, "Thunderstorm"},
      {200, "Thunderstorm"},
      {299, "Thunderstorm"},
      {300, "Drizzle"},
      {399, "Drizzle"},
      {400, "Snow"},
      {499, "Snow"},
      {500, "Rain"},
      {501, "Rain"},
      {502, "Showerrain"},
      {599, "Showerrain"},
      {600, "Snow"},
      {699, "Snow"},
      {700, "Mist"},
      {799, "Mist"},
      {800, "Skyclear"},
      {801, "Fewclouds"},
      {802, "ScatteredClouds"},
      {803, "BrokenClouds"},
      {804, "BrokenClouds"},
      {805, "previous"},
      {905, "previous"},
      {NaN, "previous"},
  };
  for (const Case& c : cases) EXPECT_EQ(Weather::conditionFor(c.code, QStringLiteral("previous")), c.name) << c.code;
}

// Halves go towards the larger number, also below zero: -2.5 gives -2, where std::round would give
// -3.
TEST(WeatherReply, RoundsHalvesUp) {
  struct Case {
    double in, out;
  };
  const Case cases[] = {{2.5, 3},  {-2.5, -2},  {-3.5, -3}, {0, 0},       {2.49, 2},
                        {-0.5, 0}, {-0.51, -1}, {17.5, 18}, {-17.5, -17}, {30, 30}};
  for (const Case& c : cases) EXPECT_EQ(WeatherReply::roundHalfUp(c.in), c.out) << c.in;
  EXPECT_TRUE(std::isnan(WeatherReply::roundHalfUp(NaN)));
}

// The maximum 19.5 rounds to 20; taking value, 16.1, would give 16.
TEST(WeatherReply, ReadsTheFieldsOfACurrentWeatherReply) {
  const auto r = WeatherReply::parse(R"(<?xml version="1.0" encoding="UTF-8"?>
    <current>
      <city id="2867714" name="München"><coord lon="11.58" lat="48.14"/><country>DE</country>
        <sun rise="2024-06-01T03:15:00" set="2024-06-01T19:10:00"/></city>
      <temperature value="16.1" min="14" max="19.5" unit="metric"/>
      <humidity value="70" unit="%"/>
      <weather number="803" value="broken clouds" icon="04d"/>
      <lastupdate value="2024-06-01T08:00:00"/>
    </current>)");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->city, QString::fromUtf8("München"));
  EXPECT_EQ(r->country, "DE");
  EXPECT_EQ(r->code, 803);
  EXPECT_EQ(r->temperature, 20);  // the day's maximum, not the current value
}

TEST(WeatherReply, MissingAndMalformedValues) {
  // A missing or empty number counts as 0 and an unreadable one as NaN. Blanks around a number are
  // ignored, and hexadecimal and exponent forms are read: 0x1F4 is 500 and 1e1 is 10. The country
  // counts only as a direct child of the city, so neither FR nor IT is taken in the last row.
  struct Case {
    const char* body;
    const char* city;
    const char* country;
    double code, temperature;
  };
  const Case cases[] = {
      {"<c><city/><weather/><temperature/></c>", "", "", 0, 0},
      {"<c><city name='X'/><weather number=''/><temperature max=''/></c>", "X", "", 0, 0},
      {"<c><weather number=' 501 '/><temperature max='-0.4'/></c>", "", "", 501, 0},
      {"<c><weather number='abc'/><temperature max='warm'/></c>", "", "", NaN, NaN},
      {"<c><weather number='0x1F4'/><temperature max='1e1'/></c>", "", "", 500, 10},
      {"<c><city name='Only'/></c>", "Only", "", 0, 0},
      {"<c><temperature max='3'/></c>", "", "", 0, 3},
      {"<c><country>FR</country><city name='Y'><x><country>IT</country></x></city></c>", "Y", "", 0, 0},
  };
  for (const Case& c : cases) {
    const auto r = WeatherReply::parse(c.body);
    ASSERT_TRUE(r) << c.body;
    EXPECT_EQ(r->city, c.city) << c.body;
    // Checked separately because a null QString compares equal to an empty one.
    EXPECT_FALSE(r->city.isNull()) << c.body;
    EXPECT_EQ(r->country, c.country) << c.body;
    EXPECT_TRUE((std::isnan(c.code) && std::isnan(r->code)) || r->code == c.code) << c.body;
    EXPECT_TRUE((std::isnan(c.temperature) && std::isnan(r->temperature)) || r->temperature == c.temperature) << c.body;
  }
}

// Several of these are well formed, such as the empty current element and the sign-in page; they
// fail because the root has no city, weather or temperature child. One such child is enough, as
// the rows above with only a city or only a temperature show.
TEST(WeatherReply, NotWellFormedOrNotAWeatherReplyIsNoReply) {
  for (const char* body : {"", "not xml", "<current><city></current>", "{\"cod\":401}", "<current/>",
                           "<html><body><p>Sign in to the hotspot</p></body></html>",
                           // Only the root's own children count.
                           "<c><x><city name='Deep'/><weather number='800'/></x></c>"})
    EXPECT_FALSE(WeatherReply::parse(body)) << body;
}

}  // namespace
