#pragma once

#include <QString>
#include <memory>

#include "IScreen.h"
#include "vesto/DisplayObjectContainer.h"

namespace vesto {
class Image;
class TextField;
}  // namespace vesto
class PictureButton;
class SensorEvents;

// The dashboard instrument: over the instrument picture, a car seen from the front turns with the
// phone's roll and one seen from the side with its pitch, each with its angle; the outside
// temperature, the city in capitals and a picture of the current weather. Refresh recalibrates
// the tilt, back closes the screen, and so does a return of the app from the background. All
// parts sit in one group laid out in the pixels of the picture "background", scaled so that the
// group is as high as the stage.
class DashBoard : public vesto::Sprite, public IScreen {
 public:
  // Weight of a new accelerometer sample in the tilt filter.
  static constexpr double FACTOR = 0.3;

  DashBoard();
  ~DashBoard() override;

  // Drops every subscription of the screen and pauses the sensor feed.
  void removeEvents() override;

  // A rotation in degrees brought into -180..180 by whole turns.
  static double wrapDegrees(double degrees);
  // An angle as shown: rounded to the nearest whole degree (halves upward), never "-0", and "°".
  static QString angleText(double degrees);
  // A temperature as shown: whole degrees Celsius and "°C" ("" for NaN).
  static QString temperatureText(double celsius);

  // The parts, from the build on (tests read them).
  std::shared_ptr<vesto::Sprite> group;
  std::shared_ptr<vesto::Image> background;
  std::shared_ptr<vesto::TextField> temperature;
  std::shared_ptr<vesto::TextField> frontAngle;
  std::shared_ptr<vesto::TextField> sideAngle;
  std::shared_ptr<vesto::Image> frontCar;
  std::shared_ptr<vesto::Image> sideCar;
  std::shared_ptr<vesto::TextField> city;
  std::shared_ptr<PictureButton> backButton;
  std::shared_ptr<PictureButton> refreshButton;
  // Added on the first weather answer with a condition.
  std::shared_ptr<vesto::Image> weatherPicture;
  // The condition shown last ("" before any).
  QString lastCondition;

 private:
  void onAddedToStage();
  void build();
  void scaleToStage();
  void onAcceleration(SensorEvents& e);
  void onWeather(SensorEvents& e);
  void refresh();
  void onActivate();

  double filteredX_ = 0, filteredY_ = 0, filteredZ_ = 0;
  double referenceX_ = 0, referenceY_ = 0, referenceZ_ = 0;
  bool takeReference_ = true;
  bool built_ = false;
};
