/*
 * Checks that the composer paints a new picture only when something in the native stage or in the
 * 2D scene beneath it has changed. The fixture drives frames with a manual clock, calls the
 * composer's update at the end of every frame and counts the calls that report a paint. Tests
 * first let the scene settle at one painted frame, then make a change and compare the count, and
 * often the pixels as well. The frame events themselves go on at full rate whether or not anything
 * is painted.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/Loop.h"
#include "device/Fakes.h"
#include "native/NativeStage.h"
#include "sim/FrameComposer.h"
#include "tween/Tween.h"
#include "vesto/Filter.h"
#include "vesto/Image.h"
#include "vesto/Quad.h"
#include "vesto/Shape.h"
#include "vesto/TextField.h"
#include "vesto/Texture.h"
#include "vesto/Vesto.h"

namespace {

using vesto::DisplayObjectContainer;
using vesto::Image;
using vesto::Quad;

// Darkens every pixel by a settable amount.
class Darken : public vesto::Filter {
 public:
  // Scales the colour channels and leaves alpha alone: with keep at 50 a red of 200 becomes 100.
  // The image is written in place, and reading a line as QRgb needs a format of 32 bits per pixel.
  void apply(QImage& image) const override {
    for (int y = 0; y < image.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x)
        line[x] = qRgba(qRed(line[x]) * keep / 100, qGreen(line[x]) * keep / 100, qBlue(line[x]) * keep / 100,
                        qAlpha(line[x]));
    }
  }
  void setKeep(int percent) {
    // The new value must be stored before changed() announces it. The "filter setting" case relies
    // on that announcement, since no display object is touched there.
    keep = percent;
    changed();
  }
  // Percentage of each colour that remains. Keep it within 0 to 100: in a premultiplied image a
  // colour channel may not exceed its alpha.
  int keep = 50;
};

// An L-shaped picture: a turn, a mirror or a scale shows.
vesto::TexturePtr lShape(unsigned rgb) {
  // The upright bar is 8 wide and 32 high, the foot covers rows 24 to 31 over the full width, and
  // the rest stays transparent.
  QImage img(24, 32, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  // Callers pass plain RGB, so full alpha is set here: 0x00FF00 becomes 0xFF00FF00.
  p.fillRect(0, 0, 8, 32, QColor(QRgb(0xFF000000u | rgb)));
  p.fillRect(0, 24, 24, 8, QColor(QRgb(0xFF000000u | rgb)));
  return vesto::Texture::fromImage(img);
}

// The simulator's frames on the test clock: a native stage with a 2D scene under it, painted by
// a composer after every frame as the host does.
class FrameComposerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock = std::make_shared<core::ManualClock>();
    core::Clock::install(clock);
    native = std::make_shared<native::NativeStage>(200, 300);
    composer = std::make_unique<sim::FrameComposer>(native);
    // Painting hangs on the exit-frame event, which comes after the frame's other work, so changes
    // made during a frame are in that frame's picture. Only updates that really painted are
    // counted.
    native->addEventListener(native::NativeStage::EXIT_FRAME, nullptr, "paint", [this](core::Event&) {
      if (composer->update()) ++paintedFrames;
    });
    scene = std::make_shared<vesto::Vesto>([] { return std::make_shared<vesto::Sprite>(); }, *native->gpuLayers()[0],
                                           QRectF(0, 0, 200, 300));
    // The scene builds its root on a loop turn, so the root may be read only after the pending
    // work has run.
    core::Loop::runPending();
    ASSERT_NE(scene->root(), nullptr);
    scene->start();
    // The cast holds because the factory given to the scene above returns a Sprite, which is a
    // container.
    root = std::static_pointer_cast<DisplayObjectContainer>(scene->root());

    picture = std::make_shared<Image>(lShape(0xFF0000));
    picture->setPosition(20, 20);
    root->addChild(picture);
    turned = std::make_shared<Image>(lShape(0x00FF00));
    turned->setPosition(120, 40);
    turned->setRotation(0.3);
    root->addChild(turned);
    box = std::make_shared<Quad>(40, 30, 0x0000FF);
    box->setPosition(20, 120);
    box->setAlpha(0.5);
    root->addChild(box);
    label = std::make_shared<vesto::TextField>(120, 30, "Menu", "sans", 16, 0xFFFFFF);
    label->setPosition(60, 200);
    root->addChild(label);
    shape = std::make_shared<vesto::Shape>();
    shape->lineStyle(3, 0xFFFF00);
    shape->moveTo(10, 260);
    shape->lineTo(60, 260);
    root->addChild(shape);
    clipped = std::make_shared<vesto::Sprite>();
    clipped->setPosition(120, 120);
    clipped->addChild(std::make_shared<Quad>(60, 60, 0xFF00FF));
    clipped->setClipRect(QRectF(0, 0, 60, 60));
    root->addChild(clipped);
    // This object sits on the native stage itself and not in the 2D scene, so that both trees have
    // something to change.
    overlay = std::make_shared<Quad>(30, 30, 0xFFFFFF);
    overlay->setPosition(150, 250);
    native->addChild(overlay);

    // Started last, so the whole setup falls into the first painted frame.
    native->startFrames();
  }
  // May be followed by another SetUp in the same test, which replaces the stage, the composer and
  // the display objects. The frame count is not reset in either method, so a test that restarts
  // must do that itself.
  void TearDown() override {
    native->stopFrames();
    native->removeChildren(true);
    scene.reset();
    core::Loop::runPending();
    core::Clock::install(nullptr);
  }
  // Runs n frames at 40 a second.
  void frames(int n) {
    // The clock moves in steps of one frame, 25 ms, so each round of the loop is one complete
    // frame.
    for (int i = 0; i < n; ++i) clock->advance(25);
  }

  std::shared_ptr<core::ManualClock> clock;
  // Shares its name with the namespace; native::NativeStage still resolves, because the lookup of
  // a name before :: ignores variables.
  std::shared_ptr<native::NativeStage> native;
  std::unique_ptr<sim::FrameComposer> composer;
  std::shared_ptr<vesto::Vesto> scene;
  std::shared_ptr<DisplayObjectContainer> root;
  std::shared_ptr<Image> picture, turned;
  std::shared_ptr<Quad> box, overlay;
  std::shared_ptr<vesto::TextField> label;
  std::shared_ptr<vesto::Shape> shape;
  std::shared_ptr<vesto::Sprite> clipped;
  int paintedFrames = 0;
};

TEST_F(FrameComposerTest, AStaticSceneIsPaintedOnceWhileItsFramesKeepComing) {
  int enterFrames = 0;
  // Listeners that set what is already there (a common frame handler) change nothing.
  root->addEventListener(vesto::DisplayObject::ENTER_FRAME, nullptr, "same", [&](core::Event&) {
    ++enterFrames;
    picture->setPosition(20, 20);
    box->setAlpha(0.5);
    label->setText("Menu");
    clipped->setClipRect(QRectF(0, 0, 60, 60));
  });
  frames(1);
  EXPECT_EQ(paintedFrames, 1);
  // A deep copy, so later painting into the composer's own image cannot alter the picture compared
  // against.
  const QImage first = composer->frame().copy();
  frames(200);
  EXPECT_EQ(enterFrames, 201) << "frame events keep their rate";
  EXPECT_EQ(paintedFrames, 1);
  // Read before repaint() is called below, so the count covers only what the frames themselves
  // caused.
  EXPECT_EQ(composer->paintCount(), 1);
  EXPECT_EQ(composer->frame(), first);
  EXPECT_EQ(composer->repaint(), first) << "the picture kept is the current one";
}

TEST_F(FrameComposerTest, EveryKindOfChangeInEitherTreePaintsExactlyOneNewFrame) {
  // Shared by the filter cases. "filter set" uses it at 50 percent, and "filter setting" then
  // lowers it to 10, so their order in the table matters.
  auto darken = std::make_shared<Darken>();
  struct Case {
    std::string what;
    std::function<void()> change;
    bool shows = true;                // the picture differs afterwards
    std::function<void()> prepare{};  // before the first picture
  };
  // The lambdas reach the fixture's members through this when they are called, so they act on the
  // objects of the latest SetUp. "child reordered" first moves the box to (130, 130), under the
  // clipped group at (120, 120), because a new order shows only where objects overlap. "stage
  // resize" keeps the same size, so it must paint once but the picture stays equal.
  const std::vector<Case> cases = {
      {"x", [&] { picture->setX(30); }},
      {"y", [&] { picture->setY(31.5); }},
      {"scale", [&] { picture->setScale(1.5); }},
      {"scaleY mirrored", [&] { picture->setScaleY(-1); }},
      {"rotation", [&] { turned->setRotation(-0.4); }},
      {"pivot", [&] { turned->setPivotX(10); }},
      {"width", [&] { box->setWidth(70); }},
      {"alpha", [&] { box->setAlpha(1); }},
      {"visible", [&] { picture->setVisible(false); }},
      {"blend mode", [&] { picture->setBlendMode(vesto::BlendMode::None); }},
      {"filter set", [&] { picture->setFilter(darken); }},
      {"filter setting", [&] { darken->setKeep(10); }, true, [&] { picture->setFilter(darken); }},
      {"colour", [&] { box->setColor(0x00FFFF); }},
      {"text", [&] { label->setText("Menu 2"); }},
      {"shape drawing", [&] { shape->lineTo(60, 290); }},
      {"texture swap", [&] { picture->setTexture(lShape(0x00FFFF)); }},
      {"tween step", [&] { tween::to(picture.get(), tween::frames(4), {{"x", 60}}); }},
      {"child added", [&] { root->addChild(std::make_shared<Quad>(10, 10, 0xFFFFFF)); }},
      {"child removed", [&] { picture->removeFromParent(); }},
      {"child reordered", [&] { root->setChildIndex(clipped.get(), 0); }, true, [&] { box->setPosition(130, 130); }},
      {"clip rectangle", [&] { clipped->setClipRect(QRectF(0, 0, 30, 30)); }},
      {"change deep in a group", [&] { clipped->getChildAt(0)->setY(20); }},
      {"2D stage colour", [&] { scene->stage().setColor(0x334455); }},
      {"2D scene stopped", [&] { scene->stop(); }},
      {"2D layer hidden", [&] { native->gpuLayers()[0]->setVisible(false); }},
      {"native object moved", [&] { overlay->setX(100); }},
      {"native object added", [&] { native->addChild(std::make_shared<Quad>(20, 20, 0x00FF00)); }},
      {"stage resize", [&] { native->dispatchResize(); }, false},
      {"orientation", [&] { native->setOrientation(native::StageOrientation::RotatedRight); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case gets a fresh scene, so no change leaks into the next one. The framework's own
    // SetUp has already run, hence the teardown comes first.
    TearDown();
    paintedFrames = 0;
    SetUp();
    if (c.prepare) c.prepare();
    frames(3);
    // An assertion that ends the test, because the counts below are absolute and assume exactly
    // one paint so far.
    ASSERT_EQ(paintedFrames, 1);
    const QImage before = composer->frame().copy();
    c.change();
    frames(1);
    EXPECT_EQ(paintedFrames, 2);
    if (c.shows) {
      EXPECT_NE(composer->frame(), before);
    }
    // The tween moves x from 20 to 60 in four steps. One step was painted by the frame above, so
    // three more bring the count from 2 to 5.
    if (c.what == "tween step") {
      frames(3);
      EXPECT_EQ(paintedFrames, 5) << "one frame for each step of the tween";
      EXPECT_EQ(picture->x(), 60);
    }
    const int settled = paintedFrames;
    frames(10);
    EXPECT_EQ(paintedFrames, settled) << "nothing more once it holds still";
  }
}

TEST_F(FrameComposerTest, ChangesOffTheStageWaitUntilTheyAreAdded) {
  frames(1);
  auto page = std::make_shared<vesto::Sprite>();
  auto tile = std::make_shared<Quad>(20, 20, 0x00FF00);
  page->addChild(tile);
  frames(1);
  tile->setX(5);
  page->setAlpha(0.8);
  frames(5);
  // The page has no parent on the stage yet, so neither the move nor the new alpha costs a paint.
  EXPECT_EQ(paintedFrames, 1);
  root->addChild(page);
  frames(1);
  EXPECT_EQ(paintedFrames, 2);
  tile->setY(7);  // now on the stage, two levels down
  frames(1);
  EXPECT_EQ(paintedFrames, 3);
  page->removeFromParent();
  frames(1);
  // The removal itself is a visible change and costs one paint.
  EXPECT_EQ(paintedFrames, 4);
  tile->setY(9);  // off the stage again
  frames(3);
  EXPECT_EQ(paintedFrames, 4);
}

TEST_F(FrameComposerTest, TheStatisticsDisplayPaintsEveryFrame) {
  frames(2);
  ASSERT_EQ(paintedFrames, 1);
  scene->setShowStats(true);
  frames(5);
  EXPECT_EQ(paintedFrames, 6);
  scene->setShowStats(false);
  frames(5);
  // Five frames with the display on bring the count from 1 to 6; one more paint takes the display
  // off the picture, and then the scene is still again.
  EXPECT_EQ(paintedFrames, 7);
}

// While the 2D layer is hidden the hardware video plane shows beneath the native layer: each new
// video picture paints one frame, and the picture is the video's.
TEST_F(FrameComposerTest, ANewVideoPictureOnThePlanePaintsOneFrame) {
  frames(2);
  ASSERT_EQ(paintedFrames, 1);
  auto stream = std::make_shared<device::fake::FakeVideoStream>();
  stream->open();
  native->videoPlane().attachStream(stream);
  native->videoPlane().setViewport(QRect(0, 0, 200, 300));
  native->gpuLayers()[0]->setVisible(false);
  frames(1);
  // Attaching the stream, setting the viewport and hiding the layer all happen between two frames
  // and share one paint.
  ASSERT_EQ(paintedFrames, 2);
  frames(3);
  EXPECT_EQ(paintedFrames, 2);
  QImage red(20, 20, QImage::Format_ARGB32_Premultiplied);
  red.fill(0xFFFF0000u);
  stream->sendFrame(red);
  core::Loop::runPending();
  frames(3);
  EXPECT_EQ(paintedFrames, 3);
  // The viewport is 200x300 and the picture square. Fitted with its shape kept and centred, it
  // would cover only y 50 to 249, so red at y 20 shows that it fills the viewport.
  EXPECT_EQ(composer->frame().pixel(100, 20), 0xFFFF0000u);
  native->gpuLayers()[0]->setVisible(true);
  frames(1);
  EXPECT_EQ(paintedFrames, 4);
}

}  // namespace
