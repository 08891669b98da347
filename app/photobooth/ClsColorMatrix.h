#pragma once

#include <array>

// The colour matrices of the photo booth's hue, saturation and contrast sliders: 20 numbers,
// four rows (output red, green, blue, alpha) of five columns (input red, green, blue, alpha,
// then an offset in 0..255 units), for the 2D scene's colour-matrix filter. Hue and saturation
// are the hueRotate and saturate matrices of the SVG colour-matrix primitive, with luminance
// weights rounded to three decimals. Every factor clamps its argument to -1..1.
class ClsColorMatrix {
 public:
  using Matrix = std::array<double, 20>;

  ClsColorMatrix() = delete;

  // Identity, times the hue, saturation, brightness and contrast factors in that order. Since
  // the product drops the earlier offsets, only the contrast's offset survives: the brightness
  // argument has no effect.
  static Matrix adjustColor(double brightness = 0, double contrast = 0, double saturation = 0, double hue = 0);
  // A turn of the hue by 180 x value degrees.
  static Matrix adjustHue(double value);
  // The saturate matrix with amount value + 1 (-1: grey).
  static Matrix adjustSaturation(double value);
  // Colours and alpha scaled by value + 1, about 128 for the colours.
  static Matrix adjustContrast(double value);
  // An offset of 255 x value on the colours.
  static Matrix adjustBrightness(double value);

 protected:
  // m = m x p on the left four columns; the offset column becomes m's 4 x 4 part times p's
  // offsets, m's own offsets are not added.
  static void multiplyMatrix(Matrix& m, const Matrix& p);

 private:
  static constexpr double lR = 0.213;
  static constexpr double lG = 0.715;
  static constexpr double lB = 0.072;
};
