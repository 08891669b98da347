#include <QFile>
#include <cmath>

#include "BoothFixture.h"
#include "controls/LayoutGroup.h"
#include "gestures/TransformGesture.h"
#include "photobooth/Cursor.h"
#include "vesto/ColorMatrixFilter.h"
#include "vesto/Renderer.h"

namespace {

class AdjustTest : public BoothTest {
 protected:
  void SetUp() override {
    BoothTest::SetUp();
    openBooth();
    chooseFirstForeground();
    view = booth->adjust.get();
  }
  void choose(const QString& name) {
    PhotoBoothEvents e(PhotoBoothEvents::PhotoBoothEvents_CHOOSEFOREGROUND);
    e.pictureName = name;
    booth->pager->dispatchEvent(e);
  }
  QRectF foregroundRect() const { return view->foreGround->getBounds(nullptr); }
  vesto::Texture* upSkin(PictureButton& b) const {
    auto image = std::dynamic_pointer_cast<vesto::Image>(b.skin(controls::Button::State::Up));
    return image ? image->texture().get() : nullptr;
  }
  vesto::Texture* boothTexture(const QString& name) const {
    return GlobalVars::ASSETS_MANAGER_PHOTOBOOTH->getTexture(name).get();
  }
  AdjustImageComponent* view = nullptr;
};

TEST_F(AdjustTest, ThePhotoCentreSitsOnEachForegroundsAnchor) {
  struct Case {
    QString name;
    double fx, fy;  // fractions of the foreground's rectangle; negative: the stage's middle
  } cases[] = {{"foreGround1", 0.684, 0.21},
               {"foreGround2", 0.159, 0.158},
               {"foreGround3", 0.691, 0.336},
               {"foreGround4", 0.553, 0.258},
               {"somethingElse", -1, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    choose(c.name);
    const QRectF f = foregroundRect();
    if (c.fx >= 0) {
      EXPECT_NEAR(f.width(), W, 0.5);  // fitted to the stage, aspect kept, centred
      EXPECT_NEAR(f.top(), (H - f.height()) / 2, 0.5);
    }
    const QPointF want =
        c.fx >= 0 ? QPointF(f.left() + c.fx * f.width(), f.top() + c.fy * f.height()) : QPointF(W / 2, H / 2);
    EXPECT_NEAR(view->photo->x(), want.x(), 1e-6);
    EXPECT_NEAR(view->photo->y(), want.y(), 1e-6);
    // The photo keeps its own pixel size, turned a quarter back on Android.
    EXPECT_DOUBLE_EQ(view->photo->scaleX(), 1);
    EXPECT_NEAR(view->photo->rotation(), -M_PI / 2, 1e-12);
    EXPECT_NEAR(view->photo->width(), 128, 1e-6);
    EXPECT_NEAR(view->photo->height(), 199, 1e-6);
  }
}

// Dragging pans the photo and its centre stops at the stage's edge; a pinch adds to the scale
// without a bound, so that the photo vanishes at 0 and mirrors below it.
TEST_F(AdjustTest, DragIsClampedToTheStageAndPinchHasNoBound) {
  drag({W / 2, H / 2}, {{30, 0}, {2000, 3000}});
  EXPECT_DOUBLE_EQ(view->photo->x(), W);
  EXPECT_DOUBLE_EQ(view->photo->y(), H);
  drag({W / 2, H / 2}, {{-5000, -5000}});
  EXPECT_DOUBLE_EQ(view->photo->x(), 0);
  EXPECT_DOUBLE_EQ(view->photo->y(), 0);

  // Two fingers 200 px apart closing to 50: scale factor 0.25, added as -0.75 each time.
  auto pinch = [this](double from, double to) {
    touch(vesto::TouchPhase::Began, {W / 2 - 100, H / 2}, 1);
    touch(vesto::TouchPhase::Began, {W / 2 - 100 + from, H / 2}, 2);
    touch(vesto::TouchPhase::Moved, {W / 2 - 100 + to, H / 2}, 2);
    touch(vesto::TouchPhase::Ended, {W / 2 - 100 + to, H / 2}, 2);
    touch(vesto::TouchPhase::Ended, {W / 2 - 100, H / 2}, 1);
  };
  pinch(200, 50);
  EXPECT_NEAR(view->photo->scaleX(), 0.25, 1e-9);
  pinch(200, 50);
  EXPECT_NEAR(view->photo->scaleX(), -0.5, 1e-9);
  EXPECT_NEAR(view->photo->scaleY(), -0.5, 1e-9);
}

TEST_F(AdjustTest, BarAndSlidersFollowTheButtons) {
  const auto sliders = [this] {
    return std::vector<bool>{view->hueCursor->visible(), view->saturationCursor->visible(),
                             view->contrastCursor->visible()};
  };
  const auto flags = [this] { return std::vector<bool>{view->hueBool, view->saturationBool, view->contrastBool}; };
  EXPECT_FALSE(view->bar->visible());
  tapOn(view->settingsButton.get());
  EXPECT_TRUE(view->bar->visible());
  EXPECT_EQ(sliders(), (std::vector<bool>{false, false, false}));
  tapOn(view->hueButton.get());
  EXPECT_EQ(flags(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(sliders(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(upSkin(*view->hueButton), boothTexture("hue_active"));
  EXPECT_EQ(upSkin(*view->contrastButton), boothTexture("contrast_passive"));
  tapOn(view->contrastButton.get());
  EXPECT_EQ(flags(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(sliders(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(upSkin(*view->hueButton), boothTexture("hue_passive"));
  tapOn(view->contrastButton.get());
  EXPECT_EQ(flags(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(sliders(), (std::vector<bool>{false, false, false}));
  tapOn(view->saturationButton.get());
  tapOn(view->settingsButton.get());  // closes and resets the bar
  EXPECT_FALSE(view->bar->visible());
  EXPECT_EQ(flags(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(sliders(), (std::vector<bool>{false, false, false}));
  // Each slider spans the three bar buttons just under the bar.
  EXPECT_NEAR(view->hueCursor->width(), 3 * view->hueButton->width(), 1e-6);
  EXPECT_NEAR(view->hueCursor->y(), view->hueButton->getBounds(view).bottom(), 1e-6);
}

TEST_F(AdjustTest, SlidersFilterOnlyThePhotoAndANewForegroundResetsThem) {
  tapOn(view->settingsButton.get());
  tapOn(view->contrastButton.get());
  view->contrastCursor->slider->setValue(0.5);
  view->hueCursor->slider->setValue(0.25);
  EXPECT_DOUBLE_EQ(view->contrastValue, 0.5);
  EXPECT_DOUBLE_EQ(view->hueValue, 0.25);
  auto* filter = dynamic_cast<vesto::ColorMatrixFilter*>(view->photo->filter().get());
  ASSERT_NE(filter, nullptr);
  EXPECT_NEAR(filter->matrix()[18], 1.5, 1e-9);  // the contrast scales alpha as well
  EXPECT_EQ(view->foreGround->filter(), nullptr);

  choose("foreGround3");
  EXPECT_DOUBLE_EQ(view->contrastValue, 0);
  EXPECT_DOUBLE_EQ(view->hueValue, 0);
  EXPECT_DOUBLE_EQ(view->contrastCursor->slider->value(), 0);
  EXPECT_DOUBLE_EQ(view->hueCursor->slider->value(), 0);
  EXPECT_FALSE(view->bar->visible());
  EXPECT_FALSE(view->contrastBool);
  EXPECT_FALSE(view->contrastCursor->visible());
  // The sliders that went back to 0 said so: the photo's filter is the identity.
  filter = dynamic_cast<vesto::ColorMatrixFilter*>(view->photo->filter().get());
  ASSERT_NE(filter, nullptr);
  EXPECT_EQ(filter->matrix(), vesto::ColorMatrixFilter::identity());
  // One transform gesture, re-bound, whatever the number of choices.
  const auto* gesture = view->gesture.get();
  choose("foreGround4");
  EXPECT_EQ(view->gesture.get(), gesture);
}

// The composite is the foreground's on-screen rectangle as shown: the photo in the opening,
// black in the opening where the photo does not reach, the frame around; share.jpg holds it.
TEST_F(AdjustTest, ShareWritesTheCompositeOfTheForegroundsRectangle) {
  const QRectF f = foregroundRect();
  GlobalVars::CURRENT_CITY = QString();
  tapOn(view->shareButton.get());
  core::Loop::runPending();
  QImage saved;
  ASSERT_TRUE(saved.load(GlobalVars::SHARE_FILE));
  EXPECT_EQ(saved.size(), QSize(static_cast<int>(f.width()), static_cast<int>(f.height())));
  ASSERT_EQ(social->shares.size(), 1u);
  const auto& shared = social->shares[0];
  EXPECT_EQ(shared.picture.size(), saved.size());
  EXPECT_EQ(shared.subject, "PHOTOBOOTH WITH POKKO");
  EXPECT_EQ(shared.message, "I'm with my friend Pokko.");
  // Quality 1 for the file and for the bytes.
  int jpegs = 0;
  for (const auto& r : codecs->requests)
    if (r.kind.startsWith("jpeg")) {
      ++jpegs;
      EXPECT_DOUBLE_EQ(r.quality, 1);
    }
  EXPECT_EQ(jpegs, 2);

  // Below right of the photo's middle: the frame's bottom-left quarter (blue), the Android photo
  // being turned back a quarter; beside the photo inside the opening: black.
  const QPointF centre = QPointF(view->photo->x(), view->photo->y()) - f.topLeft();
  const QImage& pic = shared.picture;
  const QRgb inside = pic.pixel((centre + QPointF(30, 40)).toPoint());
  EXPECT_GT(qBlue(inside), 200);
  EXPECT_LT(qRed(inside), 60);
  const QRgb beside = pic.pixel((centre + QPointF(78, 0)).toPoint());
  EXPECT_EQ(beside & 0xFFFFFF, 0u);
  EXPECT_EQ(qAlpha(beside), 255);
}

// A photo scaled up over the whole stage shows only through the foreground's rectangle: the bands
// hide the rest, above and below it on a tall stage, on all four sides on a shorter one, where it
// is made smaller to stay clear of the buttons.
TEST_F(BoothTest, TheBandsHideThePhotoOutsideTheForeground) {
  struct Case {
    QSize stage;
    std::size_t strips;
  } cases[] = {{QSize(640, 1136), 2}, {QSize(640, 800), 4}};
  for (const auto& [stage, strips] : cases) {
    SCOPED_TRACE(stage.height());
    openBooth(stage.width(), stage.height());
    chooseFirstForeground();
    auto* view = booth->adjust.get();
    view->photo->setScale(12);
    const QRectF f = view->foreGround->getBounds(nullptr);
    const QRectF covered = view->photo->getBounds(nullptr);
    // Half-way across each strip outside the rectangle, where there is one; in the bottom one
    // right of the buttons.
    std::vector<QPointF> outside;
    if (f.top() >= 2) outside.push_back({W / 2, f.top() / 2});
    if (H - f.bottom() >= 2) outside.push_back({W * 0.85, (f.bottom() + H) / 2});
    if (f.left() >= 2) outside.push_back({f.left() / 2, H / 2});
    if (W - f.right() >= 2) outside.push_back({(f.right() + W) / 2, H / 2});
    ASSERT_EQ(outside.size(), strips);
    QImage shown;
    vesto::Renderer::render(stage2D(), shown, stage);
    for (const QPointF& at : outside) {
      ASSERT_TRUE(covered.contains(at));
      EXPECT_EQ(shown.pixel(at.toPoint()), 0xFF000000u) << at.x() << "," << at.y();
    }
    TearDown();
    SetUp();
  }
}

// The foreground fills the width of the design's stage, centred; on a shorter stage it is made
// smaller, still centred, so that it ends at the top of the button row instead of running under
// the buttons.
TEST_F(BoothTest, TheForegroundStaysAboveTheButtonRow) {
  struct Case {
    QSize stage;
    QRectF want;  // empty: centred, ending at the row's top
  } cases[] = {{QSize(640, 1136), QRectF(0, 88, 640, 960)}, {QSize(480, 800), {}}, {QSize(640, 800), {}}};
  for (const auto& [stage, want] : cases) {
    SCOPED_TRACE(stage.width() * 10000 + stage.height());
    openBooth(stage.width(), stage.height());
    chooseFirstForeground();
    auto* view = booth->adjust.get();
    const QRectF f = view->foreGround->getBounds(nullptr);
    double rowTop = H;
    for (PictureButton* b :
         {view->backButton.get(), view->cameraButton.get(), view->settingsButton.get(), view->shareButton.get()})
      rowTop = std::min(rowTop, b->getBounds(nullptr).top());
    EXPECT_NEAR(f.center().x(), W / 2, 0.5);
    EXPECT_NEAR(f.center().y(), H / 2, 0.5);
    EXPECT_NEAR(f.width() / f.height(), 640.0 / 960.0, 1e-3);
    if (!want.isEmpty()) {
      EXPECT_NEAR(f.left(), want.left(), 0.5);
      EXPECT_NEAR(f.top(), want.top(), 0.5);
      EXPECT_NEAR(f.width(), want.width(), 0.5);
      EXPECT_NEAR(f.height(), want.height(), 0.5);
      EXPECT_LE(f.bottom(), rowTop);
    } else {
      EXPECT_NEAR(f.bottom(), rowTop, 0.5);
    }
    // The share picture is what shows of it.
    EXPECT_EQ(view->composite().size(), QSize(int(f.width()), int(f.height())));
    TearDown();
    SetUp();
  }
}

TEST(ShareMessageTest, TemperatureInShortestFormAndTheFallbacks) {
  struct Case {
    QString city;
    double temperature;
    QString want;
  } cases[] = {
      {"Berlin", 12, "HELLO_FROM Berlin. TEMPERATUR_IS 12°C. WITH_POKKO"},
      {"Köln", -3.5, "HELLO_FROM Köln. TEMPERATUR_IS -3.5°C. WITH_POKKO"},
      {"Graz", 0.1, "HELLO_FROM Graz. TEMPERATUR_IS 0.1°C. WITH_POKKO"},
      {"Graz", std::nan(""), "WITH_POKKO"},
      {QString(), 20, "WITH_POKKO"},
  };
  for (const auto& c : cases) EXPECT_EQ(AdjustImageComponent::shareMessage(c.city, c.temperature), c.want);
}

TEST_F(BoothTest, ANewPhotoPassesThroughTheForegroundChoiceAgain) {
  openBooth();
  chooseFirstForeground();
  auto* view = booth->adjust.get();
  view->photo->setRotation(1);
  tapOn(view->cameraButton.get());  // back to the camera stage with a new preview
  pump(50);
  EXPECT_TRUE(booth->firstScreen->visible());
  EXPECT_FALSE(booth->adjust->visible());
  ASSERT_NE(doc->_photoComponent, nullptr);
  takePhoto();
  EXPECT_TRUE(booth->pager->visible());
  EXPECT_FALSE(booth->adjust->visible());
  EXPECT_EQ(view->photo->filter(), nullptr);
  EXPECT_NEAR(view->photo->rotation(), -M_PI / 2, 1e-12);
  // Back from the adjustment view closes the booth and the preview is gone.
  tapOn(booth->pager->pictures[0].get());
  pump(50);
  tapOn(view->backButton.get());
  pump(50);
  EXPECT_EQ(manager().getObjClass("PhotoBooth"), nullptr);
  EXPECT_EQ(doc->_photoComponent, nullptr);
}

// Back on the camera stage takes the preview away before the close begins, not only when the
// closing screen tidies up.
TEST_F(BoothTest, BackFromTheCameraStageRemovesThePreviewBeforeTheClose) {
  openBooth();
  ASSERT_NE(doc->_photoComponent, nullptr);
  std::vector<std::string> heard;
  for (const std::string& type :
       {PhotoBoothEvents::PhotoBoothEvents_REMOVE, NavEvents::NavEvent_PHOTOBOOTH_STOP, NavEvents::NavEvent_RESUME})
    stage2D().addEventListener(type, nullptr, "order" + type, [&, type](core::Event&) {
      heard.push_back(type + (doc->_photoComponent ? " with preview" : ""));
    });
  tapOn(booth->backButton.get());
  pump(50);
  // The screen manager heard the STOP before this test's listener did: the close (the menu's
  // RESUME, then the screen's own REMOVE) lies inside it.
  EXPECT_EQ(heard,
            (std::vector<std::string>{PhotoBoothEvents::PhotoBoothEvents_REMOVE, NavEvents::NavEvent_RESUME,
                                      PhotoBoothEvents::PhotoBoothEvents_REMOVE, NavEvents::NavEvent_PHOTOBOOTH_STOP}));
  EXPECT_EQ(manager().getObjClass("PhotoBooth"), nullptr);
}

TEST_F(BoothTest, WithoutACameraTheBoothStaysAtItsCameraStage) {
  cameras->supported = false;
  cameras->list.clear();
  cameras->preferred = -1;
  openBooth();
  tapOn(booth->cameraButton.get());
  pump(50);
  EXPECT_TRUE(booth->firstScreen->visible());
  EXPECT_FALSE(booth->pager->visible());
  tapOn(booth->backButton.get());
  pump(50);
  EXPECT_EQ(manager().getObjClass("PhotoBooth"), nullptr);
}

}  // namespace
