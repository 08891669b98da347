#pragma once

#include <functional>
#include <memory>
#include <random>

namespace core {

// The app's random source; tests install a scripted one.
class Random {
 public:
  virtual ~Random() = default;
  static Random& get();
  static void install(std::shared_ptr<Random> random);
  // A number in [0, 1).
  virtual double next();

 private:
  std::mt19937_64 engine_{std::random_device{}()};
};

}  // namespace core
