/*
 * Drives the native stage's frames, its turns and the news about its video plane. Each tick of
 * ticker_ enters onFrame, which runs the frame hub, then the stage's own time, then EXIT_FRAME.
 * Turns asked for by the app and turns reported by the device both end in turnTo, where the size
 * follows the orientation. The list behind live() gains a stage on construction and loses it on
 * destruction.
 */
#include "native/NativeStage.h"

#include <vector>

#include "core/FrameHub.h"
#include "core/Loop.h"

namespace native {

namespace {
// Live native stages, oldest first.
std::vector<NativeStage*>& live() {
  static std::vector<NativeStage*> stages;
  return stages;
}
}  // namespace

bool isPortrait(StageOrientation o) { return o == StageOrientation::Default || o == StageOrientation::UpsideDown; }

NativeStage* NativeStage::current() { return live().empty() ? nullptr : live().back(); }

NativeStage::NativeStage(double width, double height)
    : vesto::Stage(width, height, 0x000000), ticker_([this](double s) { onFrame(s); }) {
  layers_.push_back(std::make_shared<vesto::GpuLayer>());
  live().push_back(this);
}

NativeStage::~NativeStage() {
  ticker_.stop();
  std::erase(live(), this);
}

void NativeStage::onFrame(double passedSeconds) {
  // A listener may let go of the last shared owner; this reference keeps the stage alive until
  // EXIT_FRAME has been dispatched.
  auto hold = weak_from_this().lock();
  core::FrameHub::get().tick(passedSeconds);
  advanceTime(passedSeconds);
  dispatchEventWith(EXIT_FRAME);
}

void NativeStage::setAspectRatio(StageAspectRatio aspect) {
  aspect_ = aspect;
  // Turns only when the present orientation breaks the new aspect: RotatedLeft goes to Default for
  // portrait, while UpsideDown already counts as portrait and stays.
  if (aspect == StageAspectRatio::Portrait && !isPortrait(orientation_))
    turnTo(StageOrientation::Default);
  else if (aspect == StageAspectRatio::Landscape && isPortrait(orientation_))
    turnTo(StageOrientation::RotatedRight);
}

void NativeStage::setOrientation(StageOrientation after) {
  if (after != orientation_) turnTo(after);
}

bool NativeStage::deviceTurned(StageOrientation after) {
  if (!autoOrients_ || after == orientation_) return false;
  if (aspect_ == StageAspectRatio::Portrait && !isPortrait(after)) return false;
  if (aspect_ == StageAspectRatio::Landscape && isPortrait(after)) return false;
  auto hold = weak_from_this().lock();
  StageOrientationEvent changing(StageOrientationEvent::ORIENTATION_CHANGING, orientation_, after);
  if (!dispatchEvent(changing)) return false;
  turnTo(after);
  return true;
}

void NativeStage::turnTo(StageOrientation after) {
  const StageOrientation before = orientation_;
  orientation_ = after;
  // Only a change between portrait and landscape swaps the sides: 480x800 becomes 800x480 from
  // Default to RotatedRight, but RotatedRight to RotatedLeft keeps 800x480.
  if (isPortrait(before) != isPortrait(after)) setStageSize(stageHeight(), stageWidth());
  StageOrientationEvent change(StageOrientationEvent::ORIENTATION_CHANGE, before, after);
  dispatchEvent(change);
  dispatchResize();
}

std::vector<std::shared_ptr<VideoPlane>> NativeStage::videoPlanes() const {
  if (!planeAvailable_) return {};
  return {plane_};
}

void NativeStage::requestVideoAvailability() {
  core::Loop::post([this] {
    auto hold = weak_from_this().lock();
    // The answer is read when the posted call runs, so a change made since the request is
    // included.
    VideoPlaneAvailabilityEvent e(planeAvailable_);
    dispatchEvent(e);
  }, this);
}

void NativeStage::setVideoPlaneAvailable(bool available) {
  if (available == planeAvailable_) return;
  planeAvailable_ = available;
  auto hold = weak_from_this().lock();
  VideoPlaneAvailabilityEvent e(available);
  dispatchEvent(e);
}

}  // namespace native
