#pragma once

#include <QRect>
#include <QString>
#include <memory>

#include "core/Timer.h"
#include "device/VideoStream.h"
#include "native/Video.h"
#include "native/VideoPlane.h"
#include "vesto/DisplayObjectContainer.h"
#include "vesto/Image.h"
#include "vesto/Quad.h"
#include "vesto/TouchEvent.h"

namespace gestures {
class TapGesture;
}
namespace native {
class NativeStage;
}
class VideoContour;

// Plays one video file full screen on the native layer and reports its end with a plain
// "END_STAGE_VIDEO" on the native stage, once. The picture shows on the hardware video plane
// while the platform offers it and on a video object at the bottom of the native display list
// otherwise, fitted to the stage with its proportions kept. Above it lie a fully transparent
// touch surface over the whole screen, the overlay for the reward and rule videos, and the skip
// control, which appears 1 s after play starts; from then on a tap anywhere ends the video.
// Rule videos (drive mode) play up to three times and at most 10 s from the player's arrival.
// Nothing happens until the player is put on the native stage.
class SimpleStageVideo : public vesto::Sprite {
 public:
  static constexpr double DISPLAY_TIME = 1000;
  static constexpr double STOP_VIDEO_TIMER = 10000;
  static inline const std::string END_STAGE_VIDEO = "END_STAGE_VIDEO";
  // The installed reward video, which gets the stroke game's overlay.
  static inline const QString REWARD_VIDEO = QStringLiteral("assets/strokePokko/lickScreen.mp4");

  explicit SimpleStageVideo(QString file, bool isDriveMode = false, QString subtitle = {}, QString code = {});
  ~SimpleStageVideo() override;

  // Puts this player into the native layer host as the player of VideoEvents_PLAY_STAGE.
  static void registerWithHost();

  // The video's rectangle on a W x H stage for a video of w x h, whole pixels; 0 x 0 (placed as
  // an empty video) while the size is unknown.
  static QRect fitRect(int w, int h, double W, double H, const QString& vidLocation);

  // Set before the player goes on the stage.
  QString vidLocation = QStringLiteral("center");
  bool skipButton = false;
  // Replays done in drive mode.
  int loop = 0;
  std::shared_ptr<vesto::Image> skipOffBmp, skipOnBmp;

  // For tests and the host's drawing.
  QRect videoRect() const { return rect_; }
  bool onPlane() const { return planeInUse_; }
  bool onVideoObject() const { return videoInUse_; }
  bool played() const { return played_; }
  bool ended() const { return ended_; }
  const std::shared_ptr<vesto::Quad>& touchSurface() const { return touchSurface_; }
  const std::shared_ptr<VideoContour>& overlay() const { return overlay_; }
  const std::shared_ptr<native::Video>& videoObject() const { return video_; }
  const std::shared_ptr<device::VideoStream>& stream() const { return stream_; }

 private:
  void onAddedToStage();
  void onAvailability(native::VideoPlaneAvailabilityEvent& e);
  void toggleStageVideo(bool available);
  void onResize();
  void onSkipTimer();
  void onTouch(vesto::TouchEvent& e);
  void showSkip(bool pressed);
  void onNetStatus();
  void onStreamError(device::VideoErrorEvent& e);
  void stopVideo();

  QString file_;
  bool isDriveMode_;
  QString subtitle_, code_;
  native::NativeStage* ns_ = nullptr;
  std::shared_ptr<vesto::Quad> touchSurface_;
  std::shared_ptr<VideoContour> overlay_;
  std::shared_ptr<core::Timer> capTimer_, skipTimer_;
  std::shared_ptr<device::VideoStream> stream_;
  std::shared_ptr<native::VideoPlane> plane_;
  std::shared_ptr<native::Video> video_;
  std::shared_ptr<gestures::TapGesture> tap_;
  bool planeInUse_ = false, videoInUse_ = false;
  bool played_ = false, arrived_ = false, ended_ = false, errorLogged_ = false;
  QRect rect_;
};
