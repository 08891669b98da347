/*
 * Loops one file by seeking its stream back to the start each time playback ends.
 * registerWithHost() stores a factory that builds and starts a new player per requested file. The
 * stage is a plain pointer, read once in init() for the size of the video.
 */
#include "drivemode/ClassicVideoPlayer.h"

#include "NativeOverlays.h"
#include "device/Services.h"
#include "native/NativeStage.h"

ClassicVideoPlayer::ClassicVideoPlayer(vesto::Stage* stage, QString file) : stage_(stage), file_(std::move(file)) {}

ClassicVideoPlayer::~ClassicVideoPlayer() {
  if (stream_) stream_->close();
}

void ClassicVideoPlayer::registerWithHost() {
  NativeOverlays::loopingVideo = [](const QString& file) -> vesto::DisplayObjectPtr {
    auto player = std::make_shared<ClassicVideoPlayer>(native::NativeStage::current(), file);
    player->init();
    return player;
  };
}

void ClassicVideoPlayer::init() {
  // A second call changes nothing, and without a stage no stream is ever made, so the destructor
  // and stop() both test for one.
  if (stream_ || !stage_) return;
  stream_ = device::Services::videoStreams().create();
  stream_->open();
  video_ = std::make_shared<native::Video>(stage_->stageWidth(), stage_->stageHeight());
  video_->setTouchable(false);
  video_->attachStream(stream_);
  // Listening begins before play(), so that the end of even a very short file is caught.
  stream_->addEventListener(device::VideoStream::PLAYBACK_END, this, &ClassicVideoPlayer::onNetStatus);
  stream_->play(file_);
  addChild(video_);
}

void ClassicVideoPlayer::onNetStatus() { stream_->seekToStart(); }

void ClassicVideoPlayer::stop() {
  if (!stream_) return;
  stream_->removeEventListenersOf(this);
  stream_->close();
  stream_.reset();
  if (video_) {
    video_->clear();
    video_->attachStream(nullptr);
    video_->removeFromParent();
    video_.reset();
  }
}
