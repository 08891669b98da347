#pragma once

#include "vesto/DisplayObject.h"
#include "vesto/Texture.h"

namespace vesto {

// A texture drawn at its size. A new texture resizes the image to it; without a texture the
// image has size 0 and draws nothing.
class Image : public DisplayObject {
 public:
  explicit Image(TexturePtr texture);
  const TexturePtr& texture() const { return texture_; }
  // Swaps the texture and takes its size (readjustSize).
  void setTexture(TexturePtr t);
  // Smooth scaling when the transform scales or turns the picture.
  bool smoothing() const { return smoothing_; }
  void setSmoothing(bool s);
  void render(RenderContext& ctx) override;
  void dispose() override;

 protected:
  QRectF localRect() const override;

 private:
  TexturePtr texture_;
  double w_ = 0, h_ = 0;
  bool smoothing_ = true;
};

}  // namespace vesto
