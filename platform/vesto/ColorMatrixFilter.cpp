/*
 * Recolours a picture in place, pixel by pixel. Premultiplied pixels are unpremultiplied, sent
 * through the matrix, clamped and premultiplied again. The matrix is the only state, and replacing
 * it with a different one calls changed().
 */
#include "vesto/ColorMatrixFilter.h"

#include <algorithm>
#include <cmath>

namespace vesto {

namespace {
int channel(double v) {
  if (!(v > 0)) return 0;  // NaN too
  if (v >= 255) return 255;
  return static_cast<int>(v + 0.5);
}
}  // namespace

ColorMatrixFilter::Matrix ColorMatrixFilter::identity() {
  Matrix m{};
  m[0] = m[6] = m[12] = m[18] = 1;
  return m;
}

ColorMatrixFilter::ColorMatrixFilter(const Matrix& matrix) : matrix_(matrix) {}

void ColorMatrixFilter::setMatrix(const Matrix& matrix) {
  if (matrix == matrix_) return;
  matrix_ = matrix;
  changed();
}

QRgb ColorMatrixFilter::transform(const Matrix& m, QRgb c) {
  const double r = qRed(c), g = qGreen(c), b = qBlue(c), a = qAlpha(c);
  // i is the index where a row starts, so row(5) computes green from m[5] to m[8] and adds the
  // offset m[9].
  const auto row = [&](int i) { return m[i] * r + m[i + 1] * g + m[i + 2] * b + m[i + 3] * a + m[i + 4]; };
  return qRgba(channel(row(0)), channel(row(5)), channel(row(10)), channel(row(15)));
}

void ColorMatrixFilter::apply(QImage& image) const {
  if (image.isNull()) return;
  if (image.format() != QImage::Format_ARGB32_Premultiplied)
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // Tested after the conversion, so even an identity filter leaves the image premultiplied.
  if (matrix_ == identity()) return;
  const int w = image.width(), h = image.height();
  for (int y = 0; y < h; ++y) {
    // The cache starts with the result for a transparent pixel, which offsets alone can make
    // visible.
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    // Neighbouring pixels are often equal (flat areas, transparent margins): one sum serves a run.
    QRgb lastIn = 0, lastOut = qPremultiply(transform(matrix_, 0));
    for (int x = 0; x < w; ++x) {
      const QRgb in = line[x];
      if (in != lastIn) {
        lastIn = in;
        lastOut = qPremultiply(transform(matrix_, qAlpha(in) ? qUnpremultiply(in) : 0));
      }
      line[x] = lastOut;
    }
  }
}

}  // namespace vesto
