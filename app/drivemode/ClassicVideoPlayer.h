#pragma once

#include <QString>
#include <memory>

#include "device/VideoStream.h"
#include "native/Video.h"
#include "vesto/DisplayObjectContainer.h"
#include "vesto/Stage.h"

// Plays one video file over and over, stretched over the whole screen as it was when init() ran
// (proportions not kept), on the native layer. It sends nothing and has no public stop: it lives
// until its container drops it. Stream errors are ignored; a file that cannot be played leaves
// an empty video object.
class ClassicVideoPlayer : public vesto::Sprite {
 public:
  ClassicVideoPlayer(vesto::Stage* stage, QString file);
  ~ClassicVideoPlayer() override;

  // Puts this player into the native layer host as the player of VideoEvents_PLAY_CLASSIC.
  static void registerWithHost();

  // Starts playing.
  void init();

  const std::shared_ptr<native::Video>& videoObject() const { return video_; }
  const std::shared_ptr<device::VideoStream>& stream() const { return stream_; }

 private:
  void onNetStatus();
  // Stops for good; nothing calls it.
  void stop();

  vesto::Stage* stage_;
  QString file_;
  std::shared_ptr<device::VideoStream> stream_;
  std::shared_ptr<native::Video> video_;
};
