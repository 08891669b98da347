/*
 * Encodes a picture in memory with libpng, whose output callback appends each chunk to a byte
 * array; a libpng error jumps back to one cleanup branch that returns an empty array.
 */
#include "Png.h"

#include <png.h>

namespace look {

namespace {
void appendTo(png_structp png, png_bytep data, png_size_t length) {
  static_cast<QByteArray*>(png_get_io_ptr(png))
      ->append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(length));
}

// Given explicitly because libpng replaces a null flush function with one that treats the io
// pointer as a FILE*, and here it is a QByteArray.
void noFlush(png_structp) {}
}  // namespace

QByteArray encodePng(const QImage& image) {
  if (image.isNull()) return {};
  const bool alpha = image.hasAlphaChannel();
  // Straight (not premultiplied) colour in byte order, as PNG stores it.
  const QImage rows = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
  QByteArray out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return {};
  png_infop info = png_create_info_struct(png);
  // Errors in the later libpng calls land here; `rows` and `out` are built earlier, so the jump
  // skips no destructor.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return {};
  }
  png_set_write_fn(png, &out, appendTo, noFlush);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, static_cast<png_uint_32>(rows.width()), static_cast<png_uint_32>(rows.height()), 8,
               alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Going through the scan line skips QImage's 4-byte row padding: 3 RGB pixels take 9 bytes of a
  // 12-byte line.
  for (int y = 0; y < rows.height(); ++y) png_write_row(png, rows.constScanLine(y));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace look
