#include "vesto/Texture.h"

#include <QImageReader>
#include <cmath>

namespace vesto {

namespace {
constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;

// A read-only view of rect inside image; image's buffer stays alive as long as a copy of image
// is held (the texture keeps one), and nothing writes to it.
QImage viewOf(const QImage& image, const QRect& rect) {
  if (rect.isEmpty()) return {};
  if (rect == image.rect()) return image;
  const uchar* start = image.constBits() + rect.y() * image.bytesPerLine() + rect.x() * 4;
  return QImage(start, rect.width(), rect.height(), image.bytesPerLine(), kFormat);
}
}  // namespace

std::shared_ptr<Texture> Texture::fromImage(const QImage& image) {
  auto t = std::make_shared<Texture>();
  if (image.isNull()) return t;
  t->image_ = image.format() == kFormat ? image : image.convertToFormat(kFormat);
  t->pixels_ = t->image_;
  t->region_ = QRectF(t->image_.rect());
  return t;
}

std::shared_ptr<Texture> Texture::fromFile(const QString& path) {
  if (path.isEmpty()) return nullptr;
  QImageReader reader(path);
  reader.setAutoTransform(true);
  QImage image = reader.read();
  if (image.isNull()) return nullptr;
  // Converted where it lies: no second buffer of the picture's size to allocate and fill.
  image.convertTo(kFormat);
  return fromImage(image);
}

std::shared_ptr<Texture> Texture::fromRegion(std::shared_ptr<Texture> parent, const QRectF& region) {
  if (!parent) return nullptr;
  auto t = std::make_shared<Texture>();
  t->image_ = parent->image_;
  t->parent_ = parent;
  // Regions are whole pixels inside the parent's own region.
  const QRectF inParent = region.translated(parent->region_.topLeft());
  const QRect snapped(
      QPoint(static_cast<int>(std::lround(inParent.left())), static_cast<int>(std::lround(inParent.top()))),
      QSize(static_cast<int>(std::lround(inParent.width())), static_cast<int>(std::lround(inParent.height()))));
  const QRect clipped = snapped.isValid() ? snapped & parent->region_.toRect() : QRect();
  if (clipped.isEmpty()) {
    t->region_ = QRectF();
    return t;
  }
  t->region_ = QRectF(clipped);
  t->pixels_ = viewOf(t->image_, clipped);
  return t;
}

const QImage& Texture::image() const { return image_; }

QImage Texture::toImage() const {
  if (pixels_.isNull()) return {};
  if (!parent_) return image_;
  return image_.copy(region_.toRect());
}

}  // namespace vesto
