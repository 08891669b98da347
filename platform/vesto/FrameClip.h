#pragma once

#include <vector>

#include "vesto/DisplayObject.h"
#include "vesto/Texture.h"

namespace vesto {

// A picture that steps through a list of textures at a frame rate of its own.
// - Timing: while playing and on a started stage, the clip follows the stage's frames
//   (ENTER_FRAME, so the one clock) and adds up their passed time; each frame shows for 1/fps
//   seconds, whatever the app's frame rate. A long frame skips the frames it covered. Off the
//   stage, or paused, the clip holds its frame and its time.
// - Looping (the default) wraps to the first frame. A clip that does not loop stops on its last
//   frame and dispatches COMPLETE once on itself.
// - Size: the first frame's; every frame, and a still picture, is drawn into that box (the
//   frames of one clip are meant to share one size). Without frames the clip takes the size
//   of the still picture, or 0.
// - The tree is marked changed only when the picture shown changes: a step to a frame that
//   holds the same texture, or a frame that passes without a step, marks nothing.
// - A listener on the stage's frames exists only while the clip plays.
class FrameClip : public DisplayObject {
 public:
  // A rate that is not a positive finite number counts as 12.
  explicit FrameClip(std::vector<TexturePtr> frames, double fps = 12);

  int numFrames() const { return static_cast<int>(frames_.size()); }
  const std::vector<TexturePtr>& frames() const { return frames_; }
  // The frame the clip is on (0 without frames).
  int currentFrame() const { return current_; }
  // Moves to a frame (clamped to the list) and shows it at once; the time within the frame
  // starts again.
  void setCurrentFrame(int frame);
  // The picture on show: the current frame's, or the still picture.
  const TexturePtr& texture() const { return shown_; }

  double fps() const { return fps_; }
  // A rate that is not a positive finite number is refused.
  void setFps(double fps);
  bool loop() const { return loop_; }
  void setLoop(bool loop) { loop_ = loop; }

  // Starts or resumes stepping from the current frame. A still picture on show gives way to the
  // current frame at once.
  void play();
  // Stops stepping and keeps the current frame.
  void pause();
  // Stops stepping and goes back to the first frame, which shows.
  void stop();
  bool isPlaying() const { return playing_; }

  // Shows a picture of its own in the clip's box in place of the current frame, until the clip
  // shows a frame again (play, stop, setCurrentFrame, or a step). The current frame is kept.
  void showStill(TexturePtr picture);

  // Steps the clip by passed seconds as a frame of the stage does (no-op unless playing).
  void advanceTime(double passedSeconds);

  // Smooth scaling when the transform scales or turns the picture.
  bool smoothing() const { return smoothing_; }
  void setSmoothing(bool s);

  void render(RenderContext& ctx) override;
  void dispose() override;

 protected:
  QRectF localRect() const override;

 private:
  void show(const TexturePtr& t);
  void listen(bool on);

  std::vector<TexturePtr> frames_;
  TexturePtr shown_;
  double fps_;
  double elapsed_ = 0;  // seconds spent on the current frame
  int current_ = 0;
  bool loop_ = true;
  bool playing_ = false;
  bool smoothing_ = true;
};

}  // namespace vesto
