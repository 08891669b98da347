#include <QImage>

#include "LoopDrain.h"
#include "ShellFixture.h"
#include "components/LoadingComponent.h"
#include "events/LoadEvents.h"
#include "vesto/Renderer.h"
#include "ui/LaunchPicture.h"
#include "globalvars/InstallFolder.h"
#include "device/Services.h"
#include "ui/EmbeddedPictures.h"
#include "vesto/TextField.h"

namespace {

// Counts pixels of the frame that are not black: a cheap "something is drawn there" check.
int litPixels(const QImage& img, QRect area) {
  int lit = 0;
  for (int y = area.top(); y <= area.bottom(); y += 4)
    for (int x = area.left(); x <= area.right(); x += 4)
      if ((img.pixel(x, y) & 0xFFFFFF) != 0) ++lit;
  return lit;
}

TEST_F(ShellTest, LaunchPicturesAndTheLoadingBand) {
  // The native launch picture covers the stage from the first frame once it is decoded (here it
  // is before the start).
  InstallFolder::setOverride(device::Services::folders().applicationDirectory());
  EmbeddedPictures::prefetch(launchPictureName());
  EmbeddedPictures::texture(launchPictureName());
  boot();
  QImage frame;
  vesto::Renderer::render(*native, frame, QSize(640, 1136));
  EXPECT_GT(litPixels(frame, QRect(0, 0, 640, 1136)), 1000);

  doc->vesto()->layer().notifyContextCreated();  // the gate opens; the navigation load is queued
  ASSERT_TRUE(doc->vesto()->isStarted());
  EXPECT_EQ(SplashScreen::getInstance().parent(), nullptr);
  // The 2D launch picture shows while the start waits for the text catalogue; the loading
  // overlay is still hidden.
  vesto::Renderer::render(stage2D(), frame, QSize(640, 1136));
  EXPECT_GT(litPixels(frame, QRect(0, 0, 640, 900)), 1000);
  LoadingComponent& overlay = *doc->root()->LoadingComponentObj;
  ASSERT_FALSE(overlay.visible());
  // Progress shows the overlay: its band halves what lies under it, where neither the bar nor
  // the text covers it.
  LoadEvents progress(LoadEvents::LoadEvent_UPDATE);
  progress.loadRatio = 0.5;
  stage2D().dispatchEvent(progress);
  ASSERT_TRUE(overlay.visible());
  QImage shown;
  vesto::Renderer::render(stage2D(), shown, QSize(640, 1136));
  const QRect band = overlay.band->getBounds(&stage2D()).toAlignedRect() & frame.rect();
  ASSERT_FALSE(band.isEmpty());
  QRectF covered;
  for (vesto::DisplayObject* o : {static_cast<vesto::DisplayObject*>(overlay.barTrack.get()),
                                  static_cast<vesto::DisplayObject*>(overlay.bar.get()),
                                  static_cast<vesto::DisplayObject*>(overlay.text.get())})
    covered |= o->getBounds(&stage2D());
  int compared = 0;
  for (int y = band.top() + 1; y < band.bottom(); y += 3)
    for (int x = band.left() + 1; x < band.right(); x += 3) {
      if (covered.adjusted(-2, -2, 2, 2).contains(x, y)) continue;
      const QRgb under = frame.pixel(x, y), over = shown.pixel(x, y);
      if (qGreen(under) < 8) continue;  // too dark to tell
      ++compared;
      for (auto [before, after] : {std::pair{qRed(under), qRed(over)}, std::pair{qGreen(under), qGreen(over)},
                                   std::pair{qBlue(under), qBlue(over)}})
        ASSERT_NEAR(after, before / 2.0, 2) << "at " << x << "," << y;
    }
  EXPECT_GT(compared, 100);

  pump();
  // Navigation loaded: launch picture and band gone.
  EXPECT_EQ(SplashScreenVesto::getInstance().parent(), nullptr);
  EXPECT_FALSE(doc->root()->LoadingComponentObj->visible());
}

// The start does not wait for the launch picture: until it is decoded a transparent stand-in of
// its size holds its place, and the picture itself follows on a later turn of the loop.
TEST_F(ShellTest, ALaunchPictureStillDecodingIsStoodInForAtItsSize) {
  boot();  // sets the installation folder
  EmbeddedPictures::clear();
  const QString name = launchPictureName();
  EmbeddedPictures::prefetch(name);
  vesto::TexturePtr arrived;
  auto owner = std::make_shared<vesto::Sprite>();
  const vesto::TexturePtr first = EmbeddedPictures::textureSoon(name, owner.get(), [&](vesto::TexturePtr t) { arrived = t; });
  ASSERT_TRUE(first);
  EXPECT_EQ(first->width(), 640);
  EXPECT_EQ(first->height(), 1136);
  // A picture of this size takes milliseconds to decode: the answer comes long before.
  EXPECT_EQ(first->image().pixel(320, 568), 0u);
  EXPECT_EQ(arrived, nullptr);
  EXPECT_TRUE(loopdrain::until([&] { return arrived != nullptr; }));
  ASSERT_TRUE(arrived);
  EXPECT_EQ(arrived->width(), 640);
  EXPECT_NE(arrived->image().pixel(320, 568), 0u);
}

}  // namespace
