/*
 * Encodes pictures to JPEG or PNG through Qt and decodes them on a later turn of the loop. Both
 * formats share encode, and the file methods encode in memory first, so a picture that fails to
 * encode leaves the file at that path untouched.
 */
#include "device/ImageCodecs.h"

#include <QBuffer>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "core/Files.h"
#include "core/Loop.h"

namespace device {

namespace {
QByteArray encode(const QImage& picture, const char* format, int quality) {
  if (picture.isNull()) return {};
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // JPEG has no alpha: a transparent picture is laid on white rather than on black.
  if (qstrcmp(format, "JPG") == 0 && picture.hasAlphaChannel()) {
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    // The painter is a temporary that ends with this statement, so the drawing is complete before
    // flat is saved.
    QPainter(&flat).drawImage(0, 0, picture);
    if (!flat.save(&buffer, format, quality)) return {};
    return bytes;
  }
  if (!picture.save(&buffer, format, quality)) return {};
  return bytes;
}
}  // namespace

int QtImageCodecs::jpegQuality(double quality) {
  // NaN is caught first because clamp would let it through to lround. Otherwise 0.856 gives 86 and
  // 1.7 gives 100.
  if (std::isnan(quality)) return 100;
  return static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100));
}

QByteArray QtImageCodecs::encodeJpeg(const QImage& picture, double quality) {
  return encode(picture, "JPG", jpegQuality(quality));
}

bool QtImageCodecs::encodeJpegFile(const QImage& picture, const QString& path, double quality) {
  const QByteArray bytes = encodeJpeg(picture, quality);
  return !bytes.isEmpty() && core::files::writeAtomic(path, bytes);
}

// A quality of -1 asks Qt for its default.
QByteArray QtImageCodecs::encodePng(const QImage& picture) { return encode(picture, "PNG", -1); }

bool QtImageCodecs::encodePngFile(const QImage& picture, const QString& path) {
  const QByteArray bytes = encodePng(picture);
  return !bytes.isEmpty() && core::files::writeAtomic(path, bytes);
}

void QtImageCodecs::decodeAsync(const QByteArray& bytes, const core::Lifetime* owner,
                                std::function<void(QImage)> done) {
  core::Loop::post([bytes, done = std::move(done)] { done(QImage::fromData(bytes)); }, owner);
}

}  // namespace device
