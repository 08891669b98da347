#pragma once

#include <QImage>
#include <array>
#include <cstdint>

namespace vesto {

// A per-pixel filter applied to an object's picture when it is drawn: the object is painted
// into an off-screen picture, the filter runs over it, and the result is drawn in its place.
// The picture is reused until the object or the filter changes.
class Filter {
 public:
  virtual ~Filter() = default;
  // Applies the filter to a premultiplied ARGB32 image in place.
  virtual void apply(QImage& image) const = 0;
  // Bumped by changed(); a picture filtered at an older revision is filtered again.
  std::uint64_t revision() const { return revision_; }
  // Counts the changes of every filter: a filter does not know the objects it is set on, so a
  // host that skips unchanged frames also watches this.
  static std::uint64_t changesOfAll() { return allChanges(); }

 protected:
  // A subclass calls this whenever a setting that changes its result changes.
  void changed() {
    ++revision_;
    ++allChanges();
  }

 private:
  static std::uint64_t& allChanges() {
    static std::uint64_t n = 0;
    return n;
  }
  std::uint64_t revision_ = 0;
};

}  // namespace vesto
