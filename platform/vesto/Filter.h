#pragma once

#include <QImage>
#include <array>

namespace vesto {

// A per-pixel filter applied to an object's picture when it is drawn.
class Filter {
 public:
  virtual ~Filter() = default;
  // Applies the filter to a premultiplied ARGB32 image in place.
  virtual void apply(QImage& image) const = 0;
};

}  // namespace vesto
