#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/FrameTicker.h"
#include "native/VideoPlane.h"
#include "vesto/Stage.h"
#include "vesto/Vesto.h"

namespace native {

// Where the stage sits in the screen when their sizes differ.
enum class StageAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
// How the stage is scaled to the screen.
enum class StageScaleMode { NoScale, ShowAll, ExactFit, NoBorder };
// The rendering quality the app asks for.
enum class StageQuality { Low, Medium, High, Best };
// The aspect the app asks for: any, or held in portrait or landscape.
enum class StageAspectRatio { Any, Portrait, Landscape };
// How the stage is turned against the device's natural (portrait) position.
enum class StageOrientation { Default, RotatedRight, RotatedLeft, UpsideDown };

// True for the two upright orientations.
bool isPortrait(StageOrientation o);

// Dispatched on the native stage when the device turns. ORIENTATION_CHANGING comes first and
// may be cancelled with preventDefault(); when it is not, the stage turns and
// ORIENTATION_CHANGE follows.
class StageOrientationEvent : public core::Event {
 public:
  static inline const std::string ORIENTATION_CHANGING = "orientationChanging";
  static inline const std::string ORIENTATION_CHANGE = "orientationChange";

  StageOrientationEvent(std::string type, StageOrientation before, StageOrientation after)
      : core::Event(std::move(type), false), beforeOrientation(before), afterOrientation(after) {}
  CORE_EVENT_CLONE(StageOrientationEvent)

  StageOrientation beforeOrientation;
  StageOrientation afterOrientation;
};

// The root of the native display layer, drawn above the 2D scene. It owns the app's frame
// ticks, the stage settings, the orientation and the GPU layer the 2D scene draws into.
// Native display objects are plain vesto objects added to it.
class NativeStage : public vesto::Stage {
 public:
  // Dispatched on the native stage after every frame, once every subscriber has run; the host
  // paints then.
  static inline const std::string EXIT_FRAME = "exitFrame";

  NativeStage(double width, double height);
  ~NativeStage() override;

  // The native stage of the running app (the one created last that still exists), or nullptr.
  static NativeStage* current();

  // Frames a second of the app's one frame tick (40 unless set).
  double frameRate() const { return ticker_.frameRate(); }
  void setFrameRate(double fps) { ticker_.setFrameRate(fps); }
  // Starts and stops the frame ticks; each tick drives core::FrameHub, then the native stage's
  // ENTER_FRAME listeners, then EXIT_FRAME.
  void startFrames() { ticker_.start(); }
  void stopFrames() { ticker_.stop(); }
  bool framesRunning() const { return ticker_.running(); }
  // The next frame tick comes on the next turn of the loop rather than at its time.
  void frameSoon() { ticker_.tickSoon(); }

  // Stage settings the app makes; stored for the host, which shows the stage unscaled at the
  // top left.
  StageAlign align() const { return align_; }
  void setAlign(StageAlign a) { align_ = a; }
  StageScaleMode scaleMode() const { return scaleMode_; }
  void setScaleMode(StageScaleMode m) { scaleMode_ = m; }
  StageQuality quality() const { return quality_; }
  void setQuality(StageQuality q) { quality_ = q; }

  // Holds the stage in an aspect. Asking for portrait while the stage lies in landscape (or the
  // reverse) turns it at once, without ORIENTATION_CHANGING; any lets the device turn it again.
  StageAspectRatio aspectRatio() const { return aspect_; }
  void setAspectRatio(StageAspectRatio aspect);
  // While false, the stage does not follow the device's turns at all.
  bool autoOrients() const { return autoOrients_; }
  void setAutoOrients(bool on) { autoOrients_ = on; }
  StageOrientation orientation() const { return orientation_; }
  // Turns the stage on the app's own request: ORIENTATION_CHANGE and a resize, no
  // ORIENTATION_CHANGING.
  void setOrientation(StageOrientation after);

  // Host side: the device was turned to after. Unless the stage holds still (autoOrients off, an
  // aspect it would leave, or the orientation it has), ORIENTATION_CHANGING is dispatched; when
  // no listener cancels it, the stage turns (width and height swap between portrait and
  // landscape), ORIENTATION_CHANGE and a resize follow, and the result is true.
  bool deviceTurned(StageOrientation after);

  // Dispatches the resize notice now, with the current size, inside this call.
  void dispatchResize() { resize(stageWidth(), stageHeight()); }

  // The hardware video planes beneath both layers: the one plane while it is available, none
  // otherwise.
  std::vector<std::shared_ptr<VideoPlane>> videoPlanes() const;
  bool videoPlaneAvailable() const { return planeAvailable_; }
  // Asks for a VideoPlaneAvailabilityEvent with the present answer on the next loop turn.
  void requestVideoAvailability();
  // Host side: the plane comes or goes; a change is told at once with a
  // VideoPlaneAvailabilityEvent. The plane stays the same object across changes.
  void setVideoPlaneAvailable(bool available);
  // Host side: the plane whatever its availability, for painting.
  VideoPlane& videoPlane() { return *plane_; }

  // The GPU layers under the native layer; there is one. Hiding it hides the 2D scene.
  const std::vector<std::shared_ptr<vesto::GpuLayer>>& gpuLayers() const { return layers_; }

 private:
  void turnTo(StageOrientation after);
  void onFrame(double passedSeconds);

  core::FrameTicker ticker_;
  StageAlign align_ = StageAlign::TopLeft;
  StageScaleMode scaleMode_ = StageScaleMode::NoScale;
  StageQuality quality_ = StageQuality::High;
  StageAspectRatio aspect_ = StageAspectRatio::Any;
  bool autoOrients_ = true;
  StageOrientation orientation_ = StageOrientation::Default;
  std::vector<std::shared_ptr<vesto::GpuLayer>> layers_;
  std::shared_ptr<VideoPlane> plane_ = std::make_shared<VideoPlane>();
  bool planeAvailable_ = true;
};

}  // namespace native
