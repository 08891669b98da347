#pragma once

#include <QString>
#include <memory>

#include "vesto/DisplayObjectContainer.h"
#include "vesto/Texture.h"

namespace controls {
class TextInput;
}
namespace vesto {
class Image;
class Quad;
class Shape;
class TextField;
}  // namespace vesto

// The preview the share screen shows after a sign-in: the profile picture and the user's name,
// a grey band with the picture to share and its text in an editable field. Laid out once, when
// first put on the stage, against the stage's width W:
// - a white line 5 px thick down the left edge, W long;
// - the profile picture at (0, 20) at twice its size, the name right of it (28 px, white);
// - the band (0xD9D9D9, W x 343) 40 px below the picture;
// - the picture to share 20 px into the band, scaled to 303 px high, and the text input
//   (300 x 200) 30 px right of it.
class SharePanel : public vesto::DisplayObjectContainer {
 public:
  static constexpr double BAND_HEIGHT = 343;

  SharePanel(vesto::TexturePtr picture, QString name, vesto::TexturePtr media, QString mediaText);

  // Releases the texture of the picture to share; the profile picture's texture is not the
  // panel's and stays.
  void kill();

  // The text input that shows the text to share (editable; nothing reads it back).
  std::shared_ptr<controls::TextInput> text;

  std::shared_ptr<vesto::Shape> line;
  std::shared_ptr<vesto::Image> profile;
  std::shared_ptr<vesto::TextField> nameField;
  std::shared_ptr<vesto::Quad> band;
  std::shared_ptr<vesto::Image> media;

 private:
  void build();
  vesto::TexturePtr picture_;
  QString name_;
  vesto::TexturePtr media_;
  QString mediaText_;
  bool built_ = false;
};
