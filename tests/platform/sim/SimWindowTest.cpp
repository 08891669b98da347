#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>

#include "sim/SimWindow.h"

namespace {

QImage filled(QSize size, Qt::GlobalColor color) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(color);
  return image;
}

// A new frame is on the screen when showFrame returns, not a window-system idle timer later;
// a frame that changes the window's size waits for the new size.
TEST(SimWindowTest, AShownWindowPaintsANewFrameWithinTheCall) {
  sim::SimWindow window(1);
  window.showFrame(filled(QSize(60, 100), Qt::black));
  window.show();
  QElapsedTimer waited;
  waited.start();
  while (!window.isExposed() && waited.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_TRUE(window.isExposed());
  QCoreApplication::processEvents();

  int paints = 0;
  window.onPainted = [&] { ++paints; };
  window.showFrame(filled(QSize(60, 100), Qt::red));
  EXPECT_EQ(paints, 1);
  // The update Qt scheduled for the same frame finds nothing left to paint.
  QElapsedTimer later;
  later.start();
  while (later.elapsed() < 100) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_EQ(paints, 1);
  window.showFrame(filled(QSize(80, 100), Qt::red));
  EXPECT_EQ(paints, 1);
  window.onPainted = nullptr;
}

}  // namespace
