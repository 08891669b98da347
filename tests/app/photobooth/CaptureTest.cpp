#include <gtest/gtest.h>

#include <QPainter>
#include <memory>
#include <optional>

#include "LoopDrain.h"
#include "core/Clock.h"
#include "device/Fakes.h"
#include "device/Services.h"
#include "globalvars/GlobalVars.h"
#include "globalvars/InstallFolder.h"
#include "native/NativeStage.h"
#include "photobooth/PhotoComponent.h"
#include "ui/EmbeddedPictures.h"
#include "ui/normal_ui/SizeUI.h"
#include "vesto/Renderer.h"

namespace {

// A camera frame of 999 x 640 in four coloured quarters.
constexpr QRgb kTopLeft = 0xFFFF0000, kTopRight = 0xFF00FF00, kBottomLeft = 0xFF0000FF, kBottomRight = 0xFFFFFF00;

QImage quarters(int w, int h) {
  QImage frame(w, h, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&frame);
  p.fillRect(0, 0, w / 2, h / 2, QColor::fromRgba(kTopLeft));
  p.fillRect(w / 2, 0, w - w / 2, h / 2, QColor::fromRgba(kTopRight));
  p.fillRect(0, h / 2, w / 2, h - h / 2, QColor::fromRgba(kBottomLeft));
  p.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, QColor::fromRgba(kBottomRight));
  return frame;
}

// Points well inside each quarter of the frame, with the quarter's colour.
struct Sample {
  QPointF frame;
  QRgb colour;
};
const Sample kSamples[] = {
    {{250, 160}, kTopLeft}, {{750, 160}, kTopRight}, {{250, 480}, kBottomLeft}, {{750, 480}, kBottomRight}};

// A preview on a 640 x 1136 phone: W 640, Hc 999.68.
class CaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock = std::make_shared<core::ManualClock>();
    core::Clock::install(clock);
    GlobalVars::reset();
    SizeUI::resetInstance();
    InstallFolder::setOverride(KORVEL_INSTALL_DIR);
    app = std::make_shared<device::fake::FakeApplication>();
    kit = std::make_shared<device::fake::FakeCameraKit>();
    device::Services::install<device::Application>(app);
    device::Services::install<device::CameraKit>(kit);
    native = std::make_shared<native::NativeStage>(640, 1136);
    SizeUI::getInstance().defineSizeUI(native, 640, 1136);
    GlobalVars::SCREEN_WIDTH = 640;
    GlobalVars::SCREEN_HEIGHT = 1136;
  }
  void TearDown() override {
    native->removeChildren(true);
    EXPECT_TRUE(loopdrain::settle());
    native.reset();
    device::Services::reset();
    SizeUI::resetInstance();
    GlobalVars::reset();
    EmbeddedPictures::clear();
    InstallFolder::setOverride({});
    core::Clock::install(nullptr);
    drainLoop();
  }

  std::shared_ptr<PhotoComponent> preview(const QString& os) {
    GlobalVars::OS = os;
    auto c = std::make_shared<PhotoComponent>();
    native->addChild(c);
    return c;
  }
  QImage screen() {
    QImage frame;
    vesto::Renderer::render(*native, frame, QSize(640, 1136));
    return frame;
  }

  std::shared_ptr<core::ManualClock> clock;
  std::shared_ptr<device::fake::FakeApplication> app;
  std::shared_ptr<device::fake::FakeCameraKit> kit;
  std::shared_ptr<native::NativeStage> native;
};

TEST_F(CaptureTest, SurfaceModeAndPhotoSizesOfA640x1136Phone) {
  struct Case {
    const char* os;
    QSize photo;
  } cases[] = {{"IOS", {128, 199}}, {"ANDROID", {199, 128}}, {"OTHER", {199, 128}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.os);
    auto p = preview(c.os);
    ASSERT_NE(kit->last(), nullptr);
    EXPECT_EQ(kit->opened.back().index, 1);  // the front camera, though the default is the back one
    EXPECT_EQ(p->video()->surfaceWidth(), 999);
    EXPECT_EQ(p->video()->surfaceHeight(), 640);
    ASSERT_EQ(kit->last()->modes.size(), 1u);
    EXPECT_EQ(kit->last()->modes[0].width, 999);
    EXPECT_EQ(kit->last()->modes[0].height, 640);
    EXPECT_EQ(kit->last()->modes[0].fps, 24);
    EXPECT_TRUE(kit->last()->isActive());
    kit->last()->sendFrame(quarters(999, 640));
    EXPECT_EQ(p->takePhoto().size(), c.photo);
    p->removeFromParent(true);
  }
}

// iOS: a camera pixel (x, y) shows at (640 - y, x) and the photo is the preview at one fifth.
// Android: it shows at (640 - y, 999 - x), turned and mirrored; the photo is the unturned frame.
// Elsewhere the raw frame shows at the top left and is the photo.
TEST_F(CaptureTest, PreviewTurnAndPhotoThroughTheMatrix) {
  struct Case {
    const char* os;
    std::function<QPointF(QPointF)> shown;
    std::function<QPointF(QPointF)> inPhoto;
  } cases[] = {
      {"IOS", [](QPointF f) { return QPointF(640 - f.y(), f.x()); },
       [](QPointF f) { return QPointF((640 - f.y()) * 0.2, f.x() * 0.2); }},
      {"ANDROID", [](QPointF f) { return QPointF(640 - f.y(), 999 - f.x()); }, [](QPointF f) { return f * 0.2; }},
      {"OTHER", [](QPointF f) { return f; }, [](QPointF f) { return f * 0.2; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.os);
    auto p = preview(c.os);
    kit->last()->sendFrame(quarters(999, 640));
    const QImage shown = screen();
    const QImage photo = p->takePhoto();
    ASSERT_FALSE(photo.isNull());
    for (const auto& s : kSamples) {
      const QPoint at = c.shown(s.frame).toPoint();
      // The raw frame is wider than the screen: its right half lies beyond it.
      if (shown.rect().contains(at)) {
        EXPECT_EQ(shown.pixel(at), s.colour) << "preview at " << at.x() << "," << at.y();
      }
      const QPoint in = c.inPhoto(s.frame).toPoint();
      EXPECT_EQ(photo.pixel(in), s.colour) << "photo at " << in.x() << "," << in.y();
    }
    p->removeFromParent(true);
  }
}

// The mean position of the pixels near colour c in picture (nullopt when there are none).
std::optional<QPointF> centreOf(const QImage& picture, QRgb c) {
  double sx = 0, sy = 0;
  int n = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb p = picture.pixel(x, y);
      if (std::abs(qRed(p) - qRed(c)) < 10 && std::abs(qGreen(p) - qGreen(c)) < 10 &&
          std::abs(qBlue(p) - qBlue(c)) < 10) {
        sx += x;
        sy += y;
        ++n;
      }
    }
  if (n == 0) return std::nullopt;
  return QPointF(sx / n, sy / n);
}

// The simulator's drawn face stands upright in the preview and in the photo as the adjustment view
// shows it: its hair lies above its skin, not beside it.
TEST_F(CaptureTest, TheSimulatedFaceIsUprightInThePreviewAndThePhoto) {
  constexpr QRgb kHair = 0xFF5A3A22, kSkin = 0xFFF2C9A0;
  struct Case {
    const char* os;
    device::DeviceOs device;
  } cases[] = {{"IOS", device::DeviceOs::Ios}, {"ANDROID", device::DeviceOs::Android}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.os);
    device::Services::install<device::CameraKit>(
        std::make_shared<device::SyntheticCameraKit>(device::SyntheticCameraKit::Source::Scene, QString(), c.device));
    auto p = preview(c.os);
    clock->advance(0);  // the first frame
    ASSERT_TRUE(p->video()->hasPicture());
    QImage photo = p->takePhoto();
    ASSERT_FALSE(photo.isNull());
    // The adjustment view turns the Android photo a quarter back.
    if (GlobalVars::OS == "ANDROID") photo = photo.transformed(QTransform().rotate(-90));
    const std::pair<const char*, QImage> shown[] = {{"preview", screen().copy(0, 0, 640, 999)}, {"photo", photo}};
    for (const auto& [what, picture] : shown) {
      SCOPED_TRACE(what);
      const auto hair = centreOf(picture, kHair), skin = centreOf(picture, kSkin);
      ASSERT_TRUE(hair && skin);
      // The face's radius is 0.3 of the picture's shorter side; the hair sits about 0.8 of it up.
      const double r = 0.3 * std::min(picture.width(), picture.height());
      EXPECT_GT(skin->y() - hair->y(), 0.5 * r);
      EXPECT_LT(std::abs(skin->x() - hair->x()), 0.15 * r);
    }
    p->removeFromParent(true);
  }
}

TEST_F(CaptureTest, NoPhotoWithoutACameraBeforeTheFirstFrameOrASecondTime) {
  auto p = preview("ANDROID");
  EXPECT_TRUE(p->takePhoto().isNull());  // no frame yet
  kit->last()->sendFrame(quarters(999, 640));
  EXPECT_FALSE(p->takePhoto().isNull());
  EXPECT_TRUE(p->takePhoto().isNull());  // m has changed: one photo per component
  p->stopCamera();
  EXPECT_FALSE(kit->last()->isActive());
  EXPECT_EQ(p->video()->parent(), nullptr);
  p->stopCamera();  // nothing more to stop
  EXPECT_EQ(kit->last()->stops, 1);
  p->removeFromParent(true);

  kit->supported = false;
  kit->list.clear();
  kit->preferred = -1;
  auto none = preview("ANDROID");
  EXPECT_EQ(none->numChildren(), 0);  // no preview, no face guide
  EXPECT_EQ(none->maskImage, nullptr);
  EXPECT_TRUE(none->takePhoto().isNull());
  none->stopCamera();
}

TEST_F(CaptureTest, ComingBackToTheFrontRelaunchesWithOneFaceGuide) {
  auto p = preview("IOS");
  const auto firstGuide = p->maskImage;
  ASSERT_NE(firstGuide, nullptr);
  app->notifyDeactivate();
  app->notifyActivate();
  ASSERT_EQ(kit->opened.size(), 2u);
  EXPECT_FALSE(kit->opened[0].camera->isActive());
  EXPECT_TRUE(kit->opened[1].camera->isActive());
  EXPECT_NE(p->maskImage, firstGuide);
  EXPECT_EQ(firstGuide->parent(), nullptr);
  int guidesShown = 0;
  for (const auto& child : p->children())
    if (std::dynamic_pointer_cast<vesto::Image>(child)) ++guidesShown;
  EXPECT_EQ(guidesShown, 1);
  EXPECT_EQ(p->getChildIndex(p->maskImage.get()), p->numChildren() - 1);  // above the surface
  kit->last()->sendFrame(quarters(999, 640));
  EXPECT_EQ(screen().pixel(640 - 160, 250), kTopLeft);  // the preview works again
  // After stopCamera the phone's return no longer sets the camera up.
  p->stopCamera();
  app->notifyDeactivate();
  app->notifyActivate();
  EXPECT_EQ(kit->opened.size(), 2u);
}

}  // namespace
