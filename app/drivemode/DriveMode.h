#pragma once

#include <memory>
#include <vector>

#include "BasicView.h"
#include "drivemode/MascotTilt.h"
#include "vesto/Texture.h"

namespace vesto {
class FrameClip;
class Image;
class Shape;
}  // namespace vesto
class Mood;
class MoodEvents;
class PictureButton;
class SensorEvents;
class SME_Manager;
class VideoEvents;

// Drive mode: the road loops behind the mascot on his skateboard, who leans with the phone's
// sideways tilt (one of 51 frames per accelerometer sample); the stop picture fades in while the
// car stands (below 2 km/h) and out when it moves. While the screen is open the rule engine runs
// and its video requests are passed on from this screen to the native layer. Buttons: back,
// share (the mood picker over the screen, the engine paused meanwhile) and calibrate. A return
// of the app from the background closes the screen, and a recommendation open over it first.
class DriveMode : public BasicView {
 public:
  // The road clip's rate.
  static constexpr double ROAD_FPS = 24;
  // Below this speed the car stands.
  static constexpr double STOP_KMH = 2;
  // The stop picture's fade, in seconds.
  static constexpr double FADE_SECONDS = 0.4;

  DriveMode();
  ~DriveMode() override;

  // Teardown before disposal: listeners, road and mascot, the sensor feed and the engine paused.
  void removeEvents() override;
  // Passes a video request of the engine on from this screen (it bubbles to the native layer).
  void playVideo(VideoEvents& e);

  // The name of lean frame n: "SK8correction_000" and n without leading zeros.
  static QString frameName(int n);

  std::shared_ptr<vesto::FrameClip> road;
  std::shared_ptr<vesto::Image> stopPicture;
  std::shared_ptr<vesto::Image> mascot;
  std::shared_ptr<PictureButton> backButton;
  std::shared_ptr<PictureButton> shareButton;
  std::shared_ptr<PictureButton> calibrateButton;
  // The mood picker and its black backing, while open.
  std::shared_ptr<vesto::Shape> moodBacking;
  std::shared_ptr<Mood> mood;
  // The frame the mascot shows.
  int mascotFrame = MascotTilt::CALIBRATED_FRAME;
  // The car stands (the stop picture is, or is fading, in).
  bool stopped = true;

 protected:
  void initSpecificElement() override;
  void addSpecificElement() override;
  void portraitHandler() override;

 private:
  void showFrame(int n);
  void onAcceleration(SensorEvents& e);
  void onSpeed(SensorEvents& e);
  void openMood();
  void onMoodClose(MoodEvents& e);
  void calibrate();
  void onActivate();

  MascotTilt tilt_;
  std::vector<vesto::TexturePtr> frames_;
  // The rule engine while the screen holds it.
  SME_Manager* engine_ = nullptr;
};
