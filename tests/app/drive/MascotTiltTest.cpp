#include <gtest/gtest.h>

#include <QPointF>
#include <cmath>
#include <deque>
#include <numbers>

#include "core/Random.h"
#include "drivemode/MascotTilt.h"

namespace {

// Answers the same number every time.
class FixedRandom : public core::Random {
 public:
  explicit FixedRandom(double r) : r_(r) {}
  double next() override {
    ++draws;
    return r_;
  }
  int draws = 0;

 private:
  double r_;
};

QPointF at(double degrees) {
  const double a = degrees * std::numbers::pi / 180;
  return {std::cos(a), std::sin(a)};
}

struct FrameCase {
  const char* name;
  QPointF vector;
  double r;
  int frame;
};

}  // namespace

TEST(MascotTiltTest, FrameOfAFilteredVector) {
  const FrameCase cases[] = {
      {"71.57 degrees, the first steady frame", at(71.57), 0.5, 1},
      {"71.56 degrees, low jitter, smallest draw", at(71.56), 0.0, 0},
      {"71.56 degrees, low jitter, largest draw", at(71.56), 0.999, 3},
      {"90 degrees", at(90), 0.5, 24},
      {"109.9 degrees, the last steady frame", at(109.9), 0.5, 49},
      {"110 degrees, high jitter, smallest draw", at(110), 0.0, 46},
      {"110 degrees, high jitter, largest draw", at(110), 0.999, 50},
      {"negative y, high jitter", {0.3, -1}, 0.5, 48},
      {"zero vector, low jitter", {0, 0}, 0.5, 2},
      // x / length rounds above 1 in size here: 180 degrees, not an angle without a value.
      {"tiny x along -x", {-5.730567699339622e-158, 0}, 0.0, 46},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.name);
    FixedRandom random(c.r);
    EXPECT_EQ(MascotTilt::frameFor(c.vector.x(), c.vector.y(), random), c.frame);
    EXPECT_EQ(random.draws, 2);  // both values are drawn on every sample
  }
}

TEST(MascotTiltTest, FirstSampleIsTheReferenceAgainAfterCalibrating) {
  auto random = std::make_shared<FixedRandom>(0.5);
  core::Random::install(random);
  MascotTilt tilt;
  // Held still in portrait: the first sample is the reference and shows upright.
  EXPECT_EQ(tilt.sample(0, 1, 0), 24);
  EXPECT_DOUBLE_EQ(tilt.rollingY(), 1.4);
  // Tilted: x settles at the difference from the reference sample, y at the sum.
  for (int i = 0; i < 60; ++i) tilt.sample(0.5, 1, 0.2);
  EXPECT_NEAR(tilt.rollingX(), 0.5, 1e-9);
  EXPECT_NEAR(tilt.rollingY(), 2, 1e-9);
  EXPECT_NEAR(tilt.rollingZ(), 0.2, 1e-9);
  EXPECT_EQ(tilt.sample(0.5, 1, 0.2), MascotTilt::frameFor(0.5, 2, *random));

  // After calibrating, the tilted position is the new upright one.
  tilt.calibrate();
  EXPECT_EQ(tilt.sample(0.5, 1, 0.2), 24);
  EXPECT_DOUBLE_EQ(tilt.rollingX(), 0);
  core::Random::install(nullptr);
}
