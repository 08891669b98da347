// Frames of phone-sized scenes drawn through the display tree, beside the same pictures drawn
// with the best plain QPainter code for each scene, in the same run.
//
// Scenes:
// - standard: 150 moved, 40 scaled and 10 turned pictures and 50 labels; every frame the whole
//   scene slides by three quarters of a pixel (a slow scroll). The comparison that counts is
//   BM_DirectPrerenderedFrame: plain code that draws each scaled or turned picture once for
//   every fraction of a pixel the scroll visits and then only blits, as a cache could; the
//   labels are pictures made once. BM_DirectFrame draws every scaled or turned picture with a
//   smoothed transform each frame. With spin:1 the turned pictures also turn every frame.
// - transformed: 200 pictures that each get a new scale, turn and place every frame, so no
//   picture can be kept; the direct side draws each with a smoothed transform.
// - moved: 1,000 small pictures that all move every frame, blitted on both sides.
//
// Before any timing the tree's frames are compared with the direct frames of the same scene
// (the pictures are not symmetric, so a flip or a wrong turn shows); a mismatch ends the run.
// At the end the ratios tree / direct are printed.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "vesto/Image.h"
#include "vesto/Renderer.h"
#include "vesto/Stage.h"
#include "vesto/TextField.h"
#include "vesto/Texture.h"

namespace {

constexpr int STAGE_W = 640;
constexpr int STAGE_H = 1136;
constexpr int MOVED = 150, SCALED = 40, ROTATED = 10, TEXTS = 50;
constexpr int PICTURE = 96;
constexpr int TRANSFORMED = 200;
constexpr int MANY = 1000, SMALL = 40;
constexpr unsigned BACKGROUND = 0x202830;

// A picture with no symmetry: a soft disc with a bright bar down its left side, a foot along
// the bottom and a dot at the top right, each in its own colour.
QImage makePicture(int i, int size) {
  QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const double s = size;
  QRadialGradient g(s * 0.45, s * 0.55, s / 2);
  g.setColorAt(0, QColor::fromHsv((i * 47) % 360, 200, 255, 255));
  g.setColorAt(0.7, QColor::fromHsv((i * 47 + 40) % 360, 220, 200, 200));
  g.setColorAt(1, QColor(0, 0, 0, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawEllipse(QRectF(2, 2, s - 4, s - 4));
  p.setBrush(QColor(255, 255, 255));
  p.drawRect(QRectF(s * 0.12, s * 0.1, s * 0.14, s * 0.8));
  p.setBrush(QColor(255, 200, 0));
  p.drawRect(QRectF(s * 0.12, s * 0.76, s * 0.7, s * 0.14));
  p.setBrush(QColor(0, 60, 255));
  p.drawEllipse(QPointF(s * 0.75, s * 0.22), s * 0.11, s * 0.11);
  return img;
}

// ---------------------------------------------------------------------------------------------
// The standard scene.

enum class Kind { Moved, Scaled, Rotated };

struct Picture {
  Kind kind;
  int texture;
  double x, y, scale, rotation;
};

struct Text {
  QString text;
  double x, y;
};

// What both sides draw: positions, scales and turns fixed so that every run draws the same.
struct Scene {
  std::vector<QImage> textures;
  std::vector<Picture> pictures;
  std::vector<Text> texts;
};

const Scene& scene() {
  static const Scene s = [] {
    Scene sc;
    for (int i = 0; i < 8; ++i) sc.textures.push_back(makePicture(i, PICTURE));
    const int total = MOVED + SCALED + ROTATED;
    for (int i = 0; i < total; ++i) {
      // Kinds interleaved in painting order, as a real scene mixes them.
      Kind kind = Kind::Moved;
      if (i % 5 == 1 && i / 5 < SCALED) kind = Kind::Scaled;
      if (i % 20 == 3 && i / 20 < ROTATED) kind = Kind::Rotated;
      Picture pic{kind, i % 8, std::fmod(i * 73.25, STAGE_W - PICTURE), std::fmod(i * 151.5, STAGE_H - PICTURE), 1, 0};
      if (kind == Kind::Scaled) pic.scale = 0.6 + 0.02 * (i % 30);
      if (kind == Kind::Rotated) pic.rotation = (5 + 3 * (i % 7)) * M_PI / 180;
      sc.pictures.push_back(pic);
    }
    for (int i = 0; i < TEXTS; ++i)
      sc.texts.push_back({QStringLiteral("Label %1").arg(i), 10.0 + (i % 4) * 150, 12.0 + (i / 4) * 88});
    return sc;
  }();
  return s;
}

// The scroll of frame n, the same for both sides.
double shiftOf(std::int64_t n) { return static_cast<double>(n % 16) * 0.75; }
// The extra turn of frame n when the turned pictures spin.
double spinOf(std::int64_t n, bool spin) { return spin ? 0.01 * static_cast<double>(n % 64) : 0; }

int countOf(Kind k) {
  int n = 0;
  for (const auto& p : scene().pictures) n += p.kind == k;
  return n;
}

// The transform of a scaled or turned picture in frame n (the turned ones about their centre).
QTransform transformOf(const Picture& pic, double shift, double extraTurn) {
  if (pic.kind == Kind::Scaled) return QTransform(pic.scale, 0, 0, pic.scale, pic.x + shift, pic.y);
  QTransform t;
  t.translate(pic.x + shift + PICTURE / 2.0, pic.y + PICTURE / 2.0);
  t.rotateRadians(pic.rotation + extraTurn);
  t.translate(-PICTURE / 2.0, -PICTURE / 2.0);
  return t;
}

// The tree: one image per picture (pivot at its centre for the turned ones), then the texts.
// The pictures lie in one layer, the texts on the stage.
std::shared_ptr<vesto::Stage> buildTree() {
  const Scene& sc = scene();
  auto stage = std::make_shared<vesto::Stage>(STAGE_W, STAGE_H, BACKGROUND);
  std::vector<vesto::TexturePtr> textures;
  for (const auto& img : sc.textures) textures.push_back(vesto::Texture::fromImage(img));
  auto layer = std::make_shared<vesto::Sprite>();
  stage->addChild(layer);
  for (const auto& p : sc.pictures) {
    auto img = std::make_shared<vesto::Image>(textures[p.texture]);
    img->setPosition(p.x, p.y);
    if (p.kind == Kind::Scaled) img->setScale(p.scale);
    if (p.kind == Kind::Rotated) {
      img->setPivotX(PICTURE / 2.0);
      img->setPivotY(PICTURE / 2.0);
      img->setPosition(p.x + PICTURE / 2.0, p.y + PICTURE / 2.0);
      img->setRotation(p.rotation);
    }
    layer->addChild(img);
  }
  for (const auto& t : sc.texts) {
    auto tf = std::make_shared<vesto::TextField>(140, 40, t.text, "sans", 20, 0xFFFFFF);
    tf->setAutoSize(vesto::AutoSize::BothDirections);
    tf->setHAlign(vesto::HAlign::Left);
    tf->setPosition(t.x, t.y);
    stage->addChild(tf);
  }
  return stage;
}

// The same texts as pictures made once, the way plain code draws a label it does not change.
std::vector<QImage> textPictures(const std::shared_ptr<vesto::Stage>& tree) {
  std::vector<QImage> out;
  for (int i = 1; i < tree->numChildren(); ++i)
    out.push_back(std::static_pointer_cast<vesto::TextField>(tree->getChildAt(i))->cachedImage());
  return out;
}

// Places the tree's pictures for frame n; with spin the turned ones also turn a little.
void moveTree(vesto::Stage& tree, std::int64_t n, bool spin) {
  const Scene& sc = scene();
  const double shift = shiftOf(n);
  auto layer = std::static_pointer_cast<vesto::Sprite>(tree.getChildAt(0));
  for (std::size_t i = 0; i < sc.pictures.size(); ++i) {
    const Picture& p = sc.pictures[i];
    const auto& img = layer->children()[i];
    if (p.kind == Kind::Rotated) {
      img->setPosition(p.x + shift + PICTURE / 2.0, p.y + PICTURE / 2.0);
      img->setRotation(p.rotation + spinOf(n, spin));
    } else {
      img->setPosition(p.x + shift, p.y);
    }
  }
}

// The best plain code without keeping pictures: state set only when it changes, smoothing only
// for scaled or turned pictures, plain blits for the rest, texts from pictures made once.
void drawDirect(QImage& target, const std::vector<QImage>& texts, std::int64_t n, bool spin) {
  const Scene& sc = scene();
  const double shift = shiftOf(n);
  target.fill(0xFF000000u | BACKGROUND);
  QPainter p(&target);
  bool smooth = false;
  for (const auto& pic : sc.pictures) {
    const QImage& img = sc.textures[pic.texture];
    if (pic.kind == Kind::Moved) {
      if (smooth) {
        p.resetTransform();
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        smooth = false;
      }
      p.drawImage(QPointF(pic.x + shift, pic.y), img);
      continue;
    }
    p.setTransform(transformOf(pic, shift, spinOf(n, spin)));
    if (!smooth) {
      p.setRenderHint(QPainter::SmoothPixmapTransform, true);
      smooth = true;
    }
    p.drawImage(QPointF(0, 0), img);
  }
  p.resetTransform();
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  for (std::size_t i = 0; i < texts.size(); ++i) p.drawImage(QPointF(sc.texts[i].x, sc.texts[i].y), texts[i]);
}

// The best plain code that keeps pictures: each scaled or turned picture drawn once for each
// fraction of a pixel the scroll places it at (the scroll moves by quarters), then only blits,
// so every picture lands at its exact place as in drawDirect.
class Prerendered {
 public:
  static constexpr int PHASES = 4;

  Prerendered() {
    const Scene& sc = scene();
    for (const auto& pic : sc.pictures) {
      Entry e;
      if (pic.kind == Kind::Moved) {
        e.moved = true;
        e.phase[0] = {sc.textures[pic.texture], QPoint()};
        e.origin = QPointF(pic.x, pic.y);
      } else {
        for (int k = 0; k < PHASES; ++k) e.phase[k] = bake(pic, k / double(PHASES));
      }
      entries_.push_back(std::move(e));
    }
  }

  void draw(QImage& target, const std::vector<QImage>& texts, std::int64_t n) const {
    const Scene& sc = scene();
    const double shift = shiftOf(n);
    const int whole = static_cast<int>(std::floor(shift));
    const int k = static_cast<int>(std::lround((shift - whole) * PHASES)) % PHASES;
    target.fill(0xFF000000u | BACKGROUND);
    QPainter p(&target);
    for (const auto& e : entries_) {
      if (e.moved) {
        p.drawImage(QPoint(static_cast<int>(std::floor(e.origin.x() + shift + 0.5)),
                           static_cast<int>(std::floor(e.origin.y() + 0.5))),
                    e.phase[0].image);
      } else {
        p.drawImage(e.phase[k].at + QPoint(whole, 0), e.phase[k].image);
      }
    }
    for (std::size_t i = 0; i < texts.size(); ++i) p.drawImage(QPointF(sc.texts[i].x, sc.texts[i].y), texts[i]);
  }

 private:
  struct Baked {
    QImage image;
    QPoint at;  // where it is blitted, before the whole pixels of the scroll
  };
  struct Entry {
    bool moved = false;
    QPointF origin;
    Baked phase[PHASES];
  };

  // The picture drawn for a scroll of `shift` (less than a pixel): its transform's whole pixels
  // go to the blit, its fraction into the picture.
  static Baked bake(const Picture& pic, double shift) {
    const QImage& img = scene().textures[pic.texture];
    const QTransform t = transformOf(pic, shift, 0);
    const QPoint whole(static_cast<int>(std::floor(t.dx())), static_cast<int>(std::floor(t.dy())));
    const QTransform inPicture = t * QTransform::fromTranslate(-whole.x(), -whole.y());
    const QRect area = inPicture.mapRect(QRectF(img.rect())).toAlignedRect();
    QImage baked(area.size(), QImage::Format_ARGB32_Premultiplied);
    baked.fill(0);
    QPainter p(&baked);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setTransform(inPicture * QTransform::fromTranslate(-area.left(), -area.top()));
    p.drawImage(QPointF(0, 0), img);
    p.end();
    return {baked, whole + area.topLeft()};
  }

  std::vector<Entry> entries_;
};

// ---------------------------------------------------------------------------------------------
// The transformed scene: every picture gets a new scale, turn and place every frame.

struct Pose {
  double x, y, scale, rotation;
};

Pose poseOf(int i, std::int64_t n) {
  const double f = static_cast<double>(n % 997);
  Pose p;
  p.x = std::fmod(i * 61.37 + f * 1.13, STAGE_W - PICTURE) + PICTURE / 2.0;
  p.y = std::fmod(i * 97.71 + f * 0.71, STAGE_H - PICTURE) + PICTURE / 2.0;
  p.scale = 0.55 + 0.4 * (0.5 + 0.5 * std::sin(i * 0.7 + f * 0.05));
  p.rotation = std::fmod(i * 0.37 + f * 0.021, 2 * M_PI) - M_PI;
  return p;
}

// The turn and scale about the picture's centre, then the place.
QTransform poseTransform(const Pose& p) {
  QTransform t;
  t.translate(p.x, p.y);
  t.rotateRadians(p.rotation);
  t.scale(p.scale, p.scale);
  t.translate(-PICTURE / 2.0, -PICTURE / 2.0);
  return t;
}

const std::vector<QImage>& transformedTextures() {
  static const std::vector<QImage> t = [] {
    std::vector<QImage> v;
    for (int i = 0; i < 8; ++i) v.push_back(makePicture(i + 3, PICTURE));
    return v;
  }();
  return t;
}

std::shared_ptr<vesto::Stage> buildTransformedTree() {
  auto stage = std::make_shared<vesto::Stage>(STAGE_W, STAGE_H, BACKGROUND);
  std::vector<vesto::TexturePtr> textures;
  for (const auto& img : transformedTextures()) textures.push_back(vesto::Texture::fromImage(img));
  for (int i = 0; i < TRANSFORMED; ++i) {
    auto img = std::make_shared<vesto::Image>(textures[i % textures.size()]);
    img->setPivotX(PICTURE / 2.0);
    img->setPivotY(PICTURE / 2.0);
    stage->addChild(img);
  }
  return stage;
}

void poseTree(vesto::Stage& tree, std::int64_t n) {
  for (int i = 0; i < TRANSFORMED; ++i) {
    const Pose p = poseOf(i, n);
    const auto& img = tree.children()[i];
    img->setPosition(p.x, p.y);
    img->setScale(p.scale);
    img->setRotation(p.rotation);
  }
}

// The best plain code: one smoothed transformed draw per picture, nothing else changed.
void drawTransformedDirect(QImage& target, std::int64_t n) {
  const auto& textures = transformedTextures();
  target.fill(0xFF000000u | BACKGROUND);
  QPainter p(&target);
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  for (int i = 0; i < TRANSFORMED; ++i) {
    p.setTransform(poseTransform(poseOf(i, n)));
    p.drawImage(QPointF(0, 0), textures[i % textures.size()]);
  }
}

// ---------------------------------------------------------------------------------------------
// The moved scene: many small pictures, all moving.

const std::vector<QImage>& smallTextures() {
  static const std::vector<QImage> t = [] {
    std::vector<QImage> v;
    for (int i = 0; i < 8; ++i) v.push_back(makePicture(i + 5, SMALL));
    return v;
  }();
  return t;
}

QPointF placeOf(int i, std::int64_t n) {
  const double f = static_cast<double>(n % 64);
  return {std::fmod(i * 37.3 + f * 0.6, STAGE_W - SMALL), std::fmod(i * 53.9 + f * 0.35, STAGE_H - SMALL)};
}

std::shared_ptr<vesto::Stage> buildMovedTree() {
  auto stage = std::make_shared<vesto::Stage>(STAGE_W, STAGE_H, BACKGROUND);
  std::vector<vesto::TexturePtr> textures;
  for (const auto& img : smallTextures()) textures.push_back(vesto::Texture::fromImage(img));
  auto layer = std::make_shared<vesto::Sprite>();
  stage->addChild(layer);
  for (int i = 0; i < MANY; ++i) layer->addChild(std::make_shared<vesto::Image>(textures[i % textures.size()]));
  return stage;
}

void placeTree(vesto::Stage& tree, std::int64_t n) {
  const auto& kids = std::static_pointer_cast<vesto::Sprite>(tree.getChildAt(0))->children();
  for (int i = 0; i < MANY; ++i) {
    const QPointF at = placeOf(i, n);
    kids[i]->setPosition(at.x(), at.y());
  }
}

// The best plain code: a blit per picture.
void drawMovedDirect(QImage& target, std::int64_t n) {
  const auto& textures = smallTextures();
  target.fill(0xFF000000u | BACKGROUND);
  QPainter p(&target);
  for (int i = 0; i < MANY; ++i) p.drawImage(placeOf(i, n), textures[i % textures.size()]);
}

// ---------------------------------------------------------------------------------------------
// The check before timing.

void renderTree(vesto::Stage& tree, QImage& target, int* draws = nullptr) {
  vesto::Renderer::render(tree, target, QSize(STAGE_W, STAGE_H), true, draws);
}

// Pixels of a and b whose colours differ by more than tolerance in a channel.
int differing(const QImage& a, const QImage& b, int tolerance) {
  if (a.size() != b.size()) return a.width() * a.height();
  int n = 0;
  for (int y = 0; y < a.height(); ++y) {
    const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x) {
      const QRgb u = pa[x], v = pb[x];
      n += std::abs(qRed(u) - qRed(v)) > tolerance || std::abs(qGreen(u) - qGreen(v)) > tolerance ||
           std::abs(qBlue(u) - qBlue(v)) > tolerance;
    }
  }
  return n;
}

// At most this many pixels of a frame may differ by more than 4 levels (rounding where a
// picture's sharp edge meets the sampling grid); a picture off by a pixel, flipped or turned
// the wrong way changes thousands.
constexpr int kTolerance = 4;
constexpr int kAllowedPixels = 16;

bool checkFrames(const char* what, const std::function<void(std::int64_t, QImage&)>& tree,
                 const std::function<void(std::int64_t, QImage&)>& direct, std::int64_t frames) {
  QImage t, d(STAGE_W, STAGE_H, QImage::Format_ARGB32_Premultiplied);
  int worst = 0;
  for (std::int64_t n = 1; n <= frames; ++n) {
    tree(n, t);
    direct(n, d);
    worst = std::max(worst, differing(t, d, kTolerance));
  }
  std::printf("frame check, %s: at most %d of %d pixels differ by more than %d levels\n", what, worst,
              STAGE_W * STAGE_H, kTolerance);
  if (worst > kAllowedPixels) {
    std::fprintf(stderr, "frame check failed: %s: the tree's frame is not the direct frame\n", what);
    return false;
  }
  return true;
}

bool checkAllScenes() {
  bool ok = true;
  {
    // Enough frames for the tree to draw from its kept pictures as well as directly.
    auto tree = buildTree();
    const auto texts = textPictures(tree);
    const Prerendered pre;
    for (const bool spin : {false, true}) {
      auto drawTree = [&](std::int64_t n, QImage& out) {
        moveTree(*tree, n, spin);
        renderTree(*tree, out);
      };
      ok &= checkFrames(spin ? "standard scene, spinning, tree vs direct" : "standard scene, tree vs direct", drawTree,
                        [&](std::int64_t n, QImage& out) { drawDirect(out, texts, n, spin); }, 24);
    }
    auto drawTree = [&](std::int64_t n, QImage& out) {
      moveTree(*tree, n, false);
      renderTree(*tree, out);
    };
    ok &= checkFrames("standard scene, tree vs prerendered", drawTree,
                      [&](std::int64_t n, QImage& out) { pre.draw(out, texts, n); }, 24);
  }
  {
    auto tree = buildTransformedTree();
    ok &= checkFrames(
        "transformed scene, tree vs direct",
        [&](std::int64_t n, QImage& out) {
          poseTree(*tree, n);
          renderTree(*tree, out);
        },
        [](std::int64_t n, QImage& out) { drawTransformedDirect(out, n); }, 6);
  }
  {
    auto tree = buildMovedTree();
    ok &= checkFrames(
        "moved scene, tree vs direct",
        [&](std::int64_t n, QImage& out) {
          placeTree(*tree, n);
          renderTree(*tree, out);
        },
        [](std::int64_t n, QImage& out) { drawMovedDirect(out, n); }, 6);
  }
  return ok;
}

// ---------------------------------------------------------------------------------------------
// The timings.

// state.range(0): 1 when the turned pictures turn every frame (they cannot be drawn from a
// picture then), 0 when they only move with the rest.
void BM_TreeFrame(benchmark::State& state) {
  const bool spin = state.range(0) != 0;
  auto tree = buildTree();
  QImage target;
  int draws = 0;
  std::int64_t n = 0;
  // Warm: the tree has met every fraction of the scroll twice.
  for (int i = 0; i < 16; ++i) {
    moveTree(*tree, ++n, spin);
    renderTree(*tree, target, &draws);
  }
  for (auto _ : state) {
    moveTree(*tree, ++n, spin);
    renderTree(*tree, target, &draws);
    benchmark::DoNotOptimize(target.constBits());
  }
  state.counters["draws"] = draws;
}

void BM_DirectFrame(benchmark::State& state) {
  const bool spin = state.range(0) != 0;
  auto tree = buildTree();
  const auto texts = textPictures(tree);
  QImage target(STAGE_W, STAGE_H, QImage::Format_ARGB32_Premultiplied);
  std::int64_t n = 0;
  for (auto _ : state) {
    drawDirect(target, texts, ++n, spin);
    benchmark::DoNotOptimize(target.constBits());
  }
  state.counters["draws"] = static_cast<double>(scene().pictures.size() + texts.size());
}

void BM_DirectPrerenderedFrame(benchmark::State& state) {
  auto tree = buildTree();
  const auto texts = textPictures(tree);
  const Prerendered pre;
  QImage target(STAGE_W, STAGE_H, QImage::Format_ARGB32_Premultiplied);
  std::int64_t n = 0;
  for (auto _ : state) {
    pre.draw(target, texts, ++n);
    benchmark::DoNotOptimize(target.constBits());
  }
  state.counters["draws"] = static_cast<double>(scene().pictures.size() + texts.size());
}

void BM_TreeTransformedFrame(benchmark::State& state) {
  auto tree = buildTransformedTree();
  QImage target;
  int draws = 0;
  std::int64_t n = 0;
  for (auto _ : state) {
    poseTree(*tree, ++n);
    renderTree(*tree, target, &draws);
    benchmark::DoNotOptimize(target.constBits());
  }
  state.counters["draws"] = draws;
}

void BM_DirectTransformedFrame(benchmark::State& state) {
  QImage target(STAGE_W, STAGE_H, QImage::Format_ARGB32_Premultiplied);
  std::int64_t n = 0;
  for (auto _ : state) {
    drawTransformedDirect(target, ++n);
    benchmark::DoNotOptimize(target.constBits());
  }
  state.counters["draws"] = TRANSFORMED;
}

void BM_TreeMovedFrame(benchmark::State& state) {
  auto tree = buildMovedTree();
  QImage target;
  int draws = 0;
  std::int64_t n = 0;
  for (auto _ : state) {
    placeTree(*tree, ++n);
    renderTree(*tree, target, &draws);
    benchmark::DoNotOptimize(target.constBits());
  }
  state.counters["draws"] = draws;
}

void BM_DirectMovedFrame(benchmark::State& state) {
  QImage target(STAGE_W, STAGE_H, QImage::Format_ARGB32_Premultiplied);
  std::int64_t n = 0;
  for (auto _ : state) {
    drawMovedDirect(target, ++n);
    benchmark::DoNotOptimize(target.constBits());
  }
  state.counters["draws"] = MANY;
}

BENCHMARK(BM_TreeFrame)->Arg(0)->Arg(1)->ArgName("spin")->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_DirectFrame)->Arg(0)->Arg(1)->ArgName("spin")->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_DirectPrerenderedFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_TreeTransformedFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_DirectTransformedFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_TreeMovedFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_DirectMovedFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Prints the runs as usual and keeps each benchmark's real times for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& r : runs) {
      if (r.error_occurred) continue;
      if (r.run_type == Run::RT_Iteration)
        times_[r.run_name.str()].push_back(r.GetAdjustedRealTime());
      else if (r.aggregate_name == "median")
        medians_[r.run_name.str()] = r.GetAdjustedRealTime();
    }
  }

  // The median real time of a benchmark (several with --benchmark_repetitions), or 0.
  double median(const std::string& name) const {
    for (const auto& [key, value] : medians_)
      if (key.rfind(name, 0) == 0) return value;
    for (const auto& [key, values] : times_) {
      if (key.rfind(name, 0) != 0) continue;
      auto v = values;
      std::sort(v.begin(), v.end());
      return v[v.size() / 2];
    }
    return 0;
  }

  void printRatio(const char* what, const std::string& tree, const std::string& direct, const char* target) const {
    const double a = median(tree), b = median(direct);
    if (a <= 0 || b <= 0) return;
    std::printf("%-58s %6.3f ms / %6.3f ms = %5.2fx%s\n", what, a, b, a / b, target);
  }

 private:
  std::map<std::string, std::vector<double>> times_;
  std::map<std::string, double> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  if (countOf(Kind::Moved) != MOVED || countOf(Kind::Scaled) != SCALED || countOf(Kind::Rotated) != ROTATED) {
    std::fprintf(stderr, "scene mix is off: %d moved, %d scaled, %d rotated\n", countOf(Kind::Moved),
                 countOf(Kind::Scaled), countOf(Kind::Rotated));
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  if (!checkAllScenes()) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nTree against the best plain QPainter code of the same scene (median real time):\n");
  reporter.printRatio("standard scene: tree / prerendered direct (the one that counts)", "BM_TreeFrame/spin:0",
                      "BM_DirectPrerenderedFrame", "   target <= 1.0x");
  reporter.printRatio("standard scene: tree / direct, no kept pictures", "BM_TreeFrame/spin:0", "BM_DirectFrame/spin:0",
                      "");
  reporter.printRatio("standard scene, spinning: tree / direct", "BM_TreeFrame/spin:1", "BM_DirectFrame/spin:1", "");
  reporter.printRatio("transformed scene: tree / direct", "BM_TreeTransformedFrame", "BM_DirectTransformedFrame",
                      "   target <= 1.1x");
  reporter.printRatio("1,000 moved pictures: tree / direct", "BM_TreeMovedFrame", "BM_DirectMovedFrame", "");
  benchmark::Shutdown();
  return 0;
}
