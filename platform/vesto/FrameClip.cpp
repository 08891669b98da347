/*
 * Steps through textures by the time gathered from the stage's frames. play() adds an ENTER_FRAME
 * listener that feeds advanceTime(), which turns the gathered seconds into whole steps, moves
 * current_ and hands that frame's texture to show(). Between construction and disposal show() is
 * the one place where the picture changes. Stopping, completing and disposing all go through
 * pause(), which removes the listener.
 */
#include "vesto/FrameClip.h"

#include <algorithm>
#include <cmath>

#include "vesto/RenderContext.h"
#include "vesto/Stage.h"

namespace vesto {

namespace {
bool validRate(double fps) { return std::isfinite(fps) && fps > 0; }
// Sums of frame times are binary fractions: a frame that is due up to this much later still counts.
constexpr double kSlack = 1e-9;
}  // namespace

FrameClip::FrameClip(std::vector<TexturePtr> frames, double fps)
    : frames_(std::move(frames)), fps_(validRate(fps) ? fps : 12) {
  if (!frames_.empty()) shown_ = frames_.front();
}

void FrameClip::setCurrentFrame(int frame) {
  if (frames_.empty()) return;
  const int last = numFrames() - 1;
  current_ = frame < 0 ? 0 : (frame > last ? last : frame);
  elapsed_ = 0;
  show(frames_[current_]);
}

void FrameClip::setFps(double fps) {
  if (validRate(fps)) fps_ = fps;
}

void FrameClip::play() {
  // Comes before the playing check, so that a still picture gives way even when the clip is
  // already running.
  if (!frames_.empty()) show(frames_[current_]);
  if (playing_) return;
  playing_ = true;
  listen(true);
}

void FrameClip::pause() {
  playing_ = false;
  listen(false);
}

void FrameClip::stop() {
  pause();
  current_ = 0;
  elapsed_ = 0;
  if (!frames_.empty()) show(frames_.front());
}

void FrameClip::showStill(TexturePtr picture) { show(picture); }

void FrameClip::advanceTime(double passedSeconds) {
  if (!playing_ || frames_.empty() || !std::isfinite(passedSeconds) || passedSeconds <= 0) return;
  const double frameTime = 1.0 / fps_;
  elapsed_ += passedSeconds;
  // At 10 fps, 0.35 gathered seconds make 3 steps and leave 0.05 for the next frame.
  const double steps = std::floor((elapsed_ + kSlack) / frameTime);
  if (steps < 1) return;
  // The slack can grant a step slightly early, which would leave a tiny negative rest.
  elapsed_ = std::max(0.0, elapsed_ - steps * frameTime);
  const int n = numFrames();
  if (loop_) {
    // fmod keeps a huge step count within the cast's range: of 5 frames, from frame 3, 12 steps
    // reduce to 2 and land on frame 0.
    current_ = static_cast<int>((current_ + static_cast<long long>(std::fmod(steps, n))) % n);
  } else if (current_ + steps >= n - 1) {
    // Reaching the last frame completes the clip at once, without waiting out that frame's own
    // time.
    current_ = n - 1;
    elapsed_ = 0;
    pause();
    show(frames_[current_]);
    // A COMPLETE listener may drop the last outside reference to the clip, so one is held during
    // the dispatch.
    auto hold = sharedSelf();
    dispatchEventWith(COMPLETE);
    return;
  } else {
    current_ += static_cast<int>(steps);
  }
  show(frames_[current_]);
}

void FrameClip::setSmoothing(bool s) {
  if (s == smoothing_) return;
  smoothing_ = s;
  touchRevision();
}

void FrameClip::show(const TexturePtr& t) {
  if (t == shown_) return;
  shown_ = t;
  touchRevision();
}

void FrameClip::listen(bool on) {
  if (!on) {
    removeEventListener(ENTER_FRAME, this, "step");
    return;
  }
  addEventListener(ENTER_FRAME, this, "step", [this](core::Event& e) {
    if (auto* frame = dynamic_cast<EnterFrameEvent*>(&e)) advanceTime(frame->passedTime);
  });
}

QRectF FrameClip::localRect() const {
  const TexturePtr& sizing = !frames_.empty() && frames_.front() ? frames_.front() : shown_;
  return sizing ? QRectF(0, 0, sizing->width(), sizing->height()) : QRectF();
}

void FrameClip::render(RenderContext& ctx) {
  if (!shown_ || shown_->pixels().isNull()) return;
  const QRectF box = localRect();
  const QImage& image = shown_->pixels();
  if (box.width() == image.width() && box.height() == image.height()) {
    ctx.drawImage(image, QPointF(0, 0), smoothing_);
    return;
  }
  if (box.isEmpty()) return;
  const QTransform outer = ctx.transform;
  // The scale applies before the outer transform, in the clip's own space: a 50 pixel wide picture
  // in a 100 wide box is doubled.
  ctx.transform = QTransform::fromScale(box.width() / image.width(), box.height() / image.height()) * outer;
  ctx.drawImage(image, QPointF(0, 0), smoothing_);
  ctx.transform = outer;
}

void FrameClip::dispose() {
  pause();
  frames_.clear();
  shown_.reset();
  DisplayObject::dispose();
}

}  // namespace vesto
