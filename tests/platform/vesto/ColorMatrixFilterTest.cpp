#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>

#include "vesto/ColorMatrixFilter.h"
#include "vesto/Image.h"
#include "vesto/OffscreenRender.h"
#include "vesto/Quad.h"
#include "vesto/Renderer.h"
#include "vesto/Stage.h"

namespace {

using vesto::ColorMatrixFilter;

// A matrix that mixes every channel and moves each by an offset, so a wrong row, column or unit
// shows: red from green and blue, alpha halved plus 40.
ColorMatrixFilter::Matrix mixing() {
  return {0.2, 0.5, 0.4,  0,   -30,  //
          1.1, 0.3, 0,    0.1, 12,   //
          0,   0,   -0.6, 0,   200,  //
          0,   0,   0,    0.5, 40};
}

// The matrix applied by hand to one unpremultiplied colour, rounded and clamped.
QRgb byHand(const ColorMatrixFilter::Matrix& m, QRgb c) {
  const double in[] = {double(qRed(c)), double(qGreen(c)), double(qBlue(c)), double(qAlpha(c))};
  int out[4];
  for (int row = 0; row < 4; ++row) {
    double v = m[row * 5 + 4];
    for (int k = 0; k < 4; ++k) v += m[row * 5 + k] * in[k];
    out[row] = v <= 0 ? 0 : v >= 255 ? 255 : static_cast<int>(v + 0.5);
  }
  return qRgba(out[0], out[1], out[2], out[3]);
}

// A 4x3 picture of unlike pixels, transparent and half-transparent ones among them.
QImage smallPicture() {
  const QRgb pixels[] = {qRgba(255, 0, 0, 255),    qRgba(0, 255, 0, 255),    qRgba(0, 0, 255, 255),
                         qRgba(10, 20, 30, 255),   qRgba(200, 100, 50, 128), qRgba(0, 0, 0, 0),
                         qRgba(255, 255, 255, 64), qRgba(90, 180, 240, 200), qRgba(128, 128, 128, 255),
                         qRgba(255, 255, 0, 30),   qRgba(1, 2, 3, 4),        qRgba(250, 5, 120, 255)};
  QImage image(4, 3, QImage::Format_ARGB32);
  for (int i = 0; i < 12; ++i) image.setPixel(i % 4, i / 4, pixels[i]);
  return image;
}

// Premultiplied storage keeps a colour to within its alpha's resolution.
void expectNear(QRgb got, QRgb want, int tolerance, const char* where) {
  SCOPED_TRACE(where);
  EXPECT_EQ(qAlpha(got), qAlpha(want));
  if (qAlpha(want) == 0) return;
  EXPECT_NEAR(qRed(got), qRed(want), tolerance);
  EXPECT_NEAR(qGreen(got), qGreen(want), tolerance);
  EXPECT_NEAR(qBlue(got), qBlue(want), tolerance);
}

int toleranceFor(int alpha) { return alpha >= 128 ? 2 : 255 / std::max(1, alpha) + 1; }

TEST(ColorMatrixFilterTest, FiltersUnpremultipliedColourWithClampingAsByHand) {
  const QImage source = smallPicture();
  QImage filtered = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const ColorMatrixFilter filter(mixing());
  filter.apply(filtered);
  const QImage got = filtered.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) {
      const QRgb in = source.pixel(x, y);
      // What the filter sees of a pixel is its premultiplied storage read back.
      const QRgb seen = qUnpremultiply(qPremultiply(in));
      const QRgb want = byHand(mixing(), qAlpha(in) ? seen : 0);
      expectNear(got.pixel(x, y), want, toleranceFor(qAlpha(want)), QString("pixel %1,%2").arg(x).arg(y).toUtf8());
    }
}

TEST(ColorMatrixFilterTest, IdentityKeepsEveryPixel) {
  QImage picture = smallPicture().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QImage before = picture;
  ColorMatrixFilter().apply(picture);
  EXPECT_EQ(picture, before);
}

TEST(ColorMatrixFilterTest, NewMatrixFiltersAgain) {
  ColorMatrixFilter filter;
  const auto first = filter.revision();
  filter.setMatrix(mixing());
  EXPECT_GT(filter.revision(), first);
  const auto second = filter.revision();
  filter.setMatrix(mixing());
  EXPECT_EQ(filter.revision(), second);
}

// A filtered picture inside a subtree rendered off screen, shifted and cropped: the crop shows
// the shifted part, the fill lies where nothing was drawn, and the filter acts there too.
TEST(ColorMatrixFilterTest, OffscreenRenderingShiftsCropsFillsAndFilters) {
  auto stage = std::make_shared<vesto::Stage>(200, 200);
  auto group = std::make_shared<vesto::Sprite>();
  group->setPosition(10, 20);
  stage->addChild(group);
  auto red = std::make_shared<vesto::Quad>(40, 40, 0xFF0000);
  red->setPosition(50, 50);  // 60..100, 70..110 in the stage
  group->addChild(red);
  auto blue = std::make_shared<vesto::Quad>(20, 20, 0x0000FF);
  blue->setPosition(100, 50);  // 110..130, 70..90
  // Swaps red and blue.
  blue->setFilter(std::make_shared<ColorMatrixFilter>(
      ColorMatrixFilter::Matrix{0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0}));
  group->addChild(blue);

  vesto::OffscreenOptions o;
  o.shiftX = 55;
  o.shiftY = 65;
  o.crop = QRect(0, 0, 80, 30);
  o.transparent = false;
  o.fillRgb = 0x00FF00;
  const QImage out = vesto::renderOffscreen(*group, o);
  ASSERT_EQ(out.size(), QSize(80, 30));
  EXPECT_EQ(out.pixel(2, 2) & 0xFFFFFF, 0x00FF00u);    // stage 57,67: nothing drawn
  EXPECT_EQ(out.pixel(10, 10) & 0xFFFFFF, 0xFF0000u);  // stage 65,75: the red square
  EXPECT_EQ(out.pixel(60, 10) & 0xFFFFFF, 0xFF0000u);  // stage 115,75: the blue square, filtered
  EXPECT_EQ(qAlpha(out.pixel(60, 10)), 255);

  o.transparent = true;
  const QImage clear = vesto::renderOffscreen(*group, o);
  EXPECT_EQ(qAlpha(clear.pixel(2, 2)), 0);
  EXPECT_TRUE(vesto::renderOffscreen(*group, vesto::OffscreenOptions{}).isNull());

  // On screen the filter acts the same.
  QImage frame;
  vesto::Renderer::render(*stage, frame, QSize(200, 200));
  EXPECT_EQ(frame.pixel(115, 75) & 0xFFFFFF, 0xFF0000u);
  stage->dispose();
}

}  // namespace
