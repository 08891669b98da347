/*
 * Draws an instrument panel that shows the phone's tilt on two car pictures, together with the
 * temperature, city and weather. Once on the stage, the screen waits for the load-finished event;
 * build() then creates the parts, subscribes to the sensor feed and resumes it. From there
 * acceleration events drive the cars through a smoothing filter and a stored reference, and
 * weather events drive the texts and the weather picture. refresh() clears the filter and lets the
 * next sample set the new zero position. removeEvents() undoes the subscriptions and pauses the
 * feed.
 */
#include "dashBoard/DashBoard.h"

#include <cmath>
#include <numbers>

#include "InterfaceManager.h"
#include "SensorManager.h"
#include "button/PictureButton.h"
#include "device/Application.h"
#include "device/Services.h"
#include "events/LoadEvents.h"
#include "events/NavEvents.h"
#include "events/SensorEvents.h"
#include "globalvars/GlobalVars.h"
#include "locale/CatalogueText.h"
#include "ui/vesto_ui/SizeUI_Vesto.h"
#include "vesto/Image.h"
#include "vesto/Stage.h"
#include "vesto/TextField.h"

namespace {

constexpr unsigned kCyan = 0x00D8FE;
constexpr double kDegree = std::numbers::pi / 180;

// A text in a design box, aligned left and centred vertically.
std::shared_ptr<vesto::TextField> textIn(double w, double h, const QString& text, const QString& font, double size,
                                         unsigned colour, double x, double y) {
  auto t = std::make_shared<vesto::TextField>(w, h, text, font, size, colour);
  t->setHAlign(vesto::HAlign::Left);
  t->setVAlign(vesto::VAlign::Center);
  t->setPosition(x, y);
  return t;
}

std::shared_ptr<vesto::Image> picture(const QString& name) {
  auto& assets = GlobalVars::ASSETS_MANAGER_DASHBOARD;
  return std::make_shared<vesto::Image>(assets ? assets->getTexture(name) : nullptr);
}

// A whole number as shown: halves go up and a rounded zero has no sign.
QString wholeNumber(double v) {
  // floor(v + 0.5) rounds halves upward for both signs: 2.5 gives 3 and -2.5 gives -2.
  double r = std::floor(v + 0.5);
  if (r == 0) r = 0;  // -0 becomes 0
  return QString::number(r, 'f', 0);
}

}  // namespace

DashBoard::DashBoard() {
  device::Services::application().addEventListener(device::Application::ACTIVATE, this, &DashBoard::onActivate);
  addEventListener(ADDED_TO_STAGE, this, &DashBoard::onAddedToStage);
}

DashBoard::~DashBoard() = default;

double DashBoard::wrapDegrees(double degrees) {
  // fmod keeps the sign and leaves less than one turn, so a single correction is enough: 270
  // becomes -90, -270 becomes 90, and 180 and -180 stay as they are.
  double r = std::fmod(degrees, 360.0);
  if (r > 180) r -= 360;
  if (r < -180) r += 360;
  return r;
}

QString DashBoard::angleText(double degrees) {
  if (!std::isfinite(degrees)) return {};
  return wholeNumber(degrees) + QStringLiteral("°");
}

QString DashBoard::temperatureText(double celsius) {
  if (!std::isfinite(celsius)) return {};
  return wholeNumber(celsius) + QStringLiteral("°C");
}

void DashBoard::onAddedToStage() {
  vesto::Stage* st = stage();
  if (!st) return;
  st->setColor(0x000000);
  st->addEventListener(LoadEvents::LoadEvent_FINISHED, this, &DashBoard::build);
  // The listener is in place before UpdateSize() is called. Until build() has made the group,
  // scaleToStage() returns at once.
  SizeUI_Vesto::getInstance().addEventListener(SizeUIBase::DONE_RESIZE, this, &DashBoard::scaleToStage);
  SizeUI_Vesto::getInstance().UpdateSize();
}

void DashBoard::build() {
  if (vesto::Stage* st = stage()) st->removeEventListener(LoadEvents::LoadEvent_FINISHED, this, &DashBoard::build);
  if (built_) return;
  built_ = true;
  group = std::make_shared<vesto::Sprite>();
  background = picture("background");
  temperature = textIn(375, 115, {}, "korvelHd", 72, kCyan, 330, 259);
  frontAngle = textIn(375, 115, {}, "korvelHd", 36, 0xFFFFFF, 365, 600);
  sideAngle = textIn(375, 115, {}, "korvelHd", 36, 0xFFFFFF, 145, 600);
  frontCar = picture("carface");
  sideCar = picture("carside");
  for (const auto& [car, x] : {std::pair{frontCar, 398.0}, std::pair{sideCar, 157.0}}) {
    // With the pivot in the middle, the car turns about its own centre and setPosition() places
    // that centre.
    car->setPivotX(car->width() / 2);
    car->setPivotY(car->height() / 2);
    car->setPosition(x, 550);
    car->setBlendMode(vesto::BlendMode::Screen);
  }
  city = textIn(365, 115, catalogueText("SEARCHING_GPS"), "digit", 48, kCyan, 55, 765);
  backButton = std::make_shared<PictureButton>("back_passive", "back_active");
  backButton->setPivotY(backButton->height() / 2);
  backButton->setPosition(55, 765 + 2 * 115);
  backButton->onTap([this] {
    // Taps stop before the event goes out, so a quick second tap does not ask for the stop twice.
    backButton->stopTaps();
    NavEvents stop(NavEvents::NavEvent_DASHBOARD_STOP);
    dispatchEvent(stop);
  });
  refreshButton =
      std::make_shared<PictureButton>("refresh-passif", "refresh-actif", GlobalVars::ASSETS_MANAGER_DASHBOARD);
  refreshButton->setPivotX(refreshButton->width() / 2);
  refreshButton->setPivotY(refreshButton->height() / 2);
  refreshButton->setPosition(275, 665);
  refreshButton->onTap([this] { refresh(); });
  for (const vesto::DisplayObjectPtr& part :
       {vesto::DisplayObjectPtr(background), vesto::DisplayObjectPtr(temperature), vesto::DisplayObjectPtr(frontAngle),
        vesto::DisplayObjectPtr(sideAngle), vesto::DisplayObjectPtr(frontCar), vesto::DisplayObjectPtr(sideCar),
        vesto::DisplayObjectPtr(city), vesto::DisplayObjectPtr(backButton), vesto::DisplayObjectPtr(refreshButton)})
    group->addChild(part);
  addChild(group);

  SensorManager& feed = SensorManager::instance();
  feed.addEventListener(SensorEvents::SensorEvents_ACCE, this, &DashBoard::onAcceleration);
  feed.addEventListener(SensorEvents::SensorEvents_GEOLOC, this, &DashBoard::onWeather);
  feed.resume();
  scaleToStage();
}

void DashBoard::scaleToStage() {
  vesto::Stage* st = stage();
  if (!group || !st) return;
  // The scale goes back to 1 first so that the height is the unscaled one; otherwise the old
  // factor would enter the new. A group 1000 high on a stage 1500 high gets 1.5.
  group->setScale(1);
  const double h = group->height();
  if (h > 0) group->setScale(st->stageHeight() / h);
  group->setPosition(0, 0);
}

void DashBoard::onAcceleration(SensorEvents& e) {
  if (!e.event) return;
  const AccelerometerReading& a = *e.event;
  // The first sample after the start or a refresh becomes the reference. With the filter at 0 and
  // accelerationX 1, the reference is 0.3 and filteredX_ comes out as 0.3 - 0.3 = 0; it stays 0
  // while the phone is held still.
  if (takeReference_) {
    takeReference_ = false;
    referenceX_ = FACTOR * a.accelerationX + (1 - FACTOR) * filteredX_;
    referenceY_ = FACTOR * a.accelerationY + (1 - FACTOR) * filteredY_;
    referenceZ_ = FACTOR * a.accelerationZ + (1 - FACTOR) * filteredZ_;
  }
  filteredX_ = FACTOR * a.accelerationX + (1 - FACTOR) * filteredX_ - referenceX_;
  filteredZ_ = FACTOR * a.accelerationZ + (1 - FACTOR) * filteredZ_ - referenceZ_;
  // The Y reference is added, not subtracted: a still phone would otherwise bring all three values
  // to 0 and leave atan2 no direction. With accelerationY 1 throughout, the value goes 0.6, 1.02
  // and on towards 2.
  filteredY_ = FACTOR * a.accelerationY + (1 - FACTOR) * filteredY_ + referenceY_;
  // At the reference position X is 0 and Y is, say, 2, so atan2 gives 90 degrees, -90 - 270 is
  // -360, and wrapping makes it 0: the car stands level.
  const double front = wrapDegrees(-std::atan2(filteredY_, filteredX_) / kDegree - 270);
  const double side = wrapDegrees(-std::atan2(filteredZ_, filteredY_) / kDegree);
  if (!frontCar || !std::isfinite(front) || !std::isfinite(side)) return;
  frontCar->setRotation(front * kDegree);
  sideCar->setRotation(side * kDegree);
  frontAngle->setText(angleText(front));
  sideAngle->setText(angleText(side));
}

void DashBoard::onWeather(SensorEvents& e) {
  if (!city) return;
  const SensorManager& feed = SensorManager::instance();
  const QString name = feed.city.toUpper();
  // Names of more than ten characters get the smaller font, as the text box has a fixed width.
  city->setFontSize(name.size() > 10 ? 30 : 48);
  city->setText(name);
  if (!std::isnan(e.temperature)) temperature->setText(temperatureText(e.temperature));
  const QString condition = feed.weatherCondition;
  // The condition doubles as the texture name; an empty or unchanged one keeps the present
  // picture.
  if (condition.isEmpty() || condition == lastCondition) return;
  lastCondition = condition;
  auto texture =
      GlobalVars::ASSETS_MANAGER_DASHBOARD ? GlobalVars::ASSETS_MANAGER_DASHBOARD->getTexture(condition) : nullptr;
  if (!weatherPicture) {
    weatherPicture = std::make_shared<vesto::Image>(texture);
    // Drawn over the buttons' corner of the design space: it must not take their taps.
    weatherPicture->setTouchable(false);
    weatherPicture->setPosition(0, 0);
    group->addChild(weatherPicture);
  } else {
    weatherPicture->setTexture(texture);
  }
}

// Sets the cars level and clears the filter, so the reference taken from the next sample carries
// nothing of the old position.
void DashBoard::refresh() {
  if (frontCar) frontCar->setRotation(0);
  if (sideCar) sideCar->setRotation(0);
  filteredX_ = filteredY_ = filteredZ_ = 0;
  takeReference_ = true;
}

void DashBoard::onActivate() {
  NavEvents stop(NavEvents::NavEvent_DASHBOARD_STOP);
  InterfaceManager::getInstance().stopApp(stop);
}

// The load listener is removed only while the screen is still on the stage, since it is reached
// through stage().
void DashBoard::removeEvents() {
  removeEventListener(ADDED_TO_STAGE, this, &DashBoard::onAddedToStage);
  device::Services::application().removeEventListener(device::Application::ACTIVATE, this, &DashBoard::onActivate);
  SizeUI_Vesto::getInstance().removeEventListener(SizeUIBase::DONE_RESIZE, this, &DashBoard::scaleToStage);
  if (vesto::Stage* st = stage()) st->removeEventListener(LoadEvents::LoadEvent_FINISHED, this, &DashBoard::build);
  if (backButton) backButton->stopTaps();
  // A feed that does not exist has nothing to pause; making one here would start it first.
  if (!SensorManager::hasInstance()) return;
  SensorManager& feed = SensorManager::instance();
  feed.pause();
  feed.removeEventListener(SensorEvents::SensorEvents_ACCE, this, &DashBoard::onAcceleration);
  feed.removeEventListener(SensorEvents::SensorEvents_GEOLOC, this, &DashBoard::onWeather);
}
