// The weather reply body: read into city, country, weather code and temperature.
#include <cmath>

#include "FuzzSupport.h"
#include "WeatherReply.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::init(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<WeatherReply> r = WeatherReply::parse(fuzz::bytes(data, size));
  if (!r) return 0;
  FUZZ_CHECK(!r->city.isNull() && !r->country.isNull());
  FUZZ_CHECK(std::isnan(r->temperature) || std::isinf(r->temperature) || r->temperature == std::floor(r->temperature));
  return 0;
}
