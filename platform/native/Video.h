#pragma once

#include <memory>
#include <string>

#include "device/VideoStream.h"
#include "vesto/DisplayObjectContainer.h"
#include "vesto/Image.h"

namespace native {

// The video object of the native display list: shows the pictures of one attached stream,
// stretched to its display size. The fallback where the hardware video plane is unavailable.
// - RENDER_STATE is dispatched when the attached stream's video size becomes known or changes.
// - Each new picture goes in through the inner image's texture, so a redraw sees the change.
// - Attaching nullptr detaches; clear() drops the picture shown.
class Video : public vesto::Sprite {
 public:
  static inline const std::string RENDER_STATE = "renderState";

  Video(double width = 320, double height = 240);
  ~Video() override;

  void attachStream(std::shared_ptr<device::VideoStream> stream);
  const std::shared_ptr<device::VideoStream>& stream() const { return stream_; }
  void clear();

  // The attached stream's video size; 0 without a stream or while unknown.
  int videoWidth() const;
  int videoHeight() const;
  // The box the picture is stretched to, in the object's own space.
  double displayWidth() const { return w_; }
  double displayHeight() const { return h_; }
  void setDisplaySize(double w, double h);
  bool smoothing() const { return smoothing_; }
  void setSmoothing(bool s);

  void dispose() override;

 private:
  void showPicture();
  void fit();

  std::shared_ptr<device::VideoStream> stream_;
  std::shared_ptr<vesto::Image> picture_;
  double w_, h_;
  bool smoothing_ = false;
};

}  // namespace native
