/*
 * Turns acceleration into a lean frame in three steps: sample() filters and offsets the vector,
 * indexFor() maps its angle to an index, and frameFor() replaces indexes at the ends with random
 * ones.
 */
#include "drivemode/MascotTilt.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Random.h"

int MascotTilt::indexFor(double x, double y) {
  const double m = std::sqrt(x * x + y * y);
  // No length (or no number): no angle.
  if (!(m > 0) || !std::isfinite(m)) return 0;
  // Rounding can put the ratio a hair outside -1..1, where the arc cosine has no value.
  double angle = std::acos(std::clamp(x / m, -1.0, 1.0)) * 180 / std::numbers::pi;
  // The arc cosine covers only 0 to 180; a negative y gives 360 to 540, far past the last index,
  // so frameFor() jitters at the high end.
  if (y < 0) angle += 360;
  return static_cast<int>(std::trunc((angle - DEGREE_MIN) * (IMAGE_MAX / DEGREE_RANGE)));
}

int MascotTilt::sample(double x, double y, double z) {
  if (takeReference_) {
    takeReference_ = false;
    referenceX_ = FACTOR2 * x + (1 - FACTOR2) * rollingX_;
    referenceY_ = FACTOR2 * y + (1 - FACTOR2) * rollingY_;
    referenceZ_ = FACTOR2 * z + (1 - FACTOR2) * rollingZ_;
  }
  // x and z subtract the reference while y adds it. After calibrate(), a sample with y = 1 gives x
  // = 0 and y = 0.7 + 0.7 = 1.4, hence 90 degrees, index 25 and frame 24.
  rollingX_ = FACTOR2 * x + (1 - FACTOR2) * rollingX_ - referenceX_;
  rollingZ_ = FACTOR2 * z + (1 - FACTOR2) * rollingZ_ - referenceZ_;
  rollingY_ = FACTOR2 * y + (1 - FACTOR2) * rollingY_ + referenceY_;

  return frameFor(rollingX_, rollingY_, core::Random::get());
}

int MascotTilt::frameFor(double x, double y, core::Random& random) {
  int index = indexFor(x, y);
  // Rounded with halves upward: 47 to 51, and 1 to 4.
  const int high = static_cast<int>(std::floor(5 * random.next() + 46.5 + 0.5));
  const int low = static_cast<int>(std::floor(4 * random.next() + 0.5 + 0.5));
  if (index < 2) index = low;
  if (index > IMAGE_MAX - 1) index = high;
  // Indexes run from 1 to 51 here, so the result is 0 to 50 and fits the frame list.
  return index - 1;
}

void MascotTilt::calibrate() {
  rollingX_ = rollingY_ = rollingZ_ = 0;
  takeReference_ = true;
}
