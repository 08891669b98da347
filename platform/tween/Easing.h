#pragma once

namespace tween {

// How a tween's progress maps to its value's progress.
enum class Ease {
  QuadOut,  // fast start, slowing to a stop: t * (2 - t); the default
  SineOut,  // sin(t * pi / 2)
  Linear,   // t
};

// The eased progress for a linear progress t in 0..1 (clamped); 0 gives 0 and 1 gives 1 exactly.
double applyEase(Ease ease, double t);

}  // namespace tween
