#pragma once

namespace core {
class Random;
}

// From the accelerometer to the mascot's frame in drive mode. The first sample after creation or
// calibrate() becomes the reference; every sample is low-pass filtered, the sideways angle of
// the filtered (x, y) vector picks one of the 51 lean frames, and beyond either end of the
// steady range the mascot jitters among the outermost frames (drawn from core::Random).
class MascotTilt {
 public:
  // Weight of the new sample in the filter.
  static constexpr double FACTOR2 = 0.7;
  // The angle of the first steady frame, and the range the frames span, in degrees.
  static constexpr double DEGREE_MIN = 70;
  static constexpr double DEGREE_RANGE = 40;
  static constexpr int IMAGE_MAX = 51;
  // The frame shown upright before any sample, and after calibrating.
  static constexpr int CALIBRATED_FRAME = 26;

  // Filters one sample (in g) and returns the frame to show, 0 to IMAGE_MAX - 1. Draws two
  // random numbers on every call.
  int sample(double x, double y, double z);
  // Forgets the filter; the next sample becomes the reference.
  void calibrate();

  // The frame index (before the jitter) of a filtered vector: 0 for a vector without length.
  static int indexFor(double x, double y);
  // The frame of a filtered vector, the two jitter values drawn from random.
  static int frameFor(double x, double y, core::Random& random);

  double rollingX() const { return rollingX_; }
  double rollingY() const { return rollingY_; }
  double rollingZ() const { return rollingZ_; }

 private:
  double rollingX_ = 0, rollingY_ = 0, rollingZ_ = 0;
  double referenceX_ = 0, referenceY_ = 0, referenceZ_ = 0;
  bool takeReference_ = true;
};
