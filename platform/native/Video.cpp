/*
 * Shows an attached stream as an image child stretched to the display size. Each FRAME event leads
 * to showPicture, which fetches the current picture, puts it in the image and calls fit to scale
 * it. Changing the stream first removes this object's listeners from the old one.
 */
#include "native/Video.h"

#include <cmath>

namespace native {

Video::Video(double width, double height) : w_(width), h_(height) {}

Video::~Video() {
  if (stream_) stream_->removeEventListenersOf(this);
}

void Video::attachStream(std::shared_ptr<device::VideoStream> stream) {
  if (stream_) stream_->removeEventListenersOf(this);
  stream_ = std::move(stream);
  if (!stream_) return;
  stream_->addEventListener(device::VideoStream::FRAME, this, "frame", [this](core::Event&) { showPicture(); });
  stream_->addEventListener(device::VideoStream::RENDER_STATE, this, "render",
                            [this](core::Event&) { dispatchEventWith(RENDER_STATE); });
  // A stream that already has a picture shows it now instead of waiting for its next FRAME.
  if (stream_->frameNumber() > 0) showPicture();
}

void Video::clear() {
  if (!picture_) return;
  picture_->removeFromParent(true);
  picture_.reset();
}

int Video::videoWidth() const { return stream_ ? stream_->videoSize().width() : 0; }
int Video::videoHeight() const { return stream_ ? stream_->videoSize().height() : 0; }

void Video::setDisplaySize(double w, double h) {
  w_ = w;
  h_ = h;
  fit();
}

void Video::setSmoothing(bool s) {
  smoothing_ = s;
  if (picture_) picture_->setSmoothing(s);
}

void Video::dispose() {
  if (stream_) stream_->removeEventListenersOf(this);
  stream_.reset();
  picture_.reset();
  vesto::Sprite::dispose();
}

void Video::showPicture() {
  // Converted straight to the size shown, where there is one.
  const QSize shown(static_cast<int>(std::lround(w_)), static_cast<int>(std::lround(h_)));
  const QImage image = stream_->currentFrame(shown);
  // No picture to be had leaves the last one standing.
  if (image.isNull()) return;
  auto texture = vesto::Texture::fromImage(image);
  if (!picture_) {
    picture_ = std::make_shared<vesto::Image>(texture);
    picture_->setTouchable(false);
    // The image is made with the first picture, so a smoothing choice made earlier is applied
    // here.
    picture_->setSmoothing(smoothing_);
    addChild(picture_);
  } else {
    picture_->setTexture(texture);
  }
  fit();
}

void Video::fit() {
  if (!picture_ || !picture_->texture()) return;
  const double tw = picture_->texture()->width(), th = picture_->texture()->height();
  if (tw <= 0 || th <= 0) return;
  // A 640x480 texture in a 320x240 box gets a scale of 0.5 both ways; the two are independent, so
  // proportions may change.
  picture_->setScaleX(w_ / tw);
  picture_->setScaleY(h_ / th);
}

}  // namespace native
