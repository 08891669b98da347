#include "device/VideoStream.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif
#include <algorithm>
#include <cstdint>
#include <vector>

#include "device/VideoProbe.h"

namespace device {

namespace {

// YUV to RGB in fixed point (8 fractional bits): R = Y' + krv V', G = Y' - kgu U' - kgv V',
// B = Y' + kbu U', with Y' = (Y - yOffset) ky and U', V' centred on 128.
struct YuvCoefficients {
  int ky, krv, kgu, kgv, kbu, yOffset;
};

const YuvCoefficients& coefficientsFor(const QVideoFrameFormat& format) {
  static constexpr YuvCoefficients bt601{298, 409, 100, 208, 516, 16}, bt601Full{256, 359, 88, 183, 454, 0};
  static constexpr YuvCoefficients bt709{298, 459, 55, 136, 541, 16}, bt709Full{256, 403, 48, 120, 475, 0};
  const bool full = format.colorRange() == QVideoFrameFormat::ColorRange_Full;
  QVideoFrameFormat::ColorSpace space = format.colorSpace();
  if (space == QVideoFrameFormat::ColorSpace_Undefined)
    space = format.frameHeight() > 576 ? QVideoFrameFormat::ColorSpace_BT709 : QVideoFrameFormat::ColorSpace_BT601;
  if (space == QVideoFrameFormat::ColorSpace_BT709) return full ? bt709Full : bt709;
  return full ? bt601Full : bt601;
}

// One output row from a luma row and the chroma of each output pixel. Straight arithmetic on
// contiguous rows, with no branch and no table, so that the compiler widens it to vector code.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void emitRow(const uchar* __restrict luma, const uchar* __restrict u, const uchar* __restrict v, int w,
             const YuvCoefficients& k, std::uint32_t* __restrict dst) {
  const int ky = k.ky, krv = k.krv, kgu = k.kgu, kgv = k.kgv, kbu = k.kbu, yOffset = k.yOffset;
  for (int x = 0; x < w; ++x) {
    const int yTerm = (luma[x] - yOffset) * ky + 128;
    const int cu = u[x] - 128, cv = v[x] - 128;
    const int r = std::clamp((yTerm + krv * cv) >> 8, 0, 255);
    const int g = std::clamp((yTerm - kgu * cu - kgv * cv) >> 8, 0, 255);
    const int b = std::clamp((yTerm + kbu * cu) >> 8, 0, 255);
    dst[x] = 0xFF000000u | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
  }
}

// One scaled output row from the vertically filtered luma row (blended, one sample more at its
// end) and one chroma row: each output pixel takes luma between blended[x0] and the next sample
// by weight fx, and the chroma samples U[cx] and V[cx]; from column from to the row's end.
void emitScaledRowPlain(const std::uint16_t* __restrict blended, const int* __restrict x0, const int* __restrict fx,
                        const uchar* __restrict U, const uchar* __restrict V, const int* __restrict cx, int from,
                        int w, const YuvCoefficients& k, std::uint32_t* __restrict dst) {
  for (int x = from; x < w; ++x) {
    const std::uint16_t* p = blended + x0[x];
    const int luma = (p[0] * (256 - fx[x]) + p[1] * fx[x] + (1 << 15)) >> 16;
    const int yTerm = (luma - k.yOffset) * k.ky + 128;
    const int cu = U[cx[x]] - 128, cv = V[cx[x]] - 128;
    const int r = std::clamp((yTerm + k.krv * cv) >> 8, 0, 255);
    const int g = std::clamp((yTerm - k.kgu * cu - k.kgv * cv) >> 8, 0, 255);
    const int b = std::clamp((yTerm + k.kbu * cu) >> 8, 0, 255);
    dst[x] = 0xFF000000u | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
  }
}

#if defined(__x86_64__) && defined(__GNUC__)
// A colour sum (8 fractional bits) to 0..255.
__attribute__((target("avx2"), always_inline)) inline __m256i channel(__m256i v) {
  return _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(v, 8), _mm256_setzero_si256()), _mm256_set1_epi32(255));
}

// The same eight pixels at a time with AVX2's gathers, the same integer steps, so the same
// result, up to the last whole eight (the returned column). The chroma row is one copy, U at
// cx and V at cx + vOffset (1 when interleaved), read four bytes at a time: it is padded for
// the bytes read past its last sample.
__attribute__((target("avx2"))) int emitScaledRowAvx2(const std::uint16_t* blended, const int* x0, const int* fx,
                                                      const uchar* chroma, int vOffset, const int* cx, int w,
                                                      const YuvCoefficients& k, std::uint32_t* dst) {
  const __m256i ky = _mm256_set1_epi32(k.ky), krv = _mm256_set1_epi32(k.krv), kgu = _mm256_set1_epi32(k.kgu),
                kgv = _mm256_set1_epi32(k.kgv), kbu = _mm256_set1_epi32(k.kbu);
  const __m256i yBias = _mm256_set1_epi32(128 - k.yOffset * k.ky), c128 = _mm256_set1_epi32(128);
  const __m256i c256 = _mm256_set1_epi32(256), round = _mm256_set1_epi32(1 << 15);
  const __m256i low16 = _mm256_set1_epi32(0xFFFF), low8 = _mm256_set1_epi32(0xFF);
  const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  int x = 0;
  for (; x + 8 <= w; x += 8) {
    const __m256i idx = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(x0 + x));
    const __m256i f = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(fx + x));
    // blended[x0] in the low half, blended[x0 + 1] in the high half.
    const __m256i pair = _mm256_i32gather_epi32(reinterpret_cast<const int*>(blended), idx, 2);
    const __m256i a = _mm256_and_si256(pair, low16), b = _mm256_srli_epi32(pair, 16);
    const __m256i sum = _mm256_add_epi32(_mm256_mullo_epi32(a, _mm256_sub_epi32(c256, f)), _mm256_mullo_epi32(b, f));
    const __m256i luma = _mm256_srli_epi32(_mm256_add_epi32(sum, round), 16);
    const __m256i ci = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cx + x));
    const __m256i gu = _mm256_i32gather_epi32(reinterpret_cast<const int*>(chroma), ci, 1);
    const __m256i gv = vOffset == 1 ? _mm256_srli_epi32(gu, 8)
                                    : _mm256_i32gather_epi32(reinterpret_cast<const int*>(chroma + vOffset), ci, 1);
    const __m256i cu = _mm256_sub_epi32(_mm256_and_si256(gu, low8), c128);
    const __m256i cv = _mm256_sub_epi32(_mm256_and_si256(gv, low8), c128);
    const __m256i yTerm = _mm256_add_epi32(_mm256_mullo_epi32(luma, ky), yBias);
    const __m256i r = channel(_mm256_add_epi32(yTerm, _mm256_mullo_epi32(krv, cv)));
    const __m256i g = channel(
        _mm256_sub_epi32(_mm256_sub_epi32(yTerm, _mm256_mullo_epi32(kgu, cu)), _mm256_mullo_epi32(kgv, cv)));
    const __m256i bl = channel(_mm256_add_epi32(yTerm, _mm256_mullo_epi32(kbu, cu)));
    const __m256i px = _mm256_or_si256(_mm256_or_si256(alpha, _mm256_slli_epi32(r, 16)),
                                       _mm256_or_si256(_mm256_slli_epi32(g, 8), bl));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x), px);
  }
  return x;
}

bool hasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

// Row buffers of the converters, kept between pictures of one thread.
struct RowBuffers {
  std::vector<uchar> luma, u, v, chroma;
  std::vector<std::uint16_t> blended;
  std::vector<int> x0, f, c;
};

RowBuffers& rowBuffers() {
  static thread_local RowBuffers buffers;
  return buffers;
}

// Converts a 4:2:0 picture at its own size: U and V apart (Step 1) or interleaved (Step 2, V
// right after U). Two rows and two columns share each chroma sample.
template <int Step>
void convert420(const uchar* yPlane, int yStride, const uchar* uPlane, const uchar* vPlane, int cStride, int cRows,
                const YuvCoefficients& k, QImage& out) {
  const int w = out.width(), h = out.height();
  const qsizetype outStride = out.bytesPerLine();
  uchar* const base = out.bits();
  RowBuffers& b = rowBuffers();
  // Whole pairs of pixels, one chroma sample each; an odd last column is its own pair.
  const int pairs = (w + 1) / 2;
  b.u.resize(2 * pairs);
  b.v.resize(2 * pairs);
  for (int row = 0; row < h; ++row) {
    if (row % 2 == 0) {
      // The chroma of this row pair, each sample written twice (as a 16-bit word of two copies).
      // An odd last row has a chroma row of its own only where the buffer holds one.
      const int crow = std::min(row / 2, cRows - 1);
      const uchar* __restrict U = uPlane + crow * cStride;
      const uchar* __restrict V = vPlane + crow * cStride;
      std::uint16_t* __restrict u2 = reinterpret_cast<std::uint16_t*>(b.u.data());
      std::uint16_t* __restrict v2 = reinterpret_cast<std::uint16_t*>(b.v.data());
      for (int i = 0; i < pairs; ++i) {
        u2[i] = std::uint16_t(U[i * Step] * 0x0101);
        v2[i] = std::uint16_t(V[i * Step] * 0x0101);
      }
    }
    emitRow(yPlane + row * yStride, b.u.data(), b.v.data(), w, k,
            reinterpret_cast<std::uint32_t*>(base + row * outStride));
  }
}

// Converts a 4:2:0 picture into out's size, scaling on the way: luma filtered between its four
// nearest samples, chroma from the nearest sample. Cheaper than converting at the video's size
// and scaling after, since only the pixels shown are made.
template <int Step>
void convertScaled420(const uchar* yPlane, int yStride, const uchar* uPlane, const uchar* vPlane, int cStride,
                      int cRows, int srcW, int srcH, const YuvCoefficients& k, QImage& out) {
  const int w = out.width(), h = out.height();
  const qsizetype outStride = out.bytesPerLine();
  uchar* const base = out.bits();
  RowBuffers& b = rowBuffers();
  // Per output column: the first of the two luma samples, the weight of the second, the chroma
  // sample. The second is the next one; past the last column it is the last once more, kept
  // at the end of the filtered row.
  b.x0.resize(w);
  b.f.resize(w);
  b.c.resize(w);
  for (int x = 0; x < w; ++x) {
    const int pos = std::max(0, static_cast<int>(((x + 0.5) * srcW / w - 0.5) * 256));
    b.x0[x] = std::min(pos >> 8, srcW - 1);
    b.f[x] = pos & 255;
    b.c[x] = std::min(static_cast<int>((x + 0.5) * srcW / w) / 2, (srcW - 1) / 2) * Step;
  }
  b.blended.resize(srcW + 1);
  // The bytes of one chroma row in use: U only (planar) or U and V interleaved.
  const int chromaBytes = ((srcW + 1) / 2 - 1) * Step + Step;
  b.chroma.resize(2 * (chromaBytes + 4));
  const int* __restrict x0 = b.x0.data();
  const int* __restrict fx = b.f.data();
  const int* __restrict cx = b.c.data();
  std::uint16_t* __restrict blended = b.blended.data();
  uchar* const chroma = b.chroma.data();
  int chromaRow = -1;
#if defined(__x86_64__) && defined(__GNUC__)
  const bool avx2 = hasAvx2();
#endif
  for (int y = 0; y < h; ++y) {
    const int pos = std::max(0, static_cast<int>(((y + 0.5) * srcH / h - 0.5) * 256));
    const int y0 = std::min(pos >> 8, srcH - 1), y1 = std::min(y0 + 1, srcH - 1), fy = pos & 255;
    const uchar* __restrict A = yPlane + y0 * yStride;
    const uchar* __restrict B = yPlane + y1 * yStride;
    // The vertical filter first, over the whole source row (at most 255 * 256: 16 bits).
    for (int i = 0; i < srcW; ++i) blended[i] = std::uint16_t(A[i] * (256 - fy) + B[i] * fy);
    blended[srcW] = blended[srcW - 1];
    const int cy = std::min({static_cast<int>((y + 0.5) * srcH / h) / 2, (srcH - 1) / 2, cRows - 1});
    const uchar* U = uPlane + cy * cStride;
    const uchar* V = vPlane + cy * cStride;
    auto* const dst = reinterpret_cast<std::uint32_t*>(base + y * outStride);
    int done = 0;
#if defined(__x86_64__) && defined(__GNUC__)
    if (avx2) {
      if (cy != chromaRow) {
        // The chroma row, U then V (or interleaved as they come), into a padded copy.
        chromaRow = cy;
        std::copy(U, U + chromaBytes, chroma);
        if (Step == 1) std::copy(V, V + chromaBytes, chroma + chromaBytes + 4);
      }
      done = emitScaledRowAvx2(blended, x0, fx, chroma, Step == 1 ? chromaBytes + 4 : 1, cx, w, k, dst);
      U = chroma;
      V = chroma + (Step == 1 ? chromaBytes + 4 : 1);
    }
#endif
    emitScaledRowPlain(blended, x0, fx, U, V, cx, done, w, k, dst);
  }
}

// As videoFrameToImage; the picture is made in reuse's buffer when that is of the size asked and
// held nowhere else, so that playback does not take and fault in a new buffer at every picture.
QImage convertFrame(const QVideoFrame& source, QSize size, QImage& reuse) {
  if (!source.isValid()) return {};
  if (!size.isValid() || size.isEmpty()) size = source.size();
  const auto format = source.pixelFormat();
  if (format == QVideoFrameFormat::Format_YUV420P || format == QVideoFrameFormat::Format_NV12) {
    QVideoFrame frame(source);
    if (frame.map(QVideoFrame::ReadOnly)) {
      const bool reusable = reuse.size() == size && reuse.format() == QImage::Format_ARGB32_Premultiplied &&
                            reuse.isDetached();
      QImage out = reusable ? std::move(reuse) : QImage(size, QImage::Format_ARGB32_Premultiplied);
      const YuvCoefficients& k = coefficientsFor(frame.surfaceFormat());
      const bool planar = format == QVideoFrameFormat::Format_YUV420P && frame.planeCount() == 3;
      const bool nv12 = format == QVideoFrameFormat::Format_NV12 && frame.planeCount() == 2;
      const uchar* Y = frame.bits(0);
      const uchar* U = frame.bits(1);
      const uchar* V = planar ? frame.bits(2) : U + 1;
      const int ys = frame.bytesPerLine(0), cs = frame.bytesPerLine(1);
      // The planes as the buffer holds them: some sources give an odd-height picture one chroma
      // row less than it needs. Anything that does not hold the picture is not read.
      const int fw = frame.width(), fh = frame.height();
      const int chromaWidth = ((fw + 1) / 2) * (nv12 ? 2 : 1);
      int cRows = cs > 0 ? int(frame.mappedBytes(1) / cs) : 0;
      if (planar && frame.bytesPerLine(2) == cs) cRows = std::min(cRows, int(frame.mappedBytes(2) / cs));
      const bool fits = ys >= fw && cs >= chromaWidth && ys > 0 && frame.mappedBytes(0) / ys >= fh && cRows >= 1 &&
                        (!planar || frame.bytesPerLine(2) == cs);
      const bool same = size == frame.size();
      if (out.isNull() || !(planar || nv12) || !fits)
        out = QImage();
      else if (same && planar)
        convert420<1>(Y, ys, U, V, cs, cRows, k, out);
      else if (same)
        convert420<2>(Y, ys, U, V, cs, cRows, k, out);
      else if (planar)
        convertScaled420<1>(Y, ys, U, V, cs, cRows, fw, fh, k, out);
      else
        convertScaled420<2>(Y, ys, U, V, cs, cRows, fw, fh, k, out);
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

}  // namespace

QImage videoFrameToImage(const QVideoFrame& source, QSize size) {
  QImage none;
  return convertFrame(source, size, none);
}

namespace {

// Qt Multimedia's player into a video sink, with an audio output when the host has one.
class QtPlayer : public VideoPlayer {
 public:
  QtPlayer() {
    player_ = std::make_unique<QMediaPlayer>();
    sink_ = std::make_unique<QVideoSink>();
    player_->setVideoOutput(sink_.get());
    if (!QMediaDevices::audioOutputs().isEmpty()) {
      audio_ = std::make_unique<QAudioOutput>();
      player_->setAudioOutput(audio_.get());
    }
    // Frames may be told from a decoding thread; the sink's context puts them on the loop.
    QObject::connect(sink_.get(), &QVideoSink::videoFrameChanged, sink_.get(), [this](const QVideoFrame& frame) {
      if (listener_) listener_->onPlayerFrame(frame);
    });
    QObject::connect(player_.get(), &QMediaPlayer::mediaStatusChanged, player_.get(),
                     [this](QMediaPlayer::MediaStatus s) {
                       if (!listener_) return;
                       listener_->onPlayerStatus(s == QMediaPlayer::EndOfMedia     ? Status::EndOfMedia
                                                 : s == QMediaPlayer::InvalidMedia ? Status::InvalidMedia
                                                                                   : Status::Other);
                     });
    QObject::connect(player_.get(), &QMediaPlayer::errorOccurred, player_.get(),
                     [this](QMediaPlayer::Error, const QString& text) {
                       if (listener_) listener_->onPlayerError(text);
                     });
  }

  void setListener(Listener* listener) override { listener_ = listener; }
  void setSource(const QUrl& file) override { player_->setSource(file); }
  QUrl source() const override { return player_->source(); }
  void play() override { player_->play(); }
  void pause() override { player_->pause(); }
  void stop() override { player_->stop(); }
  bool failed() const override { return player_->error() != QMediaPlayer::NoError; }
  void moveToThread(QThread* thread) override {
    player_->moveToThread(thread);
    sink_->moveToThread(thread);
    if (audio_) audio_->moveToThread(thread);
  }

 private:
  Listener* listener_ = nullptr;
  // Declared so that the player goes first: it stops sending before its outputs go.
  std::unique_ptr<QVideoSink> sink_;
  std::unique_ptr<QAudioOutput> audio_;
  std::unique_ptr<QMediaPlayer> player_;
};

// Holds a let-go, paused player for a few loop turns and then drops it: on the loop, or on a
// thread of its own for a player that holds pictures beyond the bounds (freeing them and waiting
// for its decoding threads takes it a quarter of a second and more). Owned by the application
// object, so that one still held at exit goes with it.
class PlayerTeardown : public QObject {
 public:
  static constexpr int DELAY_MS = 50;
  enum class Where { OnLoop, OffLoop };

  PlayerTeardown(std::unique_ptr<VideoPlayer> player, Where where)
      : QObject(QCoreApplication::instance()), player_(std::move(player)) {
    setObjectName(QStringLiteral("videoTeardown"));
    QTimer::singleShot(DELAY_MS, this, [this, where] {
      if (where == Where::OnLoop)
        delete this;
      else
        dropOffLoop();
    });
  }

  ~PlayerTeardown() override {
    if (!thread_) return;
    thread_->wait();  // at exit only: the drop is under way
    delete thread_;
  }

 private:
  void dropOffLoop() {
    thread_ = new QThread;
    auto* runner = new QObject;
    runner->moveToThread(thread_);
    VideoPlayer* player = player_.release();
    player->moveToThread(thread_);
    connect(thread_, &QThread::finished, this, [this] { delete this; });
    thread_->start();
    QMetaObject::invokeMethod(runner, [runner, player] {
      delete player;
      delete runner;
      QThread::currentThread()->quit();
    });
  }

  std::unique_ptr<VideoPlayer> player_;
  QThread* thread_ = nullptr;
};

class QtVideoStream : public VideoStream, private VideoPlayer::Listener {
 public:
  explicit QtVideoStream(QtVideoStreamKit::PlayerFactory players) : players_(std::move(players)) {}
  ~QtVideoStream() override { close(); }

  void open() override {
    if (open_) return;
    open_ = true;
    context_ = std::make_unique<QObject>();
    newPlayer();
  }

  void play(const QString& file) override {
    if (!open_) return;
    if (!player_) newPlayer();  // the last one was let go of for a picture beyond the bounds
    failed_ = false;
    const QFileInfo info(file);
    if (!info.isFile() || !info.isReadable()) {
      fail(QStringLiteral("No such video file: ") + file);
      return;
    }
    // The decoder takes memory by the picture size before it shows anything: a file is refused
    // before the player sees it unless its container and parameter sets say its pictures are
    // within bounds. That reading walks every sample of a long file, so it runs on a worker and
    // its verdict comes back on the loop. The verdict is dropped once the stream has been closed
    // or asked for another file: its request, a child of the context, is gone by then.
    const QString path = info.absoluteFilePath();
    const QString name = QStringLiteral("videoProbe");
    for (QObject* earlier : context_->findChildren<QObject*>(name, Qt::FindDirectChildrenOnly)) delete earlier;
    auto* request = new QObject(context_.get());
    request->setObjectName(name);
    auto verdict = [this, pending = QPointer<QObject>(request), path](const VideoProbe& probe) {
      if (!pending) return;
      delete pending.data();
      if (!probe.playable()) {
        fail(QStringLiteral("The video is not played: ") + probe.refusal());
        return;
      }
      if (!player_) newPlayer();  // let go of meanwhile, for a picture of the file before
      player_->setSource(QUrl::fromLocalFile(path));
      player_->play();
    };
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
      verdict(probeVideoFile(path));
      return;
    }
    QThreadPool::globalInstance()->start([verdict, path, app] {
      const VideoProbe probe = probeVideoFile(path);
      QMetaObject::invokeMethod(app, [verdict, probe] { verdict(probe); }, Qt::QueuedConnection);
    });
  }

  void seekToStart() override {
    if (!player_) return;
    // At its end a backend ignores a seek and play made in the same turn, and one backend still
    // ends a replay started by a seek at once now and then: the file is opened anew instead.
    QTimer::singleShot(0, context_.get(), [this] {
      if (!player_) return;
      const QUrl source = player_->source();
      player_->setSource(QUrl());
      player_->setSource(source);
      player_->play();
    });
  }

  void close() override {
    if (!open_) return;
    open_ = false;
    context_.reset();  // drops the notices and replays still queued
    if (player_) {
      // Neither stop() nor dropping a playing player may run on the loop: a backend that has
      // found the file invalid waits a second in stop(), and a pipeline torn down while its video
      // sink waits for the loop to take a picture waits a third of a second. A failed player is
      // dropped without stop(); a playing one is paused and dropped a little later, once the
      // loop has taken the pictures in flight.
      const bool now = failed_ || player_->failed() || !QCoreApplication::instance();
      letGo(now);
    }
  }

  bool isOpen() const override { return open_; }
  QSize videoSize() const override { return size_; }

  QImage currentFrame(QSize size) override {
    if (!size.isValid() || size.isEmpty()) size = size_;
    if (converted_ != frames_ || picture_.size() != size) {
      converted_ = frames_;
      // Two buffers in turn: the one shown last may still be held by whoever drew it.
      QImage next = convertFrame(latest_, size, spare_);
      spare_ = std::move(picture_);
      picture_ = std::move(next);
    }
    return picture_;
  }

  std::uint64_t frameNumber() const override { return frames_; }

 private:
  void newPlayer() {
    player_ = players_ ? players_() : std::make_unique<QtPlayer>();
    player_->setListener(this);
  }

  // Lets go of the player: dropped now, or paused and dropped over the next loop turns.
  void letGo(bool now, PlayerTeardown::Where where = PlayerTeardown::Where::OnLoop) {
    player_->setListener(nullptr);
    if (now) {
      player_.reset();
    } else {
      player_->pause();
      new PlayerTeardown(std::move(player_), where);
    }
  }

  void onPlayerFrame(const QVideoFrame& frame) override {
    if (!frame.isValid()) return;
    const QSize size = frame.size();
    if (!size.isEmpty() && !VideoProbe::withinBounds(size)) {
      // The decoder sized its picture by the stream itself, beyond what the container said or
      // after a change midway: it decodes no more, and the picture is never kept.
      letGo(false, PlayerTeardown::Where::OffLoop);
      fail(QStringLiteral("The video is stopped: its decoded ") + VideoProbe::beyondBoundsText(size));
      return;
    }
    latest_ = frame;
    ++frames_;
    auto hold = shared_from_this();
    if (size != size_) {
      size_ = size;
      dispatchEventWith(RENDER_STATE);
    }
    dispatchEventWith(FRAME);
  }

  void onPlayerStatus(VideoPlayer::Status status) override {
    auto hold = shared_from_this();
    if (status == VideoPlayer::Status::EndOfMedia) {
      if (!failed_) dispatchEventWith(PLAYBACK_END);
    } else if (status == VideoPlayer::Status::InvalidMedia) {
      fail(QStringLiteral("The video cannot be played"));
    }
  }

  void onPlayerError(const QString& text) override { fail(text); }

  void fail(const QString& text) {
    if (failed_) return;  // the backend may tell one fault twice (status and error)
    failed_ = true;
    // Some backends tell a bad file inside setSource(): the notice waits for the next turn.
    QTimer::singleShot(0, context_.get(), [this, text] {
      auto hold = shared_from_this();
      VideoErrorEvent e(PLAYBACK_ERROR, text);
      dispatchEvent(e);
    });
  }

  QtVideoStreamKit::PlayerFactory players_;
  std::unique_ptr<QObject> context_;
  std::unique_ptr<VideoPlayer> player_;
  QVideoFrame latest_;
  QImage picture_, spare_;
  QSize size_{0, 0};
  std::uint64_t frames_ = 0, converted_ = 0;
  bool open_ = false, failed_ = false;
};

}  // namespace

QtVideoStreamKit::QtVideoStreamKit(PlayerFactory players) : players_(std::move(players)) {}

std::shared_ptr<VideoStream> QtVideoStreamKit::create() { return std::make_shared<QtVideoStream>(players_); }

}  // namespace device
