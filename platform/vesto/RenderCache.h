#pragma once

#include <QImage>
#include <QRect>
#include <cstdint>

namespace vesto {

// What a cached picture of an object was drawn for. The picture stays valid while the key holds.
struct RenderCacheKey {
  double m11 = 0, m12 = 0, m21 = 0, m22 = 0;  // the turn and scale the picture was drawn at
  double alpha = 1;                           // the alpha drawn into the picture
  std::uint64_t content = 0;                  // the subtree's looks (see the container's render)
  std::uint64_t filterRevision = 0;
  bool cropped = false;  // drawn only for the visible part: then the place counts too
  QRect crop;
  double dx = 0, dy = 0;

  bool operator==(const RenderCacheKey&) const = default;
};

// A picture of a scaled, turned or filtered object, drawn once and blitted while it does not
// change.
struct RenderCache {
  RenderCacheKey key;
  bool valid = false;  // image holds the picture for key
  bool seen = false;   // key was the last frame's, drawn directly
  QImage image;
};

}  // namespace vesto
