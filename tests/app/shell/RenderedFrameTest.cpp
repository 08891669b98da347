#include <QImage>

#include "ShellFixture.h"
#include "events/LoadEvents.h"
#include "vesto/Renderer.h"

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
  boot();
  // The native launch picture covers the stage from the first frame.
  QImage frame;
  vesto::Renderer::render(*native, frame, QSize(640, 1136));
  EXPECT_GT(litPixels(frame, QRect(0, 0, 640, 1136)), 1000);

  doc->vesto()->layer().notifyContextCreated();  // the gate opens; the navigation load is queued
  ASSERT_TRUE(doc->vesto()->isStarted());
  EXPECT_EQ(SplashScreen::getInstance().parent(), nullptr);
  // The 2D launch picture lies under the loading band while the menu's assets load.
  vesto::Renderer::render(stage2D(), frame, QSize(640, 1136));
  EXPECT_GT(litPixels(frame, QRect(0, 0, 640, 900)), 1000);
  const QRgb band = frame.pixel(20, static_cast<int>(0.9 * 1136));
  EXPECT_LT(qRed(band), 128);  // darkened by the half-transparent band

  pump();
  // Navigation loaded: launch picture and band gone.
  EXPECT_EQ(SplashScreenVesto::getInstance().parent(), nullptr);
  EXPECT_FALSE(doc->root()->LoadingComponentObj->visible());
}

}  // namespace
