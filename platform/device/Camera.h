#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/EventDispatcher.h"
#include "device/DeviceProfile.h"

namespace device {

// Which way a camera looks.
enum class CameraPosition { Unknown, Front, Back };

// One camera of the phone, as the kit lists it.
struct CameraInfo {
  QString name;
  CameraPosition position = CameraPosition::Unknown;
};

// What a camera is asked to deliver: frames of width x height at fps; the camera takes its
// nearest supported mode. Bandwidth (0: no limit) and picture quality (0..100) are requests a
// camera may ignore.
struct CaptureMode {
  int width = 0;
  int height = 0;
  double fps = 0;
  int bandwidth = 0;
  int quality = 100;
};

// One camera in use.
// - Pictures come after start(), each a FRAME notice on the app's loop (never inside the call
//   that started it); none come after stop().
// - currentFrame() is a null image until the first frame has arrived, then the latest one:
//   premultiplied ARGB32 in the delivered size (frameSize()).
// - frameNumber() counts the frames received; a shown picture is stale while it differs.
class Camera : public core::EventDispatcher {
 public:
  static inline const std::string FRAME = "frame";

  virtual void setMode(const CaptureMode& mode) = 0;
  virtual CaptureMode mode() const = 0;
  virtual void start() = 0;
  virtual void stop() = 0;
  virtual bool isActive() const = 0;
  virtual QImage currentFrame() const = 0;
  virtual std::uint64_t frameNumber() const = 0;
  QSize frameSize() const { return currentFrame().size(); }
};

// The phone's cameras.
// - isSupported() is false on a phone without any camera; then cameras() is empty, the default
//   index is -1 and open() gives nullptr.
// - cameras() lists them in the phone's order; defaultIndex() is the one the phone prefers, or
//   -1 when there is none.
// - open(index) makes a stopped camera of that list, nullptr for an index outside it.
class CameraKit {
 public:
  virtual ~CameraKit() = default;
  virtual bool isSupported() const = 0;
  virtual std::vector<CameraInfo> cameras() const = 0;
  virtual int defaultIndex() const = 0;
  virtual std::shared_ptr<Camera> open(int index) = 0;
};

// The host's cameras through Qt Multimedia (QCamera into a QVideoSink). On a host without
// cameras it reports itself unsupported.
class QtCameraKit : public CameraKit {
 public:
  bool isSupported() const override;
  std::vector<CameraInfo> cameras() const override;
  int defaultIndex() const override;
  std::shared_ptr<Camera> open(int index) override;
};

// The simulator's camera, for hosts without one. One front camera whose pictures come in the
// size of the capture mode, at its rate (24 a second when none is set), on the one clock:
// - Scene: a drawn test scene, a face-like shape that drifts slowly over a patterned ground, so
//   that a photo shows what the preview showed at that moment.
// - File: a picture, or a video played in a loop, filling the frame (cut to its aspect). A file
//   that cannot be read gives no frames at all.
// - None: the phone has no camera (unsupported, no cameras).
// The frame is delivered as the front sensor of a phone held upright reads it out (sensorFrame):
// the scene or the file is what stands upright in front of the phone.
class SyntheticCameraKit : public CameraKit {
 public:
  enum class Source { Scene, File, None };

  explicit SyntheticCameraKit(Source source = Source::Scene, QString file = {}, DeviceOs os = DeviceOs::Host);

  bool isSupported() const override { return source_ != Source::None; }
  std::vector<CameraInfo> cameras() const override;
  int defaultIndex() const override { return isSupported() ? 0 : -1; }
  std::shared_ptr<Camera> open(int index) override;

  // Reads a device profile's camera choice: "" or "scene" (the test scene), "none", or the path
  // of a picture or video file; the frames are those of a phone of system os.
  static std::shared_ptr<SyntheticCameraKit> fromChoice(const QString& choice, DeviceOs os = DeviceOs::Host);

  // The test scene at time ms, upright in a picture of size (exposed for tests and tools).
  static QImage drawScene(QSize size, double ms);

  // The size of the upright picture a sensor frame of frameSize holds on system os: the frame's
  // sides swapped where the sensor lies across the phone.
  static QSize uprightSize(QSize frameSize, DeviceOs os);
  // The frame that the front sensor of a phone of system os, held upright, reads out when upright
  // stands before it. The sensor lies across the phone: on iOS the picture's top comes out at the
  // frame's left edge (a quarter turn anticlockwise); on Android at its right edge with the
  // picture's left at the bottom (a reflection across the anti-diagonal). Elsewhere the frame is
  // the picture.
  static QImage sensorFrame(const QImage& upright, DeviceOs os);

 private:
  Source source_;
  QString file_;
  DeviceOs os_;
};

// A kit that is made when a camera is first asked about, not when the kit is installed: finding
// the host's cameras starts the host's multimedia backend, which takes tens of milliseconds, and
// a run that never opens the camera need not pay for it. make is called once, on the first call
// of any member, and every call is answered by the kit it made (a phone without a camera when
// make gives nothing).
class DeferredCameraKit : public CameraKit {
 public:
  explicit DeferredCameraKit(std::function<std::shared_ptr<CameraKit>()> make);

  bool isSupported() const override { return kit().isSupported(); }
  std::vector<CameraInfo> cameras() const override { return kit().cameras(); }
  int defaultIndex() const override { return kit().defaultIndex(); }
  std::shared_ptr<Camera> open(int index) override { return kit().open(index); }

 private:
  CameraKit& kit() const;

  std::function<std::shared_ptr<CameraKit>()> make_;
  mutable std::shared_ptr<CameraKit> kit_;
};

}  // namespace device
