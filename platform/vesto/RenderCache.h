#pragma once

#include <QImage>
#include <QRect>
#include <cstdint>
#include <vector>

namespace vesto {

// What a cached picture of an object was drawn for, its place on the target aside. The
// pictures stay valid while the key holds.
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

// The part of a pixel an object's place falls on, in 1/65536ths: a picture is drawn for one such
// phase and blitted at whole pixels, so it lands where the object itself would be drawn.
struct RenderPhase {
  int x = 0, y = 0;
  bool operator==(const RenderPhase&) const = default;
};

// Pictures of a scaled, turned or filtered object, drawn once and blitted while it does not
// change. An object that moves by fractions of a pixel keeps one picture per phase it keeps
// coming back to (a few at most), so a slow scroll blits too.
struct RenderCache {
  struct Picture {
    RenderPhase phase;
    QPoint origin;  // its top left from the object's whole-pixel place
    QImage image;
  };
  RenderCacheKey key;
  bool seen = false;  // key was the last frame's
  // Oldest first.
  std::vector<Picture> pictures;
  // Phases drawn directly lately (newest last): one that comes back gets a picture.
  std::vector<RenderPhase> recent;
};

}  // namespace vesto
