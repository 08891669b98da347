#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>
#include <cstdlib>

#include "vesto/Filter.h"
#include "vesto/Image.h"
#include "vesto/Quad.h"
#include "vesto/Renderer.h"
#include "vesto/Shape.h"
#include "vesto/Stage.h"
#include "vesto/TextField.h"
#include "vesto/Texture.h"

namespace {

using vesto::BlendMode;
using vesto::Quad;
using vesto::Renderer;

constexpr unsigned kBackground = 0x204060;

// Turns every pixel's colour into its complement (alpha kept); counts its runs.
class Invert : public vesto::Filter {
 public:
  void apply(QImage& image) const override {
    ++runs;
    for (int y = 0; y < image.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x) {
        const int a = qAlpha(line[x]);
        line[x] = qRgba(a - qRed(line[x]), a - qGreen(line[x]), a - qBlue(line[x]), a);
      }
    }
  }
  void touch() { changed(); }
  mutable int runs = 0;
};

class RenderTest : public ::testing::Test {
 protected:
  QRgb at(int x, int y) const { return frame.pixel(x, y); }
  void render(bool clear = true) { Renderer::render(*stage, frame, QSize(200, 200), clear, &draws); }
  static bool near(QRgb a, QRgb b, int tolerance = 2) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance && std::abs(qAlpha(a) - qAlpha(b)) <= tolerance;
  }
  std::shared_ptr<Quad> quad(double x, double y, double w, double h, unsigned color) {
    auto q = std::make_shared<Quad>(w, h, color);
    q->setPosition(x, y);
    return q;
  }

  std::shared_ptr<vesto::Stage> stage = std::make_shared<vesto::Stage>(200, 200, kBackground);
  QImage frame;
  int draws = 0;
};

TEST_F(RenderTest, QuadColourAlphaAndBackground) {
  stage->addChild(quad(10, 10, 50, 50, 0xFF0000));
  auto half = stage->addChild(quad(100, 100, 50, 50, 0xFFFFFF));
  half->setAlpha(0.5);
  auto hidden = stage->addChild(quad(0, 150, 50, 50, 0x00FF00));
  hidden->setAlpha(0);
  render();
  EXPECT_EQ(frame.format(), QImage::Format_ARGB32_Premultiplied);
  EXPECT_EQ(at(30, 30), qRgb(255, 0, 0));
  EXPECT_EQ(at(9, 30), qRgb(0x20, 0x40, 0x60));
  EXPECT_TRUE(near(at(120, 120), qRgb(0x8F, 0x9F, 0xAF)));  // halfway from the background to white
  EXPECT_EQ(at(20, 170), qRgb(0x20, 0x40, 0x60));
  EXPECT_EQ(draws, 2);  // the alpha-0 quad is not drawn
}

TEST_F(RenderTest, RotationPlacesPixelsAndTheCachedPictureMatchesTheDirectDrawing) {
  auto bar = stage->addChild(quad(100, 50, 100, 20, 0xFFFF00));
  bar->setRotation(M_PI / 2);  // covers x 80..100, y 50..150
  render();
  const QImage direct = frame.copy();
  EXPECT_EQ(at(90, 100), qRgb(255, 255, 0));
  EXPECT_EQ(at(110, 100), qRgb(0x20, 0x40, 0x60));
  EXPECT_EQ(at(150, 60), qRgb(0x20, 0x40, 0x60));
  render();
  render();  // unchanged for two frames: now from its picture
  for (int y = 0; y < 200; y += 3)
    for (int x = 0; x < 200; x += 3) ASSERT_TRUE(near(frame.pixel(x, y), direct.pixel(x, y), 8)) << x << "," << y;
}

TEST_F(RenderTest, ATurnedSubtreeShowsEveryChangeBelowIt) {
  auto group = std::make_shared<vesto::Sprite>();
  auto inner = quad(0, 0, 40, 40, 0xFF0000);
  group->addChild(inner);
  group->setPosition(100, 100);
  group->setRotation(M_PI);  // inner covers 60..100
  stage->addChild(group);
  // Unchanged frames: drawn once directly, then into its picture, then from it. Each change
  // below meets a picture in use.
  auto settle = [this] {
    for (int i = 0; i < 3; ++i) render();
  };
  settle();
  EXPECT_EQ(at(80, 80), qRgb(255, 0, 0));

  inner->setColor(0x0000FF);
  render();
  EXPECT_EQ(at(80, 80), qRgb(0, 0, 255));
  settle();
  inner->setX(-40);  // now 100..140
  render();
  EXPECT_EQ(at(120, 80), qRgb(0, 0, 255));
  EXPECT_EQ(at(80, 80), qRgb(0x20, 0x40, 0x60));
  settle();
  group->addChild(quad(30, 30, 10, 10, 0x00FF00));  // at 60..70
  render();
  EXPECT_EQ(at(65, 65), qRgb(0, 255, 0));
  settle();
  group->getChildAt(1)->setX(0);  // moved against its sibling: now at 90..100
  render();
  EXPECT_EQ(at(95, 65), qRgb(0, 255, 0));
  EXPECT_EQ(at(65, 65), qRgb(0x20, 0x40, 0x60));
  EXPECT_EQ(at(120, 80), qRgb(0, 0, 255));
  settle();
  group->getChildAt(1)->setVisible(false);
  render();
  EXPECT_EQ(at(95, 65), qRgb(0x20, 0x40, 0x60));
  settle();
  group->setX(150);  // the picture moves along
  render();
  EXPECT_EQ(at(170, 80), qRgb(0, 0, 255));
  group->setX(1000);  // off the target and back
  render();
  group->setX(100);
  render();
  EXPECT_EQ(at(120, 80), qRgb(0, 0, 255));
}

// A turned and scaled picture that slides by quarter pixels, as in a slow scroll, drawn from
// its pictures once it keeps coming back to the same fractions: every frame matches the
// picture drawn straight at the object's exact place (a blit at whole pixels is off by up to
// half a pixel).
TEST_F(RenderTest, ATurnedPictureDrawnFromItsPictureLandsAtItsExactPlace) {
  QImage art(30, 20, QImage::Format_ARGB32_Premultiplied);  // an L: a flip or a wrong turn shows
  art.fill(Qt::transparent);
  {
    QPainter p(&art);
    p.fillRect(0, 0, 6, 20, QColor(255, 255, 0));
    p.fillRect(0, 14, 30, 6, QColor(255, 0, 255));
  }
  auto image = std::make_shared<vesto::Image>(vesto::Texture::fromImage(art));
  image->setPivotX(15);
  image->setPivotY(10);
  image->setRotation(0.35);
  image->setScale(1.7);
  stage->addChild(image);
  for (int n = 0; n < 16; ++n) {
    SCOPED_TRACE(n);
    image->setPosition(80.3 + (n % 4) * 0.25, 90.5 + (n % 4) * 0.75);
    render();
    QImage direct(200, 200, QImage::Format_ARGB32_Premultiplied);
    direct.fill(0xFF000000u | kBackground);
    {
      QPainter p(&direct);
      p.setRenderHint(QPainter::SmoothPixmapTransform);
      p.setTransform(image->transformationMatrix());
      p.drawImage(QPointF(0, 0), art);
    }
    int off = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) off += !near(frame.pixel(x, y), direct.pixel(x, y), 3);
    EXPECT_LE(off, 4) << "pixels that differ from the exact drawing";
  }
}

TEST_F(RenderTest, AScaledGroupDrawnFromItsPictureKeepsItsChildrensOwnAlpha) {
  auto group = std::make_shared<vesto::Sprite>();
  group->addChild(quad(0, 0, 30, 30, 0xFF0000));
  group->addChild(quad(15, 15, 30, 30, 0x00FF00));  // overlaps the red one in 15..30
  group->setScale(2);
  group->setPosition(10, 10);
  group->setAlpha(0.5);
  stage->addChild(group);
  render();
  const QImage direct = frame.copy();
  render();
  render();
  for (const QPoint p : {QPoint(20, 20), QPoint(50, 50), QPoint(80, 80), QPoint(5, 5)})
    EXPECT_TRUE(near(frame.pixel(p), direct.pixel(p), 3)) << p.x() << "," << p.y();
  // Through the green one the red one shows, as when each is drawn at half alpha by itself.
  EXPECT_GT(qRed(frame.pixel(50, 50)), 0x40);
  group->setAlpha(1);
  render();
  EXPECT_EQ(frame.pixel(50, 50), qRgb(0, 255, 0));
}

TEST_F(RenderTest, ScreenAndNoBlending) {
  auto screen = stage->addChild(quad(0, 0, 100, 100, 0x808080));
  screen->setBlendMode(BlendMode::Screen);
  // A picture with a transparent half, drawn without blending, punches through.
  QImage holed(20, 20, QImage::Format_ARGB32_Premultiplied);
  holed.fill(Qt::transparent);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 10; ++x) holed.setPixel(x, y, qRgb(255, 255, 255));
  auto img = stage->addChild(std::make_shared<vesto::Image>(vesto::Texture::fromImage(holed)));
  img->setPosition(150, 150);
  img->setBlendMode(BlendMode::None);
  render();
  // screen: 1 - (1 - a)(1 - b) per channel
  EXPECT_TRUE(near(at(50, 50), qRgb(0x90, 0xA0, 0xB0)));
  EXPECT_EQ(at(155, 155), qRgb(255, 255, 255));
  EXPECT_EQ(qAlpha(at(165, 155)), 0);
}

TEST_F(RenderTest, ClipRectanglesCutChildrenAndNest) {
  auto outer = std::make_shared<vesto::Sprite>();
  outer->setClipRect(QRectF(0, 0, 100, 100));
  auto inner = std::make_shared<vesto::Sprite>();
  inner->setClipRect(QRectF(50, 0, 100, 60));
  inner->addChild(quad(0, 0, 200, 200, 0x00FF00));
  outer->addChild(inner);
  outer->addChild(quad(0, 120, 200, 10, 0xFF0000));  // wholly outside the outer clip
  outer->setPosition(20, 20);
  stage->addChild(outer);
  stage->addChild(quad(150, 150, 10, 10, 0xFFFFFF));  // after the clipped ones: not clipped
  render();
  EXPECT_EQ(at(80, 30), qRgb(0, 255, 0));
  EXPECT_EQ(at(60, 30), qRgb(0x20, 0x40, 0x60));   // left of the inner clip
  EXPECT_EQ(at(80, 90), qRgb(0x20, 0x40, 0x60));   // below it
  EXPECT_EQ(at(130, 30), qRgb(0x20, 0x40, 0x60));  // right of the outer clip
  EXPECT_EQ(at(50, 145), qRgb(0x20, 0x40, 0x60));
  EXPECT_EQ(at(155, 155), qRgb(255, 255, 255));

  // A turned clip cuts along its own edges.
  outer->setRotation(M_PI / 2);  // outer clip now covers x -80..20, y 20..120
  outer->setClipRect(QRectF(0, 0, 100, 100));
  inner->setClipRect(std::nullopt);
  render();
  EXPECT_EQ(at(10, 60), qRgb(0, 255, 0));
  EXPECT_EQ(at(30, 60), qRgb(0x20, 0x40, 0x60));
}

TEST_F(RenderTest, AFilterRunsOnAPictureOfTheObjectOnlyWhenItChanges) {
  auto filter = std::make_shared<Invert>();
  auto group = std::make_shared<vesto::Sprite>();
  group->addChild(quad(0, 0, 20, 20, 0xFF0000));
  group->addChild(quad(20, 0, 20, 20, 0x00FF00));
  group->setFilter(filter);
  group->setPosition(10, 10);
  stage->addChild(group);
  render();
  EXPECT_EQ(at(15, 15), qRgb(0, 255, 255));
  EXPECT_EQ(at(35, 15), qRgb(255, 0, 255));
  EXPECT_EQ(at(55, 15), qRgb(0x20, 0x40, 0x60));
  group->setX(100);
  render();
  EXPECT_EQ(at(105, 15), qRgb(0, 255, 255));
  EXPECT_EQ(filter->runs, 1);
  filter->touch();
  render();
  EXPECT_EQ(filter->runs, 2);
  group->setFilter(nullptr);
  render();
  EXPECT_EQ(at(105, 15), qRgb(255, 0, 0));
}

TEST_F(RenderTest, ImagesShapesAndTexts) {
  QImage pic(10, 10, QImage::Format_ARGB32);
  pic.fill(QColor(0, 0, 255));
  auto img = stage->addChild(std::make_shared<vesto::Image>(vesto::Texture::fromImage(pic)));
  img->setPosition(10.4, 10.4);
  auto scaled = stage->addChild(std::make_shared<vesto::Image>(vesto::Texture::fromImage(pic)));
  scaled->setPosition(100, 10);
  scaled->setScale(3);
  auto none = std::make_shared<vesto::Image>(nullptr);  // nothing to draw, size 0
  EXPECT_EQ(none->width(), 0);
  stage->addChild(none);
  auto shape = std::make_shared<vesto::Shape>();
  shape->beginFill(0xFF00FF);
  shape->drawCircle(50, 150, 20);
  shape->endFill();
  shape->lineStyle(4, 0xFFFFFF, 1, vesto::LineCaps::None);
  shape->moveTo(100, 150);
  shape->lineTo(180, 150);
  stage->addChild(shape);
  auto text = std::make_shared<vesto::TextField>(100, 40, "MMMM", "sans", 30, 0xFFFF00);
  text->setPosition(100, 60);
  stage->addChild(text);
  render();
  EXPECT_EQ(at(10, 10), qRgb(0, 0, 255));
  EXPECT_EQ(at(19, 19), qRgb(0, 0, 255));
  EXPECT_EQ(at(20, 20), qRgb(0x20, 0x40, 0x60));
  EXPECT_EQ(at(115, 25), qRgb(0, 0, 255));
  EXPECT_EQ(at(132, 25), qRgb(0x20, 0x40, 0x60));
  EXPECT_EQ(at(50, 150), qRgb(255, 0, 255));
  EXPECT_EQ(at(140, 150), qRgb(255, 255, 255));
  EXPECT_EQ(at(140, 155), qRgb(0x20, 0x40, 0x60));
  int yellow = 0;
  for (int y = 60; y < 100; ++y)
    for (int x = 100; x < 200; ++x) yellow += at(x, y) == qRgb(255, 255, 0);
  EXPECT_GT(yellow, 20);
}

TEST_F(RenderTest, TargetSizeStretchAndDrawingOverAnotherLayer) {
  stage->addChild(quad(10, 10, 10, 10, 0xFF0000));
  Renderer::render(*stage, frame, QSize(400, 400));  // the logical 200x200 fills it
  EXPECT_EQ(frame.size(), QSize(400, 400));
  EXPECT_EQ(frame.pixel(38, 38), qRgb(255, 0, 0));
  EXPECT_EQ(frame.pixel(42, 42), qRgb(0x20, 0x40, 0x60));

  vesto::Stage overlay(200, 200);
  overlay.addChild(quad(100, 100, 10, 10, 0x00FF00));
  render();
  Renderer::render(overlay, frame, QSize(200, 200), false);
  EXPECT_EQ(at(15, 15), qRgb(255, 0, 0));
  EXPECT_EQ(at(105, 105), qRgb(0, 255, 0));
  EXPECT_EQ(at(150, 150), qRgb(0x20, 0x40, 0x60));

  Renderer::render(*stage, frame, QSize(0, 0));
  EXPECT_TRUE(frame.isNull());
  Renderer::renderStats(frame, 40, 3);  // nothing to draw on: no failure
}

}  // namespace
