#pragma once

#include <QString>

#include "vesto/Texture.h"

// Pictures built into the app (launch pictures, button skins, the loading bar), installed in
// the installation folder under assets/embedded/. A missing picture gives a transparent 1x1
// texture so that nothing depends on the file being there.
class EmbeddedPictures {
 public:
  static vesto::TexturePtr texture(const QString& name);
  // Drops the cache (tests).
  static void clear();
};
