#pragma once

#include <QPainter>
#include <QRect>
#include <cstdint>
#include <memory>
#include <string>

#include "core/EventDispatcher.h"
#include "device/VideoStream.h"

namespace native {

// Dispatched on the native stage to tell whether the hardware video plane can be used. The
// first comes on the loop turn after requestVideoAvailability(); later ones whenever the
// platform takes the plane away or gives it back.
class VideoPlaneAvailabilityEvent : public core::Event {
 public:
  static inline const std::string VIDEO_PLANE_AVAILABILITY = "videoPlaneAvailability";
  explicit VideoPlaneAvailabilityEvent(bool available)
      : core::Event(VIDEO_PLANE_AVAILABILITY, false), available(available) {}
  CORE_EVENT_CLONE(VideoPlaneAvailabilityEvent)
  bool available;
};

// The hardware video plane: a surface beneath both the 2D scene and the native layer that shows
// the pictures of one attached stream, scaled into its viewport.
// - RENDER_STATE is dispatched when the attached stream's video size becomes known or changes.
// - Attaching a stream replaces the one attached; attaching nullptr detaches.
// - It shows nothing while the stage says it is unavailable (the host does not paint it then).
class VideoPlane : public core::EventDispatcher {
 public:
  static inline const std::string RENDER_STATE = "renderState";

  ~VideoPlane() override;

  void attachStream(std::shared_ptr<device::VideoStream> stream);
  const std::shared_ptr<device::VideoStream>& stream() const { return stream_; }
  // Where the picture goes, in stage pixels.
  QRect viewport() const { return viewport_; }
  void setViewport(const QRect& r);
  // The attached stream's video size; 0 without a stream or while unknown.
  int videoWidth() const;
  int videoHeight() const;

  // Moves whenever what the plane shows changes (a new picture, the viewport, the stream).
  std::uint64_t revision() const { return revision_; }
  // Paints the present picture, smoothed, into the viewport.
  void paint(QPainter& painter);

 private:
  std::shared_ptr<device::VideoStream> stream_;
  QRect viewport_;
  std::uint64_t revision_ = 0;
};

}  // namespace native
