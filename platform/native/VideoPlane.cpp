/*
 * Paints an attached stream's current picture into a viewport and counts changes in revision_. A
 * painter can compare that count with the one it last saw to tell whether to paint again.
 */
#include "native/VideoPlane.h"

namespace native {

VideoPlane::~VideoPlane() {
  if (stream_) stream_->removeEventListenersOf(this);
}

void VideoPlane::attachStream(std::shared_ptr<device::VideoStream> stream) {
  if (stream_) stream_->removeEventListenersOf(this);
  stream_ = std::move(stream);
  // Counted before the null test, so detaching also shows up as a change.
  ++revision_;
  if (!stream_) return;
  stream_->addEventListener(device::VideoStream::FRAME, this, "frame", [this](core::Event&) { ++revision_; });
  stream_->addEventListener(device::VideoStream::RENDER_STATE, this, "render",
                            [this](core::Event&) { dispatchEventWith(RENDER_STATE); });
}

void VideoPlane::setViewport(const QRect& r) {
  if (r == viewport_) return;
  viewport_ = r;
  ++revision_;
}

int VideoPlane::videoWidth() const { return stream_ ? stream_->videoSize().width() : 0; }
int VideoPlane::videoHeight() const { return stream_ ? stream_->videoSize().height() : 0; }

void VideoPlane::paint(QPainter& painter) {
  if (!stream_ || viewport_.isEmpty()) return;
  const QImage picture = stream_->currentFrame(viewport_.size());
  if (picture.isNull()) return;
  painter.save();
  // Smoothing is needed only when the stream's picture does not already have the viewport's size.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, picture.size() != viewport_.size());
  painter.drawImage(viewport_, picture);
  painter.restore();
}

}  // namespace native
