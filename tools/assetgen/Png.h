#pragma once

#include <QByteArray>
#include <QImage>

namespace look {

// The picture as a PNG file that the app decodes fast: 8-bit RGBA, or RGB when the picture has no
// alpha channel, every row stored unfiltered and deflated at the best compression. Undoing the
// row filters was more than a third of the work of decoding the menu's pictures at start, and
// the drawn pictures deflate smaller without them. The pixels read back are those of `image`.
// Empty when the encoder fails.
QByteArray encodePng(const QImage& image);

}  // namespace look
