#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "photobooth/ClsColorMatrix.h"

namespace {

using M = ClsColorMatrix::Matrix;

M identity() {
  M m{};
  m[0] = m[6] = m[12] = m[18] = 1;
  return m;
}

M contrastHalf() {
  M m = identity();
  m[0] = m[6] = m[12] = m[18] = 1.5;
  m[4] = m[9] = m[14] = -64;
  return m;
}

M grey() { return {0.213, 0.715, 0.072, 0, 0, 0.213, 0.715, 0.072, 0, 0, 0.213, 0.715, 0.072, 0, 0, 0, 0, 0, 1, 0}; }

void expectMatrix(const M& got, const M& want) {
  for (int i = 0; i < 20; ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << "entry " << i;
}

TEST(ClsColorMatrixTest, EdgeCases) {
  struct Case {
    std::string what;
    M got;
    M want;
  } cases[] = {
      {"all zero is the identity", ClsColorMatrix::adjustColor(0, 0, 0, 0), identity()},
      {"saturation -1 is grey", ClsColorMatrix::adjustColor(0, 0, -1, 0), grey()},
      {"beyond -1 acts as -1", ClsColorMatrix::adjustColor(0, 0, -7, 0), grey()},
      {"contrast 0.5 scales alpha too, offset -64", ClsColorMatrix::adjustColor(0, 0.5, 0, 0), contrastHalf()},
      {"brightness is dropped by the product", ClsColorMatrix::adjustColor(0.8, 0.5, 0, 0), contrastHalf()},
      {"brightness alone has no effect", ClsColorMatrix::adjustColor(-1, 0, 0, 0), identity()},
      {"contrast beyond 1 acts as 1", ClsColorMatrix::adjustContrast(3),
       M{2, 0, 0, 0, -128, 0, 2, 0, 0, -128, 0, 0, 2, 0, -128, 0, 0, 0, 2, 0}},
      {"the brightness factor itself carries its offset", ClsColorMatrix::adjustBrightness(0.5),
       M{1, 0, 0, 0, 127.5, 0, 1, 0, 0, 127.5, 0, 0, 1, 0, 127.5, 0, 0, 0, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    expectMatrix(c.got, c.want);
  }
}

TEST(ClsColorMatrixTest, HueHalfTakesRedFromBlue) {
  const M m = ClsColorMatrix::adjustColor(0, 0, 0, 0.5);
  for (int j = 0; j < 5; ++j) EXPECT_NEAR(m[j], j == 2 ? 1 : 0, 1e-9) << "red row column " << j;
  // The turn of the other rows at 90 degrees, and alpha kept.
  EXPECT_NEAR(m[5], 0.213 + 0.143, 1e-9);
  EXPECT_NEAR(m[6], 0.715 + 0.140, 1e-9);
  EXPECT_NEAR(m[7], 0.072 - 0.283, 1e-9);
  EXPECT_NEAR(m[10], 0.213 - (1 - 0.213), 1e-9);
  EXPECT_NEAR(m[18], 1, 1e-12);
  // -1 and 1 are the same half turn.
  expectMatrix(ClsColorMatrix::adjustHue(-1), ClsColorMatrix::adjustHue(1));
}

// The product keeps the left factor's 4 x 4 part against the right's offsets and drops the left's
// own offsets: a contrast after a saturation carries the contrast's offset through the saturation.
TEST(ClsColorMatrixTest, OffsetsComeFromTheContrastCarriedThroughHueAndSaturation) {
  const M m = ClsColorMatrix::adjustColor(0, -0.5, 1, 0);
  // Saturation 1 (amount 2) has rows summing to 1, so the contrast's +64 comes through unchanged.
  EXPECT_NEAR(m[4], 64, 1e-9);
  EXPECT_NEAR(m[9], 64, 1e-9);
  EXPECT_NEAR(m[14], 64, 1e-9);
  EXPECT_NEAR(m[19], 0, 1e-12);
  EXPECT_NEAR(m[0], (-0.213 + 2) * 0.5, 1e-9);
  EXPECT_NEAR(m[18], 0.5, 1e-12);
}

}  // namespace
