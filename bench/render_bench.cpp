// One rendered frame of a phone-sized scene through the display tree, beside the same pictures
// drawn straight with plain QPainter code, in the same run. Every frame the whole scene moves by
// a fraction of a pixel (a slow scroll), so nothing can be drawn once and then copied whole.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>
#include <QRadialGradient>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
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
constexpr unsigned BACKGROUND = 0x202830;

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

// The scene both sides draw: positions, scales and turns fixed so that every run draws the same.
struct Scene {
  std::vector<QImage> textures;
  std::vector<Picture> pictures;
  std::vector<Text> texts;
};

QImage makePicture(int i) {
  QImage img(PICTURE, PICTURE, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QRadialGradient g(PICTURE / 2.0, PICTURE / 2.0, PICTURE / 2.0);
  g.setColorAt(0, QColor::fromHsv((i * 47) % 360, 200, 255, 255));
  g.setColorAt(0.7, QColor::fromHsv((i * 47 + 40) % 360, 220, 200, 200));
  g.setColorAt(1, QColor(0, 0, 0, 0));
  p.setBrush(g);
  p.setPen(Qt::NoPen);
  p.drawEllipse(QRectF(2, 2, PICTURE - 4, PICTURE - 4));
  return img;
}

const Scene& scene() {
  static const Scene s = [] {
    Scene sc;
    for (int i = 0; i < 8; ++i) sc.textures.push_back(makePicture(i));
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

int countOf(Kind k) {
  int n = 0;
  for (const auto& p : scene().pictures) n += p.kind == k;
  return n;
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
      img->setRotation(p.rotation + (spin ? 0.01 * static_cast<double>(n % 64) : 0));
    } else {
      img->setPosition(p.x + shift, p.y);
    }
  }
}

// The best plain code: state set only when it changes, smoothing only for scaled or turned
// pictures, plain blits for the rest, texts from pictures made once.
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
    QTransform t;
    if (pic.kind == Kind::Scaled) {
      t = QTransform(pic.scale, 0, 0, pic.scale, pic.x + shift, pic.y);
    } else {
      t.translate(pic.x + shift + PICTURE / 2.0, pic.y + PICTURE / 2.0);
      t.rotateRadians(pic.rotation + (spin ? 0.01 * static_cast<double>(n % 64) : 0));
      t.translate(-PICTURE / 2.0, -PICTURE / 2.0);
    }
    p.setTransform(t);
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

// Plain code that, like the tree, draws each scaled or turned picture once at its scale and turn
// and then only blits it: the tree's own cost beside the same work done by hand.
struct Prerendered {
  QImage image;
  QPointF origin;  // top left, before the frame's scroll
};

std::vector<Prerendered> prerender() {
  const Scene& sc = scene();
  std::vector<Prerendered> out;
  for (const auto& pic : sc.pictures) {
    const QImage& img = sc.textures[pic.texture];
    if (pic.kind == Kind::Moved) {
      out.push_back({img, QPointF(pic.x, pic.y)});
      continue;
    }
    QTransform t;
    if (pic.kind == Kind::Scaled) {
      t = QTransform::fromScale(pic.scale, pic.scale);
    } else {
      t.rotateRadians(pic.rotation);
      t.translate(-PICTURE / 2.0, -PICTURE / 2.0);
    }
    const QRect area = t.mapRect(QRectF(img.rect())).toAlignedRect();
    QImage baked(area.size(), QImage::Format_ARGB32_Premultiplied);
    baked.fill(0);
    QPainter p(&baked);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setTransform(t * QTransform::fromTranslate(-area.left(), -area.top()));
    p.drawImage(QPointF(0, 0), img);
    p.end();
    const QPointF base =
        pic.kind == Kind::Scaled ? QPointF(pic.x, pic.y) : QPointF(pic.x + PICTURE / 2.0, pic.y + PICTURE / 2.0);
    out.push_back({baked, base + QPointF(area.topLeft())});
  }
  return out;
}

void BM_DirectPrerenderedFrame(benchmark::State& state) {
  auto tree = buildTree();
  const auto texts = textPictures(tree);
  const auto pictures = prerender();
  const Scene& sc = scene();
  QImage target(STAGE_W, STAGE_H, QImage::Format_ARGB32_Premultiplied);
  std::int64_t n = 0;
  for (auto _ : state) {
    const double shift = shiftOf(++n);
    target.fill(0xFF000000u | BACKGROUND);
    QPainter p(&target);
    for (const auto& pic : pictures)
      p.drawImage(QPoint(static_cast<int>(std::floor(pic.origin.x() + shift + 0.5)),
                         static_cast<int>(std::floor(pic.origin.y() + 0.5))),
                  pic.image);
    for (std::size_t i = 0; i < texts.size(); ++i) p.drawImage(QPointF(sc.texts[i].x, sc.texts[i].y), texts[i]);
    p.end();
    benchmark::DoNotOptimize(target.constBits());
  }
  state.counters["draws"] = static_cast<double>(pictures.size() + texts.size());
}

// state.range(0): 1 when the turned pictures turn every frame (they cannot be drawn from a
// picture then), 0 when they only move with the rest.
void BM_TreeFrame(benchmark::State& state) {
  const bool spin = state.range(0) != 0;
  auto tree = buildTree();
  QImage target;
  int draws = 0;
  std::int64_t n = 0;
  for (int i = 0; i < 3; ++i) vesto::Renderer::render(*tree, target, QSize(STAGE_W, STAGE_H), true, &draws);
  for (auto _ : state) {
    moveTree(*tree, ++n, spin);
    vesto::Renderer::render(*tree, target, QSize(STAGE_W, STAGE_H), true, &draws);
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

BENCHMARK(BM_TreeFrame)->Arg(0)->Arg(1)->ArgName("spin")->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_DirectFrame)->Arg(0)->Arg(1)->ArgName("spin")->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_DirectPrerenderedFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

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
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
