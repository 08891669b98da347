/*
 * Checks the dashboard screen: its angle and temperature texts, the two cars that follow the tilt,
 * the weather display and the ways to close it. The text functions are static and are tested
 * without the app. The other tests boot the menu, open the screen by its START event and then feed
 * it accelerometer readings or weather replies through the fakes of DriveTest, checking the public
 * parts of the screen after each step.
 */
#include "DriveFixture.h"
#include "button/PictureButton.h"
#include "dashBoard/DashBoard.h"
#include "locale/CatalogueText.h"
#include "vesto/Image.h"
#include "vesto/TextField.h"

namespace {

class DashBoardTest : public DriveTest {
 protected:
  std::shared_ptr<DashBoard> openDashBoard() {
    bootMenu();
    auto d = open<DashBoard>(NavEvents::NavEvent_DASHBOARD_START, "DashBoard");
    // A fatal ASSERT needs a function that returns void, so this one can just record the failure.
    // The callers therefore check the pointer again before they use it.
    EXPECT_TRUE(d && d->group) << "the dashboard is built";
    return d;
  }
  // rotation() is in radians, while the texts show degrees.
  static double degrees(const std::shared_ptr<vesto::Image>& car) { return car->rotation() * 180 / M_PI; }
};

}  // namespace

TEST(DashBoardTextTest, AnglesWrapAndRound) {
  // A full turn is added or taken off until the angle lies within half a turn: 190 - 360 = -170
  // and -190 + 360 = 170. The value 540 ends at 180, not at -180.
  const std::pair<double, double> wraps[] = {{-360, 0}, {-270, 90}, {190, -170}, {-190, 170}, {540, 180}, {-179, -179}};
  for (const auto& [in, out] : wraps) EXPECT_DOUBLE_EQ(DashBoard::wrapDegrees(in), out) << in;
  // Halves round upwards, also below zero: 0.5 gives 1, -0.5 gives 0 and -1.5 gives -1, while -1.6
  // gives -2. A result of zero is shown without a minus sign.
  const std::pair<double, const char*> texts[] = {{0.5, "1°"},   {-0.5, "0°"},    {-0.4, "0°"},   {-1.5, "-1°"},
                                                  {-1.6, "-2°"}, {179.6, "180°"}, {-180, "-180°"}};
  for (const auto& [in, out] : texts) EXPECT_EQ(DashBoard::angleText(in), QString::fromUtf8(out)) << in;
  EXPECT_EQ(DashBoard::temperatureText(-3), QString::fromUtf8("-3°C"));
  EXPECT_EQ(DashBoard::temperatureText(-0.2), QString::fromUtf8("0°C"));
  EXPECT_EQ(DashBoard::temperatureText(NAN), "");
}

TEST_F(DashBoardTest, CarsFollowTheTiltFromTheReference) {
  auto d = openDashBoard();
  ASSERT_TRUE(d);
  // The group fills the stage height from the top left.
  EXPECT_NEAR(d->group->getBounds(&stage2D()).height(), H, 0.5);
  EXPECT_NEAR(d->group->getBounds(&stage2D()).top(), 0, 0.5);

  // Held still in portrait: both cars straight, both texts zero.
  tilt(0, 1, 0);
  EXPECT_EQ(d->frontAngle->text(), QString::fromUtf8("0°"));
  EXPECT_EQ(d->sideAngle->text(), QString::fromUtf8("0°"));
  EXPECT_NEAR(degrees(d->frontCar), 0, 1e-9);

  // Rolled a quarter turn, and pitched.
  hold(1, -1, 0);
  EXPECT_EQ(d->frontAngle->text(), QString::fromUtf8("90°"));
  EXPECT_NEAR(degrees(d->frontCar), 90, 1e-6);
  hold(0, 0, 1);
  EXPECT_EQ(d->sideAngle->text(), QString::fromUtf8("-45°"));

  // Past half a turn the front angle jumps from 180 to -180, never beyond.
  hold(0.01, -2, 0);
  EXPECT_EQ(d->frontAngle->text(), QString::fromUtf8("179°"));
  hold(-0.01, -2, 0);
  EXPECT_EQ(d->frontAngle->text(), QString::fromUtf8("-179°"));

  // Refresh: cars straight at once, texts kept, and the next reading is the new reference.
  const QPointF at = d->refreshButton->getBounds(nullptr).center();
  tap(at);
  EXPECT_EQ(d->frontCar->rotation(), 0);
  EXPECT_EQ(d->sideCar->rotation(), 0);
  EXPECT_EQ(d->frontAngle->text(), QString::fromUtf8("-179°"));
  // One reading is enough this time, since it becomes the reference itself and the angles are
  // measured against it. Both texts are therefore zero although the device is tilted.
  tilt(0.4, 0.9, 0.3);
  EXPECT_EQ(d->frontAngle->text(), QString::fromUtf8("0°"));
  EXPECT_EQ(d->sideAngle->text(), QString::fromUtf8("0°"));
}

TEST_F(DashBoardTest, WeatherAnswersFillCityTemperatureAndPicture) {
  auto d = openDashBoard();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->city->text(), catalogueText("SEARCHING_GPS"));
  EXPECT_EQ(d->temperature->text(), "");

  // A code that names no condition yet adds no picture.
  weatherReply(reply("Ulm", "-3.5", "905"));
  EXPECT_EQ(d->city->text(), "ULM");
  EXPECT_EQ(d->temperature->text(), QString::fromUtf8("-3°C"));
  EXPECT_FALSE(d->weatherPicture);

  // The font size depends on the length of the name: ten characters, the space included, still get
  // 48, and eleven get 30.
  const struct {
    const char* city;
    double size;
  } cities[] = {{"Ab Cdefghi", 48}, {"Ab Cdefghij", 30}};
  for (const auto& c : cities) {
    weatherReply(reply(c.city, "0", "804"));
    EXPECT_EQ(d->city->text(), QString(c.city).toUpper());
    EXPECT_EQ(d->city->fontSize(), c.size) << c.city;
  }
  EXPECT_EQ(d->temperature->text(), QString::fromUtf8("0°C"));

  // Added once, on top; the same condition again changes nothing; a new one swaps the picture.
  auto picture = d->weatherPicture;
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->texture()->name(), "BrokenClouds");
  EXPECT_EQ(d->group->getChildAt(d->group->numChildren() - 1), picture);
  // The revision tells whether the image was touched at all. Codes 804 and 803 share one picture,
  // so it must stay the same.
  const auto revision = picture->revision();
  weatherReply(reply("Ulm", "1", "803"));
  EXPECT_EQ(picture->revision(), revision);
  weatherReply(reply("Ulm", "1", "501"));
  // The image object is kept and just gets another texture, so its place in the group does not
  // change.
  EXPECT_EQ(d->weatherPicture, picture);
  EXPECT_EQ(picture->texture()->name(), "Rain");
  int pictures = 0;
  // Each comparison adds 1 or 0, so the sum is the number of times the picture is in the group.
  for (int i = 0; i < d->group->numChildren(); ++i) pictures += d->group->getChildAt(i) == picture;
  EXPECT_EQ(pictures, 1);

  // The picture takes no touch: what lies under it does.
  const QPointF inside = picture->getBounds(nullptr).center();
  EXPECT_NE(stage2D().hitTest(inside), picture.get());
}

TEST_F(DashBoardTest, BackButtonAndReturnFromBackgroundClose) {
  auto d = openDashBoard();
  ASSERT_TRUE(d);
  EXPECT_TRUE(SensorManager::instance().hasAccelerometer());
  // Brings the weather picture in first, so that the screen is closed with it in place.
  weatherReply(reply("Ulm", "1", "800"));
  tap(d->backButton->getBounds(nullptr).center());
  frames(1);
  EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "NONE");
  EXPECT_FALSE(manager().getObjClass("DashBoard"));
  // Closing must also let go of the accelerometer, which was in use while the screen was open.
  EXPECT_FALSE(SensorManager::instance().hasAccelerometer());

  d = open<DashBoard>(NavEvents::NavEvent_DASHBOARD_START, "DashBoard");
  ASSERT_TRUE(d);
  EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "[class DashBoard]");
  backgroundAndBack();
  EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "NONE");
  EXPECT_FALSE(manager().getObjClass("DashBoard"));
  EXPECT_FALSE(SensorManager::instance().hasAccelerometer());
  // d still holds the closed screen, so its state can be asked after the manager has dropped it.
  EXPECT_TRUE(d->isDisposed());
}
