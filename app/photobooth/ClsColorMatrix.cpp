/*
 * Builds 4 x 5 colour matrices from slider values and chains them into one. Each factor is neutral
 * at 0. adjustColor multiplies new factors on the right, so contrast acts on a colour first and
 * hue last.
 */
#include "photobooth/ClsColorMatrix.h"

#include <algorithm>
#include <cmath>

namespace {
// std::clamp would let NaN through, so NaN becomes the neutral 0.
double clampUnit(double v) { return std::isnan(v) ? 0 : std::clamp(v, -1.0, 1.0); }

ClsColorMatrix::Matrix identityMatrix() {
  ClsColorMatrix::Matrix m{};
  // Rows are five wide, so the diagonal lies at multiples of 6.
  m[0] = m[6] = m[12] = m[18] = 1;
  return m;
}
}  // namespace

ClsColorMatrix::Matrix ClsColorMatrix::adjustColor(double brightness, double contrast, double saturation, double hue) {
  Matrix m = identityMatrix();
  multiplyMatrix(m, adjustHue(hue));
  multiplyMatrix(m, adjustSaturation(saturation));
  multiplyMatrix(m, adjustBrightness(brightness));
  multiplyMatrix(m, adjustContrast(contrast));
  return m;
}

// At 0.5 the angle is 90 degrees and the first row becomes 0, 0, 1: output red takes the input
// blue.
ClsColorMatrix::Matrix ClsColorMatrix::adjustHue(double value) {
  const double theta = clampUnit(value) * 180 * M_PI / 180;
  const double C = std::cos(theta), S = std::sin(theta);
  // clang-format off
  return {lR + C * (1 - lR) - S * lR, lG - C * lG - S * lG, lB - C * lB + S * (1 - lB), 0, 0,
          lR - C * lR + 0.143 * S,    lG + C * (1 - lG) + 0.140 * S, lB - C * lB - 0.283 * S, 0, 0,
          lR - C * lR - S * (1 - lR), lG - C * lG + S * lG, lB + C * (1 - lB) + S * lB, 0, 0,
          0, 0, 0, 1, 0};
  // clang-format on
}

ClsColorMatrix::Matrix ClsColorMatrix::adjustSaturation(double value) {
  const double k = clampUnit(value) + 1, j = 1 - k;
  return {j * lR + k, j * lG,     j * lB,     0, 0,  //
          j * lR,     j * lG + k, j * lB,     0, 0,  //
          j * lR,     j * lG,     j * lB + k, 0, 0,  //
          0,          0,          0,          1, 0};
}

// For 0.5, k is 1.5 and o is -64: 128 stays 128, while 200 becomes 236.
ClsColorMatrix::Matrix ClsColorMatrix::adjustContrast(double value) {
  const double k = clampUnit(value) + 1, o = 128 * (1 - k);
  return {k, 0, 0, 0, o,  //
          0, k, 0, 0, o,  //
          0, 0, k, 0, o,  //
          0, 0, 0, k, 0};
}

ClsColorMatrix::Matrix ClsColorMatrix::adjustBrightness(double value) {
  const double o = 255 * clampUnit(value);
  return {1, 0, 0, 0, o,  //
          0, 1, 0, 0, o,  //
          0, 0, 1, 0, o,  //
          0, 0, 0, 1, 0};
}

void ClsColorMatrix::multiplyMatrix(Matrix& m, const Matrix& p) {
  for (int i = 0; i < 4; ++i) {
    // The row is overwritten in place, so its old values are needed for all five sums.
    double old[5];
    std::copy(m.begin() + i * 5, m.begin() + i * 5 + 5, old);
    for (int j = 0; j < 5; ++j) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += old[k] * p[k * 5 + j];
      m[i * 5 + j] = sum;
    }
  }
}
