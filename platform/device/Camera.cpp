/*
 * Supplies camera pictures from Qt Multimedia or from a simulated camera fed by a drawn scene, a
 * still picture or a video file. Each new frame raises a counter and sends FRAME without a
 * picture; the listener fetches it with currentFrame(), which builds the picture on demand and
 * caches it. The simulated camera composes its picture upright, then turns it as the chosen
 * system's sensor delivers it. Set the mode before start(), where the Qt camera picks its format.
 * The frame count runs on across stop() and start().
 */
#include "device/Camera.h"

#include <QCamera>
#include <QCameraDevice>
#include <QDebug>
#include <QFileInfo>
#include <QImageReader>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <QVideoFrame>
#include <QVideoSink>
#include <cmath>

#include "core/Loop.h"
#include "core/OffLoop.h"
#include "core/Timer.h"
#include "device/Services.h"
#include "device/VideoStream.h"

namespace device {

namespace {

// Stands in when a mode's fps is zero or negative; the simulated camera then sends a frame every
// 1000 / 24 = 41.7 ms.
constexpr double kDefaultFps = 24;

// picture scaled to cover size and cut to it, centred.
QImage fill(const QImage& picture, QSize size) {
  // A null picture stays null, which callers use to tell that nothing could be read.
  if (picture.isNull() || size.isEmpty()) return picture;
  if (picture.size() == size) return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // Expanding makes both sides at least as long as asked, so the cut below stays inside the
  // picture: 800x600 for 480x640 scales to 853x640, and the cut starts at x = 186.
  const QImage scaled = picture.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
  return scaled
      .copy((scaled.width() - size.width()) / 2, (scaled.height() - size.height()) / 2, size.width(), size.height())
      .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// A mode with only one positive side counts as unset too and gives 640x480.
QSize modeSize(const CaptureMode& m) {
  return m.width > 0 && m.height > 0 ? QSize(m.width, m.height) : QSize(640, 480);
}

// ---- Qt Multimedia ----

class QtCamera : public Camera {
 public:
  explicit QtCamera(const QCameraDevice& device) : device_(device) {}
  ~QtCamera() override { stop(); }

  // A running camera keeps the format chosen in start(); until the next start the new mode affects
  // only the size passed to later conversions in currentFrame().
  void setMode(const CaptureMode& mode) override { mode_ = mode; }
  CaptureMode mode() const override { return mode_; }

  void start() override {
    // camera_ doubles as the running flag, so a second start() changes nothing.
    if (camera_) return;
    camera_ = std::make_unique<QCamera>(device_);
    // The supported format nearest to the wanted size and rate.
    const QSize want = modeSize(mode_);
    QCameraFormat best;
    // The lowest score wins; one frame per second of difference weighs as much as ten pixels. For
    // 640x480 at 24, a 1280x720 format at 30 scores 640 + 240 + 60 = 940 and a 640x480 one at 30
    // scores 60.
    double bestScore = 1e300;
    for (const QCameraFormat& f : device_.videoFormats()) {
      const double score = std::abs(f.resolution().width() - want.width()) +
                           std::abs(f.resolution().height() - want.height()) +
                           10 * std::abs(f.maxFrameRate() - (mode_.fps > 0 ? mode_.fps : kDefaultFps));
      if (score < bestScore) {
        bestScore = score;
        best = f;
      }
    }
    // A device that lists no formats leaves best null, and the camera keeps its own default.
    if (!best.isNull()) camera_->setCameraFormat(best);
    sink_ = std::make_unique<QVideoSink>();
    session_ = std::make_unique<QMediaCaptureSession>();
    session_->setCamera(camera_.get());
    session_->setVideoSink(sink_.get());
    // With the sink as context object, the connection ends when stop() destroys the sink.
    QObject::connect(sink_.get(), &QVideoSink::videoFrameChanged, sink_.get(), [this](const QVideoFrame& f) {
      frame_ = f;
      // A null image_ marks frame_ as not yet converted; frames nobody asks for cost no
      // conversion.
      image_ = QImage();
      ++frames_;
      // Told on a later turn: a backend may deliver inside start().
      core::Loop::post([this] { dispatchEventWith(FRAME); }, this);
    });
    camera_->start();
  }

  void stop() override {
    if (!camera_) return;
    camera_->stop();
    // The session goes first because it points to the sink and the camera without owning them.
    // frame_ and image_ stay, so the last picture can still be fetched after a stop.
    session_.reset();
    sink_.reset();
    camera_.reset();
  }

  bool isActive() const override { return camera_ != nullptr; }

  QImage currentFrame() const override {
    if (image_.isNull() && frame_.isValid()) image_ = videoFrameToImage(frame_, modeSize(mode_));
    return image_;
  }
  std::uint64_t frameNumber() const override { return frames_; }

 private:
  QCameraDevice device_;
  CaptureMode mode_;
  std::unique_ptr<QCamera> camera_;
  std::unique_ptr<QVideoSink> sink_;
  std::unique_ptr<QMediaCaptureSession> session_;
  QVideoFrame frame_;
  mutable QImage image_;
  std::uint64_t frames_ = 0;
};

CameraPosition positionOf(const QCameraDevice& d) {
  switch (d.position()) {
    case QCameraDevice::FrontFace:
      return CameraPosition::Front;
    case QCameraDevice::BackFace:
      return CameraPosition::Back;
    default:
      return CameraPosition::Unknown;
  }
}

// ---- the simulator's camera ----

class SyntheticCamera : public Camera {
 public:
  SyntheticCamera(SyntheticCameraKit::Source source, QString file, DeviceOs os)
      : source_(source), file_(std::move(file)), os_(os) {}
  ~SyntheticCamera() override { stop(); }

  void setMode(const CaptureMode& mode) override {
    mode_ = mode;
    // Makes currentFrame() build the picture again at the new size even when no new frame has
    // come. stillFrame_ needs no reset, as its size is compared with the mode there.
    image_ = QImage();
  }
  CaptureMode mode() const override { return mode_; }

  void start() override {
    if (active_) return;
    active_ = true;
    if (source_ == SyntheticCameraKit::Source::File) {
      startFile();
      return;
    }
    started_ = core::Clock::get().now();
    tick();
  }

  void stop() override {
    active_ = false;
    // A pending tick must not outlive the stop, or a quick restart would run two chains of ticks.
    if (timer_) core::cancelLater(timer_);
    timer_ = 0;
    if (stream_) {
      // The listeners go before close(), so that no event sent while closing comes back into this
      // camera.
      stream_->removeEventListenersOf(this);
      stream_->close();
      stream_.reset();
    }
  }

  bool isActive() const override { return active_; }

  QImage currentFrame() const override {
    // Before the first frame there is no picture, even though the camera is active.
    if (frames_ == 0) return {};
    // One picture is built per frame number; further calls for the same frame share it.
    if (imageFrame_ != frames_ || image_.isNull()) {
      // What stands before the phone, upright, then read out as its sensor lies.
      const QSize size = uprightSize();
      if (stream_) {
        image_ = SyntheticCameraKit::sensorFrame(videoFrame(size), os_);
      } else if (!still_.isNull()) {
        // A still picture is turned once, not at every frame.
        if (stillFrame_.isNull() || stillFrame_.size() != modeSize(mode_))
          stillFrame_ = SyntheticCameraKit::sensorFrame(still_.size() == size ? still_ : fill(still_, size), os_);
        image_ = stillFrame_;
      } else {
        // Drawn for the time stored with the frame, not the time of the call, so asking late does
        // not move the scene.
        image_ = SyntheticCameraKit::sensorFrame(SyntheticCameraKit::drawScene(size, frameTime_), os_);
      }
      imageFrame_ = frames_;
    }
    return image_;
  }
  std::uint64_t frameNumber() const override { return frames_; }

 private:
  double interval() const { return 1000.0 / (mode_.fps > 0 ? mode_.fps : kDefaultFps); }
  // On a phone system a 640x480 mode is composed as 480x640, and sensorFrame() turns it back to
  // 640x480. That is why the cached still is compared with modeSize() and not with this size.
  QSize uprightSize() const { return SyntheticCameraKit::uprightSize(modeSize(mode_), os_); }

  // The video's picture covering size, cut to it: the stream converts straight to the covering
  // size, which costs less than scaling a full picture afterwards.
  QImage videoFrame(QSize size) const {
    const QSize video = stream_->videoSize();
    // While the stream does not know its size, no covering size can be computed, so its picture is
    // scaled here instead.
    if (video.isEmpty()) return fill(stream_->currentFrame(), size);
    // The larger ratio covers both sides: a 1280x720 video for 480x640 gives max(0.375, 0.889), so
    // it is converted about 1138 wide and 329 columns are cut off on the left.
    const double k = std::max(double(size.width()) / video.width(), double(size.height()) / video.height());
    const QSize cover(std::max(size.width(), int(std::ceil(video.width() * k))),
                      std::max(size.height(), int(std::ceil(video.height() * k))));
    const QImage picture = stream_->currentFrame(cover);
    // The stream may answer with another size or with no picture; the plain cut below would then
    // be wrong.
    if (picture.size() != cover) return fill(picture, size);
    return picture.copy((cover.width() - size.width()) / 2, (cover.height() - size.height()) / 2, size.width(),
                        size.height());
  }

  // One frame of the scene (or of a still picture) now, the next one interval() later.
  void tick() {
    // The very first frame has no delay. After a restart frames_ is no longer 0, so the first new
    // frame comes one interval later.
    timer_ = core::callLater(frames_ == 0 ? 0 : interval(), this, [this] {
      // Cleared before the listeners run, so that a non-zero value afterwards means a timer armed
      // by them.
      timer_ = 0;
      if (!active_) return;
      frameTime_ = core::Clock::get().now() - started_;
      ++frames_;
      dispatchEventWith(FRAME);
      // A listener may have stopped the camera, or stopped and started it again. In the second
      // case timer_ is already set, and another tick() here would double the frame rate.
      if (active_ && !timer_) tick();
    });
  }

  void startFile() {
    const QString suffix = QFileInfo(file_).suffix().toLower();
    // The content is tested first, then the suffix: a missing or damaged file with a picture's
    // suffix is still treated as a picture, yields a null image and sends no frames, instead of
    // going to the video stream.
    const bool picture = !QImageReader::imageFormat(file_).isEmpty() ||
                         QImageReader::supportedImageFormats().contains(suffix.toLatin1());
    if (picture) {
      // Read and fitted to the frame size on a worker: a large photo takes longer than a frame.
      const QSize size = uprightSize();
      core::offLoop<QImage>(
          [file = file_, size] {
            QImageReader reader(file);
            // Applies the orientation stored in the file, so that a photo taken sideways comes out
            // upright before it is cut.
            reader.setAutoTransform(true);
            return fill(reader.read(), size);
          },
          this,
          [this](QImage still) {
            // The camera may have been stopped while the worker was reading.
            if (!active_ || still.isNull()) return;
            still_ = std::move(still);
            // A picture left from an earlier start could have the right size and would otherwise
            // be kept.
            stillFrame_ = QImage();
            // Time counts from here, not from start(), so the reading time is left out.
            started_ = core::Clock::get().now();
            tick();
          });
      return;
    }
    stream_ = Services::videoStreams().create();
    // Listeners are added before open() and play(), so that an early frame or error is not missed.
    // Frames are paced by the stream here, and tick() plays no part.
    stream_->addEventListener(VideoStream::FRAME, this, "frame", [this](core::Event&) {
      ++frames_;
      dispatchEventWith(FRAME);
    });
    stream_->addEventListener(VideoStream::PLAYBACK_END, this, "end", [this](core::Event&) {
      // Rewinds at the end, so that a short clip can go on serving as the camera's view.
      if (stream_) stream_->seekToStart();
    });
    // A file that cannot be played (or whose picture is too large to decode) gives no picture.
    stream_->addEventListener(VideoStream::PLAYBACK_ERROR, this, "error", [this](core::Event& e) {
      qWarning().noquote() << "The camera file" << file_
                           << "cannot be played:" << static_cast<VideoErrorEvent&>(e).message;
    });
    stream_->open();
    stream_->play(file_);
  }

  SyntheticCameraKit::Source source_;
  QString file_;
  DeviceOs os_;
  CaptureMode mode_;
  bool active_ = false;
  double started_ = 0, frameTime_ = 0;
  // 0 when no tick is pending.
  core::Clock::TimerId timer_ = 0;
  std::uint64_t frames_ = 0;
  QImage still_;
  mutable QImage stillFrame_;  // still_ as the sensor reads it out at the current mode's size
  std::shared_ptr<VideoStream> stream_;
  mutable QImage image_;
  // The frame number image_ was built for.
  mutable std::uint64_t imageFrame_ = 0;
};

}  // namespace

bool QtCameraKit::isSupported() const { return !QMediaDevices::videoInputs().isEmpty(); }

std::vector<CameraInfo> QtCameraKit::cameras() const {
  std::vector<CameraInfo> list;
  // Keeps Qt's order, since open() takes an index into that same list.
  for (const QCameraDevice& d : QMediaDevices::videoInputs()) list.push_back({d.description(), positionOf(d)});
  return list;
}

int QtCameraKit::defaultIndex() const {
  const QList<QCameraDevice> inputs = QMediaDevices::videoInputs();
  const QCameraDevice preferred = QMediaDevices::defaultVideoInput();
  for (int i = 0; i < inputs.size(); ++i)
    if (inputs[i] == preferred) return i;
  // Falls back to the first camera when the system's default is not in the list; -1 means there is
  // none.
  return inputs.isEmpty() ? -1 : 0;
}

std::shared_ptr<Camera> QtCameraKit::open(int index) {
  const QList<QCameraDevice> inputs = QMediaDevices::videoInputs();
  // The list is read afresh, so the index counts among the devices connected now.
  if (index < 0 || index >= inputs.size()) return nullptr;
  return std::make_shared<QtCamera>(inputs[index]);
}

SyntheticCameraKit::SyntheticCameraKit(Source source, QString file, DeviceOs os)
    : source_(source), file_(std::move(file)), os_(os) {}

std::shared_ptr<SyntheticCameraKit> SyntheticCameraKit::fromChoice(const QString& choice, DeviceOs os) {
  const QString c = choice.trimmed();
  if (c.isEmpty() || c.compare(QLatin1String("scene"), Qt::CaseInsensitive) == 0)
    return std::make_shared<SyntheticCameraKit>(Source::Scene, QString(), os);
  if (c.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
    return std::make_shared<SyntheticCameraKit>(Source::None, QString(), os);
  // Any other text is a file path, with its case kept. A file really called "none" needs a path
  // such as "./none".
  return std::make_shared<SyntheticCameraKit>(Source::File, c, os);
}

std::vector<CameraInfo> SyntheticCameraKit::cameras() const {
  if (!isSupported()) return {};
  return {{QStringLiteral("Simulated front camera"), CameraPosition::Front}};
}

std::shared_ptr<Camera> SyntheticCameraKit::open(int index) {
  // cameras() lists a single camera, so 0 is the one valid index.
  if (index != 0 || !isSupported()) return nullptr;
  return std::make_shared<SyntheticCamera>(source_, file_, os_);
}

QSize SyntheticCameraKit::uprightSize(QSize frameSize, DeviceOs os) {
  return os == DeviceOs::Host ? frameSize : frameSize.transposed();
}

QImage SyntheticCameraKit::sensorFrame(const QImage& upright, DeviceOs os) {
  if (upright.isNull()) return upright;
  switch (os) {
    case DeviceOs::Ios:
      // A quarter turn anticlockwise: the top ends on the left and the left at the bottom, which
      // is the Android result mirrored sideways. The scene's corner marker lands at the bottom
      // left here and at the bottom right there.
      return upright.transformed(QTransform().rotate(-90));
    case DeviceOs::Android:
      // A quarter clockwise, then upside down: the top ends on the right, the left at the bottom.
      return upright.transformed(QTransform().rotate(90)).mirrored(false, true);
    case DeviceOs::Host:
      break;
  }
  return upright;
}

QImage SyntheticCameraKit::drawScene(QSize size, double ms) {
  if (size.isEmpty()) return {};
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&image);
  // Features are sized by the shorter side u, so the face keeps its shape in portrait and
  // landscape.
  const double w = size.width(), h = size.height(), u = std::min(w, h);
  // A ground of soft diagonal stripes, so that a turned or mirrored picture shows it.
  p.fillRect(image.rect(), QColor(0x30, 0x5A, 0x7A));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x3C, 0x6E, 0x94));
  const double band = u / 8;
  // Each stripe moves h to the right on its way down, so stripes must start as far left as -h to
  // fill the lower left corner. At 480x640 a band is 60 wide and ten are drawn, from -640 to 440.
  for (double x = -h; x < w; x += 2 * band) {
    const QPointF quad[] = {{x, 0}, {x + band, 0}, {x + band + h, h}, {x + h, h}};
    p.drawPolygon(quad, 4);
  }
  // A marker in one corner tells the picture's own top left.
  p.setBrush(QColor(0xED, 0xC7, 0x1A));
  p.drawRect(QRectF(0, 0, u / 10, u / 10));
  p.setRenderHint(QPainter::Antialiasing);
  // The face drifts on a slow ellipse around the middle.
  const double t = ms / 1000.0;
  // At 480x640 and time 0 the centre is (297.6, 320). The swing of 12% of the width keeps the
  // face, 122 to either side, within the picture.
  const QPointF c(w / 2 + std::cos(t * 0.7) * w * 0.12, h / 2 + std::sin(t * 0.9) * h * 0.1);
  const double r = u * 0.3;
  p.setBrush(QColor(0xF2, 0xC9, 0xA0));
  p.drawEllipse(c, r * 0.85, r);
  p.setBrush(QColor(0x5A, 0x3A, 0x22));
  QPainterPath hair;
  hair.moveTo(c.x() - r * 0.85, c.y() - r * 0.1);
  // The outer curve peaks at 0.25 * 0.1 + 0.75 * 1.3 = 1.0 r, the crown of the face; the curve
  // back peaks at 0.55 r, which leaves the eyes free.
  hair.cubicTo(c.x() - r * 0.9, c.y() - r * 1.3, c.x() + r * 0.9, c.y() - r * 1.3, c.x() + r * 0.85, c.y() - r * 0.1);
  hair.cubicTo(c.x() + r * 0.5, c.y() - r * 0.7, c.x() - r * 0.5, c.y() - r * 0.7, c.x() - r * 0.85, c.y() - r * 0.1);
  p.drawPath(hair);
  p.setBrush(Qt::white);
  const double eye = r * 0.14;
  p.drawEllipse(QPointF(c.x() - r * 0.32, c.y() - r * 0.1), eye * 1.3, eye);
  p.drawEllipse(QPointF(c.x() + r * 0.32, c.y() - r * 0.1), eye * 1.3, eye);
  p.setBrush(QColor(0x2A, 0x2A, 0x2A));
  // The pupils shift by at most 0.5 eye and are 0.55 eye in radius, so they stay inside whites
  // that reach 1.3 eye sideways.
  const double look = std::sin(t * 1.3) * eye * 0.5;
  p.drawEllipse(QPointF(c.x() - r * 0.32 + look, c.y() - r * 0.1), eye * 0.55, eye * 0.55);
  p.drawEllipse(QPointF(c.x() + r * 0.32 + look, c.y() - r * 0.1), eye * 0.55, eye * 0.55);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0xA0, 0x30, 0x30), r * 0.07, Qt::SolidLine, Qt::RoundCap));
  // Qt takes arc angles in sixteenths of a degree, anticlockwise from three o'clock: 200 to 340
  // degrees passes through the bottom, which makes a smile.
  p.drawArc(QRectF(c.x() - r * 0.35, c.y() + r * 0.1, r * 0.7, r * 0.45), 200 * 16, 140 * 16);
  p.setPen(QPen(QColor(0xC8, 0x96, 0x70), r * 0.05, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(c.x(), c.y() - r * 0.02), QPointF(c.x() - r * 0.06, c.y() + r * 0.18));
  return image;
}

DeferredCameraKit::DeferredCameraKit(std::function<std::shared_ptr<CameraKit>()> make) : make_(std::move(make)) {}

CameraKit& DeferredCameraKit::kit() const {
  if (!kit_) {
    // Runs at the first use of the kit and not in the constructor; the result is kept, so later
    // calls get the same kit.
    kit_ = make_ ? make_() : nullptr;
    // With no maker or a null result, a kit with source None takes its place, so the reference
    // returned is valid and the maker is not tried again.
    if (!kit_) kit_ = std::make_shared<SyntheticCameraKit>(SyntheticCameraKit::Source::None);
  }
  return *kit_;
}

}  // namespace device
