/*
 * Hands out one shared generator, created on first use or replaced through install(); installing
 * null makes the next get() create a fresh one.
 */
#include "core/Random.h"

namespace core {

namespace {
std::shared_ptr<Random>& current() {
  static std::shared_ptr<Random> r;
  return r;
}
}  // namespace

Random& Random::get() {
  auto& r = current();
  if (!r) r = std::make_shared<Random>();
  return *r;
}

void Random::install(std::shared_ptr<Random> random) { current() = std::move(random); }

double Random::next() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

}  // namespace core
