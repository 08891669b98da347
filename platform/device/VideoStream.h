#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/EventDispatcher.h"

class QThread;
class QUrl;
class QVideoFrame;

namespace device {

// Carries the reason of VideoStream::PLAYBACK_ERROR.
class VideoErrorEvent : public core::Event {
 public:
  explicit VideoErrorEvent(const std::string& type, QString message = {})
      : core::Event(type), message(std::move(message)) {}
  CORE_EVENT_CLONE(VideoErrorEvent)

  QString message;
};

// A local playback stream: plays one video file from the phone's storage (no server) and hands
// its decoded pictures to whoever shows them (a video plane or a video object).
// - open() readies the stream; play(file) starts that file from its beginning. Before open()
//   play() does nothing.
// - Notices come on the app's loop, never inside the call that caused them:
//   PLAYBACK_END each time the file has played to its end (the end-of-playback status);
//   PLAYBACK_ERROR (a VideoErrorEvent) when the file is missing or cannot be played; no
//   PLAYBACK_END follows such a file. A file whose picture size its container does not give
//   within VideoProbe's bounds is one that cannot be played: it never reaches the decoder. Nor
//   is one whose decoder makes a picture beyond those bounds all the same: the first such
//   picture ends the stream at once with this notice (it is neither told nor shown);
//   RENDER_STATE when the video's size becomes known or changes;
//   FRAME at every new picture.
// - seekToStart() plays the file again from its beginning. Asked for inside a PLAYBACK_END
//   handler it takes effect on the next loop turn (a backend at its end ignores a seek made in
//   the same turn).
// - videoSize() is 0x0 until the first picture is decoded.
// - close() stops playing; no notice follows it, and it returns at once (the decoder is let go
//   of over the next loop turns). Dropping the stream closes it.
class VideoStream : public core::EventDispatcher {
 public:
  static inline const std::string PLAYBACK_END = "playbackEnd";
  static inline const std::string PLAYBACK_ERROR = "playbackError";
  static inline const std::string RENDER_STATE = "renderState";
  static inline const std::string FRAME = "frame";

  virtual void open() = 0;
  virtual void play(const QString& file) = 0;
  virtual void seekToStart() = 0;
  virtual void close() = 0;
  virtual bool isOpen() const = 0;

  // The video's own size in pixels; 0x0 while unknown.
  virtual QSize videoSize() const = 0;
  // The picture to show now (a null image before the first one), premultiplied ARGB32: at size
  // when one is given (scaled and smoothed; converting straight to the size shown is cheaper
  // than scaling a full picture), else at the video's own size.
  virtual QImage currentFrame(QSize size = {}) = 0;
  // Counts the pictures received; a shown picture is stale while this differs.
  virtual std::uint64_t frameNumber() const = 0;
};

// A decoded picture as an opaque premultiplied ARGB32 image of size (the frame's own size when
// size is empty). Planar 4:2:0 pictures (I420, NV12) are converted and scaled here in one pass
// (BT.601 or BT.709 by the frame's colour space, limited or full range; luma filtered, chroma
// from the nearest sample); other formats go through Qt's converter and a smooth scale. A null
// image for an invalid frame.
QImage videoFrameToImage(const QVideoFrame& frame, QSize size = {});

// Makes playback streams.
class VideoStreamKit {
 public:
  virtual ~VideoStreamKit() = default;
  // A new, closed stream.
  virtual std::shared_ptr<VideoStream> create() = 0;
};

// The decoder behind a Qt stream: Qt Multimedia's player with its video sink and audio output,
// or a stand-in. Its notices come on the app's loop.
class VideoPlayer {
 public:
  enum class Status { Other, EndOfMedia, InvalidMedia };

  class Listener {
   public:
    virtual void onPlayerFrame(const QVideoFrame& frame) = 0;
    virtual void onPlayerStatus(Status status) = 0;
    virtual void onPlayerError(const QString& text) = 0;

   protected:
    ~Listener() = default;
  };

  virtual ~VideoPlayer() = default;
  // Where the notices go; none (nullptr) tells nothing more, notices already queued included.
  virtual void setListener(Listener* listener) = 0;
  virtual void setSource(const QUrl& file) = 0;
  virtual QUrl source() const = 0;
  virtual void play() = 0;
  virtual void pause() = 0;
  // May wait on the loop for a second on a backend that has found its file invalid: a stream
  // never calls it.
  virtual void stop() = 0;
  // Whether the player has met an error.
  virtual bool failed() const = 0;
  // Hands whatever the player is made of to thread, which then drops it; nothing by default.
  virtual void moveToThread(QThread* thread) { (void)thread; }
};

// Streams on Qt Multimedia (QMediaPlayer into a QVideoSink); the players of its streams are made
// by players (Qt's own by default). Sound plays only when the host has an audio output: some
// backends fail without a device when an output exists.
class QtVideoStreamKit : public VideoStreamKit {
 public:
  using PlayerFactory = std::function<std::unique_ptr<VideoPlayer>()>;
  explicit QtVideoStreamKit(PlayerFactory players = {});
  std::shared_ptr<VideoStream> create() override;

 private:
  PlayerFactory players_;
};

}  // namespace device
