/*
 * Bends linear progress into eased progress; both ends are pinned first, so only values between
 * them reach a curve.
 */
#include "tween/Easing.h"

#include <cmath>

namespace tween {

double applyEase(Ease ease, double t) {
  if (!(t > 0)) return 0;  // also NaN
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::QuadOut:
      return t * (2 - t);
    case Ease::SineOut:
      return std::sin(t * M_PI / 2);
    case Ease::Linear:
      break;
  }
  return t;
}

}  // namespace tween
