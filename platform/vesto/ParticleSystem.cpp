#include "vesto/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/Random.h"
#include "vesto/RenderContext.h"
#include "vesto/Stage.h"

namespace vesto {

namespace {

constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;
// The emitter stays within this distance of the origin, so that particle boxes fit in ints.
constexpr double kMaxPlace = 1e6;
// Largest frame of particles drawn at once (a system scaled far down draws nothing).
constexpr double kMaxBufferPixels = 4096.0 * 4096.0;
// Particles up to this size are drawn from a picture of their own size (at most 1.2 MB for all).
constexpr int kMaxExactSize = 96;

// value + variance * a number in -1..1 from the app's random source.
double vary(double value, double variance) {
  if (variance == 0) return value;
  return value + variance * (core::Random::get().next() * 2 - 1);
}

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// x / 255 for x up to 255 * 255, rounded.
inline quint32 div255(quint32 x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

// The colour factors of one particle (0..256 each, alpha folded into the colours).
struct Tint {
  quint32 blue, green, red, alpha;
};

// One picture pixel t, tinted, mixed onto d: screen is o + d - o d, normal o + d (1 - o.alpha),
// each channel premultiplied.
template <bool kScreen>
inline quint32 mixPixel(quint32 t, quint32 d, const Tint& f) {
  const quint32 o[4] = {((t & 0xff) * f.blue) >> 8, (((t >> 8) & 0xff) * f.green) >> 8,
                        (((t >> 16) & 0xff) * f.red) >> 8, ((t >> 24) * f.alpha) >> 8};
  quint32 out = 0;
  for (int c = 0; c < 4; ++c) {
    const quint32 dc = (d >> (8 * c)) & 0xff;
    const quint32 v = kScreen ? o[c] + dc - div255(o[c] * dc) : o[c] + div255(dc * (255 - o[3]));
    out |= v << (8 * c);
  }
  return out;
}

#if defined(__SSE2__)
inline __m128i div255x8(__m128i x) {
  x = _mm_add_epi16(x, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// mixPixel on two pixels in 16-bit lanes (blue, green, red, alpha each).
template <bool kScreen>
inline __m128i mixPair(__m128i t, __m128i d, __m128i f) {
  const __m128i o = _mm_srli_epi16(_mm_mullo_epi16(t, f), 8);
  if (kScreen) return _mm_sub_epi16(_mm_add_epi16(o, d), div255x8(_mm_mullo_epi16(o, d)));
  __m128i a = _mm_shufflelo_epi16(o, _MM_SHUFFLE(3, 3, 3, 3));
  a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
  return _mm_add_epi16(o, div255x8(_mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), a))));
}
#endif

// Mixes n picture pixels (s at the columns cols) onto the row d; four at a time where the
// machine has the vector unit for it, with the same arithmetic as mixPixel.
// Without columns (cols null) the picture's pixels are taken in a row as they are.
template <bool kScreen>
void mixRow(const quint32* s, const int* cols, quint32* d, int n, const Tint& f) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i factors = _mm_set_epi16(short(f.alpha), short(f.red), short(f.green), short(f.blue), short(f.alpha),
                                        short(f.red), short(f.green), short(f.blue));
  const __m128i zero = _mm_setzero_si128();
  for (; i + 4 <= n; i += 4) {
    const __m128i t =
        cols ? _mm_set_epi32(int(s[cols[i + 3]]), int(s[cols[i + 2]]), int(s[cols[i + 1]]), int(s[cols[i]]))
             : _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    const __m128i lo = mixPair<kScreen>(_mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi8(dst, zero), factors);
    const __m128i hi = mixPair<kScreen>(_mm_unpackhi_epi8(t, zero), _mm_unpackhi_epi8(dst, zero), factors);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; i < n; ++i) d[i] = mixPixel<kScreen>(s[cols ? cols[i] : i], d[i], f);
}

}  // namespace

ParticleSystem::ParticleSystem(EmitterDescription description, TexturePtr texture)
    : description_(std::move(description)), texture_(std::move(texture)) {
  setBlendMode(description_.blend);
  setTouchable(false);
  QImage top = texture_ ? texture_->pixels().convertToFormat(kFormat) : QImage();
  if (top.isNull() || top.width() < 1 || top.height() < 1) {
    // Without a picture each particle is a square of its colour.
    top = QImage(1, 1, kFormat);
    top.fill(0xFFFFFFFFu);
  }
  levels_.push_back({top});
  while (levels_.back().image.width() > 2 && levels_.back().image.height() > 2) {
    const QImage& last = levels_.back().image;
    levels_.push_back(
        {last.scaled(last.width() / 2, last.height() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)});
  }
  // Every whole size the particles take, up to a bound, drawn once.
  const double largest = std::max(description_.startSize + description_.startSizeVariance,
                                  description_.endSize + description_.endSizeVariance);
  const int sizes = std::min(kMaxExactSize, static_cast<int>(std::ceil(largest)) + 1);
  exact_.resize(static_cast<size_t>(std::max(0, sizes + 1)));
  for (int w = 1; w <= sizes; ++w)
    exact_[static_cast<size_t>(w)] =
        top.scaled(w, w, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(kFormat);
  addEventListener(ENTER_FRAME, this, "step", [this](core::Event& e) {
    if (auto* frame = dynamic_cast<EnterFrameEvent*>(&e)) advanceTime(frame->passedTime);
  });
}

void ParticleSystem::start() {
  if (emitting_) return;
  emitting_ = true;
  emitDue_ = 0;
}

void ParticleSystem::stop() { emitting_ = false; }

void ParticleSystem::setEmitterPosition(double x, double y) {
  if (std::isfinite(x)) emitterX_ = std::clamp(x, -kMaxPlace, kMaxPlace);
  if (std::isfinite(y)) emitterY_ = std::clamp(y, -kMaxPlace, kMaxPlace);
}

void ParticleSystem::spawn() {
  const EmitterDescription& d = description_;
  const double life = vary(d.lifespan, d.lifespanVariance);
  if (!(life > 0)) return;
  const double angle = vary(d.angle, d.angleVariance) * M_PI / 180;
  const double speed = vary(d.speed, d.speedVariance);
  const double startSize = std::max(0.0, vary(d.startSize, d.startSizeVariance));
  const double endSize = std::max(0.0, vary(d.endSize, d.endSizeVariance));
  auto colour = [](const ParticleColour& c, const ParticleColour& v) {
    return ParticleColour{std::clamp(vary(c.red, v.red), 0.0, 1.0), std::clamp(vary(c.green, v.green), 0.0, 1.0),
                          std::clamp(vary(c.blue, v.blue), 0.0, 1.0), std::clamp(vary(c.alpha, v.alpha), 0.0, 1.0)};
  };
  const ParticleColour from = colour(d.startColour, d.startColourVariance);
  const ParticleColour to = colour(d.endColour, d.endColourVariance);
  Particle p;
  p.x = static_cast<float>(emitterX_);
  p.y = static_cast<float>(emitterY_);
  p.vx = static_cast<float>(std::cos(angle) * speed);
  p.vy = static_cast<float>(std::sin(angle) * speed);
  p.age = 0;
  p.life = static_cast<float>(life);
  p.size = static_cast<float>(startSize);
  p.sizeStep = static_cast<float>((endSize - startSize) / life);
  p.red = static_cast<float>(from.red);
  p.green = static_cast<float>(from.green);
  p.blue = static_cast<float>(from.blue);
  p.alpha = static_cast<float>(from.alpha);
  p.redStep = static_cast<float>((to.red - from.red) / life);
  p.greenStep = static_cast<float>((to.green - from.green) / life);
  p.blueStep = static_cast<float>((to.blue - from.blue) / life);
  p.alphaStep = static_cast<float>((to.alpha - from.alpha) / life);
  particles_.push_back(p);
}

void ParticleSystem::advanceTime(double passedSeconds) {
  if (!std::isfinite(passedSeconds) || passedSeconds <= 0) return;
  const bool had = !particles_.empty();
  const float dt = static_cast<float>(passedSeconds);
  const float gx = static_cast<float>(description_.gravityX), gy = static_cast<float>(description_.gravityY);
  for (Particle& p : particles_) {
    p.age += dt;
    p.vx += gx * dt;
    p.vy += gy * dt;
    p.x += p.vx * dt;
    p.y += p.vy * dt;
    p.size += p.sizeStep * dt;
    p.red += p.redStep * dt;
    p.green += p.greenStep * dt;
    p.blue += p.blueStep * dt;
    p.alpha += p.alphaStep * dt;
  }
  // Kept in birth order, so that overlapping particles keep their order while they live.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });

  const double rate = description_.emissionRate;
  const int most = description_.maxParticles;
  if (emitting_ && rate > 0) {
    const double interval = 1.0 / rate;
    emitDue_ += passedSeconds;
    // A long frame makes no more than one system's worth of particles.
    int budget = most;
    while (emitDue_ + 1e-9 >= interval) {
      if (numParticles() >= most || budget-- <= 0) {
        emitDue_ = 0;  // no burst to catch up once there is room again
        break;
      }
      spawn();
      emitDue_ -= interval;
    }
  }
  if (had || !particles_.empty()) {
    updateBounds();
    touchRevision();
  }
}

void ParticleSystem::updateBounds() {
  if (particles_.empty()) {
    bounds_ = QRect();
    return;
  }
  float left = particles_.front().x, right = left, top = particles_.front().y, bottom = top;
  for (const Particle& p : particles_) {
    const float half = std::max(0.0f, p.size) * 0.5f + 1;
    left = std::min(left, p.x - half);
    right = std::max(right, p.x + half);
    top = std::min(top, p.y - half);
    bottom = std::max(bottom, p.y + half);
  }
  const auto whole = [](float v) {
    return static_cast<int>(std::clamp(static_cast<double>(v), -2 * kMaxPlace, 2 * kMaxPlace));
  };
  const int x = whole(std::floor(left)), y = whole(std::floor(top));
  bounds_ = QRect(x, y, whole(std::ceil(right)) - x, whole(std::ceil(bottom)) - y);
}

void ParticleSystem::render(RenderContext& ctx) {
  if (particles_.empty() || bounds_.isEmpty() || levels_.empty()) return;
  QRect box = bounds_;
  if (!ctx.visibleArea.isNull()) {
    // Only the part that can show on the target gets pixels.
    bool invertible = false;
    const QTransform back = ctx.transform.inverted(&invertible);
    if (!invertible) return;
    box &= back.mapRect(ctx.visibleArea).toAlignedRect().adjusted(-1, -1, 1, 1);
  }
  if (box.isEmpty() || static_cast<double>(box.width()) * box.height() > kMaxBufferPixels) return;
  if (buffer_.width() < box.width() || buffer_.height() < box.height()) {
    buffer_ = QImage(std::max(buffer_.width(), box.width()), std::max(buffer_.height(), box.height()), kFormat);
    if (buffer_.isNull()) return;
  }
  uchar* bits = buffer_.bits();
  const qsizetype stride = buffer_.bytesPerLine();
  for (int y = 0; y < box.height(); ++y) std::memset(bits + y * stride, 0, static_cast<size_t>(box.width()) * 4);
  const BlendMode mode = ctx.blendMode == BlendMode::Screen ? BlendMode::Screen : BlendMode::Normal;
  for (const Particle& p : particles_) drawParticle(p, box, mode);
  const QImage frame(buffer_.constBits(), box.width(), box.height(), stride, kFormat);
  ctx.drawImage(frame, QPointF(box.topLeft()), true);
}

void ParticleSystem::drawParticle(const Particle& p, const QRect& box, BlendMode mode) {
  const float alpha = clamp01(p.alpha);
  if (!(p.size >= 0.5f) || alpha <= 0) return;
  const int w = std::max(1, static_cast<int>(std::lround(p.size)));
  const int left = static_cast<int>(std::lround(p.x - w * 0.5f)) - box.left();
  const int top = static_cast<int>(std::lround(p.y - w * 0.5f)) - box.top();
  const int x0 = std::max(0, left), x1 = std::min(box.width(), left + w);
  const int y0 = std::max(0, top), y1 = std::min(box.height(), top + w);
  if (x0 >= x1 || y0 >= y1) return;

  // The picture at the particle's size, or the smallest halving at least as large, sampled.
  const bool exact = static_cast<size_t>(w) < exact_.size() && !exact_[static_cast<size_t>(w)].isNull();
  const QImage* src = exact ? &exact_[static_cast<size_t>(w)] : &levels_.front().image;
  if (!exact) {
    for (const Level& l : levels_) {
      if (l.image.width() < w || l.image.height() < w) break;
      src = &l.image;
    }
  }
  const int sw = src->width(), sh = src->height();
  if (!exact) {
    columns_.resize(static_cast<size_t>(x1 - x0));
    for (int x = x0; x < x1; ++x)
      columns_[static_cast<size_t>(x - x0)] = std::min(sw - 1, ((x - left) * 2 + 1) * sw / (2 * w));
  }

  // The colour multiplies the picture's premultiplied pixels, in 1/256 steps.
  const Tint tint{static_cast<quint32>(std::lround(clamp01(p.blue) * alpha * 256)),
                  static_cast<quint32>(std::lround(clamp01(p.green) * alpha * 256)),
                  static_cast<quint32>(std::lround(clamp01(p.red) * alpha * 256)),
                  static_cast<quint32>(std::lround(alpha * 256))};
  uchar* bits = buffer_.bits();
  const qsizetype stride = buffer_.bytesPerLine();
  const int* cols = exact ? nullptr : columns_.data();
  for (int y = y0; y < y1; ++y) {
    const int v = exact ? y - top : std::min(sh - 1, ((y - top) * 2 + 1) * sh / (2 * w));
    const auto* s = reinterpret_cast<const quint32*>(src->constScanLine(v)) + (exact ? x0 - left : 0);
    auto* d = reinterpret_cast<quint32*>(bits + y * stride) + x0;
    if (mode == BlendMode::Screen)
      mixRow<true>(s, cols, d, x1 - x0, tint);
    else
      mixRow<false>(s, cols, d, x1 - x0, tint);
  }
}

DisplayObject* ParticleSystem::hitTest(QPointF) { return nullptr; }

void ParticleSystem::dispose() {
  emitting_ = false;
  particles_.clear();
  bounds_ = QRect();
  buffer_ = QImage();
  levels_.clear();
  exact_.clear();
  texture_.reset();
  DisplayObject::dispose();
}

}  // namespace vesto
