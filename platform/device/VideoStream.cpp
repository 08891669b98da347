#include "device/VideoStream.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

namespace device {

namespace {

class QtVideoStream : public VideoStream {
 public:
  ~QtVideoStream() override { close(); }

  void open() override {
    if (player_) return;
    player_ = std::make_unique<QMediaPlayer>();
    sink_ = std::make_unique<QVideoSink>();
    player_->setVideoOutput(sink_.get());
    if (!QMediaDevices::audioOutputs().isEmpty()) {
      audio_ = std::make_unique<QAudioOutput>();
      player_->setAudioOutput(audio_.get());
    }
    // Frames may be told from a decoding thread; the sink's context puts them on the loop.
    QObject::connect(sink_.get(), &QVideoSink::videoFrameChanged, sink_.get(),
                     [this](const QVideoFrame& frame) { onFrame(frame); });
    QObject::connect(player_.get(), &QMediaPlayer::mediaStatusChanged, player_.get(),
                     [this](QMediaPlayer::MediaStatus s) { onStatus(s); });
    QObject::connect(player_.get(), &QMediaPlayer::errorOccurred, player_.get(),
                     [this](QMediaPlayer::Error, const QString& text) { fail(text); });
  }

  void play(const QString& file) override {
    if (!player_) return;
    failed_ = false;
    const QFileInfo info(file);
    if (!info.isFile() || !info.isReadable()) {
      fail(QStringLiteral("No such video file: ") + file);
      return;
    }
    player_->setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
    player_->play();
  }

  void seekToStart() override {
    if (!player_) return;
    // At its end a backend ignores a seek and play made in the same turn, and one backend still
    // ends a replay started by a seek at once now and then: the file is opened anew instead.
    QTimer::singleShot(0, player_.get(), [this] {
      const QUrl source = player_->source();
      player_->setSource(QUrl());
      player_->setSource(source);
      player_->play();
    });
  }

  void close() override {
    if (!player_) return;
    QObject::disconnect(sink_.get(), nullptr, nullptr, nullptr);
    QObject::disconnect(player_.get(), nullptr, nullptr, nullptr);
    player_->stop();
    player_->setVideoOutput(nullptr);
    player_.reset();
    audio_.reset();
    sink_.reset();
  }

  bool isOpen() const override { return player_ != nullptr; }
  QSize videoSize() const override { return size_; }

  QImage currentFrame() override {
    if (converted_ != frames_) {
      converted_ = frames_;
      QImage image = latest_.toImage();
      if (!image.isNull() && image.format() != QImage::Format_ARGB32_Premultiplied)
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
      picture_ = image;
      latest_ = QVideoFrame();
    }
    return picture_;
  }

  std::uint64_t frameNumber() const override { return frames_; }

 private:
  void onFrame(const QVideoFrame& frame) {
    if (!frame.isValid()) return;
    latest_ = frame;
    ++frames_;
    const QSize size = frame.size();
    auto hold = shared_from_this();
    if (size != size_) {
      size_ = size;
      dispatchEventWith(RENDER_STATE);
    }
    dispatchEventWith(FRAME);
  }

  void onStatus(QMediaPlayer::MediaStatus status) {
    auto hold = shared_from_this();
    if (status == QMediaPlayer::EndOfMedia) {
      if (!failed_) dispatchEventWith(PLAYBACK_END);
    } else if (status == QMediaPlayer::InvalidMedia) {
      fail(QStringLiteral("The video cannot be played"));
    }
  }

  void fail(const QString& text) {
    if (failed_) return;  // the backend may tell one fault twice (status and error)
    failed_ = true;
    // Some backends tell a bad file inside setSource(): the notice waits for the next turn.
    QTimer::singleShot(0, player_.get(), [this, text] {
      auto hold = shared_from_this();
      VideoErrorEvent e(PLAYBACK_ERROR, text);
      dispatchEvent(e);
    });
  }

  // Declared so that the player goes first: it stops sending before its outputs go.
  std::unique_ptr<QVideoSink> sink_;
  std::unique_ptr<QAudioOutput> audio_;
  std::unique_ptr<QMediaPlayer> player_;
  QVideoFrame latest_;
  QImage picture_;
  QSize size_{0, 0};
  std::uint64_t frames_ = 0, converted_ = 0;
  bool failed_ = false;
};

}  // namespace

std::shared_ptr<VideoStream> QtVideoStreamKit::create() { return std::make_shared<QtVideoStream>(); }

}  // namespace device
