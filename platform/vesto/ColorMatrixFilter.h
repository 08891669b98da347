#pragma once

#include <QRgb>
#include <array>

#include "vesto/Filter.h"

namespace vesto {

// A colour-matrix filter: four rows of five numbers give the output red, green, blue and alpha
// from the input red, green, blue and alpha, plus an offset.
// - Colours and offsets are in 0..255 units.
// - The matrix acts on unpremultiplied colour (a transparent pixel counts as black), and every
//   output channel is clamped to 0..255 before the pixel is premultiplied again.
// - Like every filter, it runs wherever the object is drawn: on screen and in an off-screen
//   rendering of a subtree (OffscreenRender.h).
class ColorMatrixFilter : public Filter {
 public:
  using Matrix = std::array<double, 20>;

  // The identity matrix: every pixel unchanged.
  static Matrix identity();

  explicit ColorMatrixFilter(const Matrix& matrix = identity());

  const Matrix& matrix() const { return matrix_; }
  // A new matrix; pictures filtered with the old one are filtered again.
  void setMatrix(const Matrix& matrix);

  // One unpremultiplied colour through a matrix, clamped.
  static QRgb transform(const Matrix& matrix, QRgb unpremultiplied);

  void apply(QImage& image) const override;

 private:
  Matrix matrix_;
};

}  // namespace vesto
