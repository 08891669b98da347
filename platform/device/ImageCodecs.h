#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <functional>

#include "core/Lifetime.h"

namespace device {

// Picture encoders and the asynchronous decoder.
class ImageCodecs {
 public:
  virtual ~ImageCodecs() = default;

  // JPEG bytes at quality 0..1 (1 is the best); empty for a null picture.
  virtual QByteArray encodeJpeg(const QImage& picture, double quality) = 0;
  // Writes the picture as a JPEG file, replacing any file there and creating missing folders.
  // False when nothing was written.
  virtual bool encodeJpegFile(const QImage& picture, const QString& path, double quality) = 0;
  // PNG bytes; empty for a null picture.
  virtual QByteArray encodePng(const QImage& picture) = 0;
  // Writes the picture as a PNG file, as encodeJpegFile does.
  virtual bool encodePngFile(const QImage& picture, const QString& path) = 0;
  // Decodes bytes on a later turn of the loop; done gets a null picture when they are not one.
  // Dropped when owner dies first.
  virtual void decodeAsync(const QByteArray& bytes, const core::Lifetime* owner, std::function<void(QImage)> done) = 0;
};

// Qt's image codecs.
class QtImageCodecs : public ImageCodecs {
 public:
  QByteArray encodeJpeg(const QImage& picture, double quality) override;
  bool encodeJpegFile(const QImage& picture, const QString& path, double quality) override;
  QByteArray encodePng(const QImage& picture) override;
  bool encodePngFile(const QImage& picture, const QString& path) override;
  void decodeAsync(const QByteArray& bytes, const core::Lifetime* owner, std::function<void(QImage)> done) override;

  // Qt's 0..100 JPEG quality for a 0..1 quality (clamped; NaN counts as 1).
  static int jpegQuality(double quality);
};

}  // namespace device
