#pragma once

#include <QImage>
#include <QRectF>
#include <QString>
#include <memory>

namespace vesto {

// A picture to draw: a whole image, or a region of one (atlas sub-textures share their parent's
// pixels). Textures have no mipmaps.
class Texture {
 public:
  // The image is kept as premultiplied ARGB32. A null image gives an empty texture (size 0).
  static std::shared_ptr<Texture> fromImage(const QImage& image);
  // Decodes a picture file; nullptr when it cannot be read.
  static std::shared_ptr<Texture> fromFile(const QString& path);
  // A region of parent, in parent's pixels (clipped to parent); nullptr without a parent.
  static std::shared_ptr<Texture> fromRegion(std::shared_ptr<Texture> parent, const QRectF& region);

  double width() const { return region_.width(); }
  double height() const { return region_.height(); }
  // The pixels (the whole parent image for a region texture) and the region to take from it.
  const QImage& image() const;
  const QRectF& region() const { return region_; }
  // The region's pixels as an image of its own size, sharing the parent's memory (no copy).
  const QImage& pixels() const { return pixels_; }
  // The region's pixels as an image of its own (a copy for region textures).
  QImage toImage() const;
  const QString& name() const { return name_; }
  void setName(const QString& n) { name_ = n; }

 private:
  QImage image_;   // the whole image (shared with the parent for a region)
  QImage pixels_;  // the region, over image_'s memory
  std::shared_ptr<Texture> parent_;
  QRectF region_;
  QString name_;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace vesto
