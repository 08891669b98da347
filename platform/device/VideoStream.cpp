#include "device/VideoStream.h"

#include <QAudioDevice>
#include <algorithm>
#include <vector>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

namespace device {

namespace {

// YUV to RGB in fixed point (8 fractional bits), as lookup tables: one term per sample value.
struct YuvTables {
  int y[256], rv[256], gu[256], gv[256], bu[256];
  // Clamps a sum of terms (shifted by 8) to 0..255; index offset by kClampBias.
  std::uint8_t clamp[1024 + 512];
  static constexpr int kClampBias = 512;

  YuvTables(int ky, int krv, int kgu, int kgv, int kbu, int yOffset) {
    for (int i = 0; i < 256; ++i) {
      y[i] = (i - yOffset) * ky + 128;
      rv[i] = krv * (i - 128);
      gu[i] = -kgu * (i - 128);
      gv[i] = -kgv * (i - 128);
      bu[i] = kbu * (i - 128);
    }
    for (int i = 0; i < 1024 + 512; ++i) {
      const int v = i - kClampBias;
      clamp[i] = static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
    }
  }
  std::uint32_t pixel(int yTerm, int r, int g, int b) const {
    return 0xFF000000u | std::uint32_t(clamp[((yTerm + r) >> 8) + kClampBias]) << 16 |
           std::uint32_t(clamp[((yTerm + g) >> 8) + kClampBias]) << 8 | clamp[((yTerm + b) >> 8) + kClampBias];
  }
};

const YuvTables& tablesFor(const QVideoFrameFormat& format) {
  static const YuvTables bt601(298, 409, 100, 208, 516, 16), bt601Full(256, 359, 88, 183, 454, 0);
  static const YuvTables bt709(298, 459, 55, 136, 541, 16), bt709Full(256, 403, 48, 120, 475, 0);
  const bool full = format.colorRange() == QVideoFrameFormat::ColorRange_Full;
  QVideoFrameFormat::ColorSpace space = format.colorSpace();
  if (space == QVideoFrameFormat::ColorSpace_Undefined)
    space = format.frameHeight() > 576 ? QVideoFrameFormat::ColorSpace_BT709 : QVideoFrameFormat::ColorSpace_BT601;
  if (space == QVideoFrameFormat::ColorSpace_BT709) return full ? bt709Full : bt709;
  return full ? bt601Full : bt601;
}

// Converts a 4:2:0 picture: U and V apart (Step 1) or interleaved (Step 2, V right after U).
// Two rows and two columns share each chroma sample, which is looked up once for all four.
template <int Step>
void convert420(const uchar* yPlane, int yStride, const uchar* uPlane, const uchar* vPlane, int cStride,
                const YuvTables& t, QImage& out) {
  const int w = out.width(), h = out.height();
  const qsizetype outStride = out.bytesPerLine() / 4;
  auto* const base = reinterpret_cast<std::uint32_t*>(out.bits());
  for (int row = 0; row < h; row += 2) {
    const int rows = std::min(2, h - row);
    const uchar* U = uPlane + (row / 2) * cStride;
    const uchar* V = vPlane + (row / 2) * cStride;
    for (int k = 0; k < rows; ++k) {
      const uchar* Y = yPlane + (row + k) * yStride;
      std::uint32_t* dst = base + (row + k) * outStride;
      int x = 0;
      for (; x + 1 < w; x += 2) {
        const int u = U[(x / 2) * Step], v = V[(x / 2) * Step];
        const int r = t.rv[v], g = t.gu[u] + t.gv[v], b = t.bu[u];
        dst[x] = t.pixel(t.y[Y[x]], r, g, b);
        dst[x + 1] = t.pixel(t.y[Y[x + 1]], r, g, b);
      }
      if (x < w) {
        const int u = U[(x / 2) * Step], v = V[(x / 2) * Step];
        dst[x] = t.pixel(t.y[Y[x]], t.rv[v], t.gu[u] + t.gv[v], t.bu[u]);
      }
    }
  }
}

// Converts a 4:2:0 picture into out's size, scaling on the way: luma filtered between its four
// nearest samples, chroma from the nearest sample. Cheaper than converting at the video's size
// and scaling after, since only the pixels shown are made.
template <int Step>
void convertScaled420(const uchar* yPlane, int yStride, const uchar* uPlane, const uchar* vPlane, int cStride, int srcW,
                      int srcH, const YuvTables& t, QImage& out) {
  const int w = out.width(), h = out.height();
  const qsizetype outStride = out.bytesPerLine() / 4;
  auto* const base = reinterpret_cast<std::uint32_t*>(out.bits());
  // Per output column: the two luma samples, the weight of the second, the chroma sample.
  struct Column {
    int x0, x1, f, c;
  };
  std::vector<Column> cols(w);
  for (int x = 0; x < w; ++x) {
    const int pos = std::max(0, static_cast<int>(((x + 0.5) * srcW / w - 0.5) * 256));
    Column& col = cols[x];
    col.x0 = std::min(pos >> 8, srcW - 1);
    col.x1 = std::min(col.x0 + 1, srcW - 1);
    col.f = pos & 255;
    col.c = std::min(static_cast<int>((x + 0.5) * srcW / w) / 2, (srcW - 1) / 2) * Step;
  }
  std::vector<int> blended(srcW);
  for (int y = 0; y < h; ++y) {
    const int pos = std::max(0, static_cast<int>(((y + 0.5) * srcH / h - 0.5) * 256));
    const int y0 = std::min(pos >> 8, srcH - 1), y1 = std::min(y0 + 1, srcH - 1), fy = pos & 255;
    const uchar* A = yPlane + y0 * yStride;
    const uchar* B = yPlane + y1 * yStride;
    // The vertical filter first, over the whole source row (a loop the compiler can widen).
    for (int i = 0; i < srcW; ++i) blended[i] = A[i] * (256 - fy) + B[i] * fy;
    const int cy = std::min(static_cast<int>((y + 0.5) * srcH / h) / 2, (srcH - 1) / 2);
    const uchar* U = uPlane + cy * cStride;
    const uchar* V = vPlane + cy * cStride;
    std::uint32_t* dst = base + y * outStride;
    for (int x = 0; x < w; ++x) {
      const Column& col = cols[x];
      const int luma = (blended[col.x0] * (256 - col.f) + blended[col.x1] * col.f + (1 << 15)) >> 16;
      const int u = U[col.c], v = V[col.c];
      dst[x] = t.pixel(t.y[luma], t.rv[v], t.gu[u] + t.gv[v], t.bu[u]);
    }
  }
}

}  // namespace

QImage videoFrameToImage(const QVideoFrame& source, QSize size) {
  if (!source.isValid()) return {};
  if (!size.isValid() || size.isEmpty()) size = source.size();
  const auto format = source.pixelFormat();
  if (format == QVideoFrameFormat::Format_YUV420P || format == QVideoFrameFormat::Format_NV12) {
    QVideoFrame frame(source);
    if (frame.map(QVideoFrame::ReadOnly)) {
      QImage out(size, QImage::Format_ARGB32_Premultiplied);
      const YuvTables& t = tablesFor(frame.surfaceFormat());
      const bool planar = format == QVideoFrameFormat::Format_YUV420P && frame.planeCount() == 3;
      const bool nv12 = format == QVideoFrameFormat::Format_NV12 && frame.planeCount() == 2;
      const uchar* Y = frame.bits(0);
      const uchar* U = frame.bits(1);
      const uchar* V = planar ? frame.bits(2) : U + 1;
      const int ys = frame.bytesPerLine(0), cs = frame.bytesPerLine(1);
      const bool same = size == frame.size();
      if (out.isNull() || !(planar || nv12))
        out = QImage();
      else if (same && planar)
        convert420<1>(Y, ys, U, V, cs, t, out);
      else if (same)
        convert420<2>(Y, ys, U, V, cs, t, out);
      else if (planar)
        convertScaled420<1>(Y, ys, U, V, cs, frame.width(), frame.height(), t, out);
      else
        convertScaled420<2>(Y, ys, U, V, cs, frame.width(), frame.height(), t, out);
      frame.unmap();
      if (!out.isNull()) return out;
    }
  }
  QImage image = source.toImage();
  if (!image.isNull() && image.format() != QImage::Format_ARGB32_Premultiplied)
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
  if (!image.isNull() && image.size() != size)
    image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return image;
}

namespace {

class QtVideoStream : public VideoStream {
 public:
  ~QtVideoStream() override { close(); }

  void open() override {
    if (player_) return;
    player_ = std::make_unique<QMediaPlayer>();
    sink_ = std::make_unique<QVideoSink>();
    player_->setVideoOutput(sink_.get());
    if (!QMediaDevices::audioOutputs().isEmpty()) {
      audio_ = std::make_unique<QAudioOutput>();
      player_->setAudioOutput(audio_.get());
    }
    // Frames may be told from a decoding thread; the sink's context puts them on the loop.
    QObject::connect(sink_.get(), &QVideoSink::videoFrameChanged, sink_.get(),
                     [this](const QVideoFrame& frame) { onFrame(frame); });
    QObject::connect(player_.get(), &QMediaPlayer::mediaStatusChanged, player_.get(),
                     [this](QMediaPlayer::MediaStatus s) { onStatus(s); });
    QObject::connect(player_.get(), &QMediaPlayer::errorOccurred, player_.get(),
                     [this](QMediaPlayer::Error, const QString& text) { fail(text); });
  }

  void play(const QString& file) override {
    if (!player_) return;
    failed_ = false;
    const QFileInfo info(file);
    if (!info.isFile() || !info.isReadable()) {
      fail(QStringLiteral("No such video file: ") + file);
      return;
    }
    player_->setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
    player_->play();
  }

  void seekToStart() override {
    if (!player_) return;
    // At its end a backend ignores a seek and play made in the same turn, and one backend still
    // ends a replay started by a seek at once now and then: the file is opened anew instead.
    QTimer::singleShot(0, player_.get(), [this] {
      const QUrl source = player_->source();
      player_->setSource(QUrl());
      player_->setSource(source);
      player_->play();
    });
  }

  void close() override {
    if (!player_) return;
    QObject::disconnect(sink_.get(), nullptr, nullptr, nullptr);
    QObject::disconnect(player_.get(), nullptr, nullptr, nullptr);
    player_->stop();
    player_->setVideoOutput(nullptr);
    player_.reset();
    audio_.reset();
    sink_.reset();
  }

  bool isOpen() const override { return player_ != nullptr; }
  QSize videoSize() const override { return size_; }

  QImage currentFrame(QSize size) override {
    if (!size.isValid() || size.isEmpty()) size = size_;
    if (converted_ != frames_ || picture_.size() != size) {
      converted_ = frames_;
      picture_ = videoFrameToImage(latest_, size);
    }
    return picture_;
  }

  std::uint64_t frameNumber() const override { return frames_; }

 private:
  void onFrame(const QVideoFrame& frame) {
    if (!frame.isValid()) return;
    latest_ = frame;
    ++frames_;
    const QSize size = frame.size();
    auto hold = shared_from_this();
    if (size != size_) {
      size_ = size;
      dispatchEventWith(RENDER_STATE);
    }
    dispatchEventWith(FRAME);
  }

  void onStatus(QMediaPlayer::MediaStatus status) {
    auto hold = shared_from_this();
    if (status == QMediaPlayer::EndOfMedia) {
      if (!failed_) dispatchEventWith(PLAYBACK_END);
    } else if (status == QMediaPlayer::InvalidMedia) {
      fail(QStringLiteral("The video cannot be played"));
    }
  }

  void fail(const QString& text) {
    if (failed_) return;  // the backend may tell one fault twice (status and error)
    failed_ = true;
    // Some backends tell a bad file inside setSource(): the notice waits for the next turn.
    QTimer::singleShot(0, player_.get(), [this, text] {
      auto hold = shared_from_this();
      VideoErrorEvent e(PLAYBACK_ERROR, text);
      dispatchEvent(e);
    });
  }

  // Declared so that the player goes first: it stops sending before its outputs go.
  std::unique_ptr<QVideoSink> sink_;
  std::unique_ptr<QAudioOutput> audio_;
  std::unique_ptr<QMediaPlayer> player_;
  QVideoFrame latest_;
  QImage picture_;
  QSize size_{0, 0};
  std::uint64_t frames_ = 0, converted_ = 0;
  bool failed_ = false;
};

}  // namespace

std::shared_ptr<VideoStream> QtVideoStreamKit::create() { return std::make_shared<QtVideoStream>(); }

}  // namespace device
