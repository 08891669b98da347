#pragma once

#include <QString>

#include "vesto/Texture.h"

// Pictures built into the app (launch pictures, button skins, the loading bar), installed in
// the installation folder under assets/embedded/. A missing picture gives a transparent 1x1
// texture so that nothing depends on the file being there.
class EmbeddedPictures {
 public:
  static vesto::TexturePtr texture(const QString& name);
  // Starts decoding a picture on a worker thread; the first texture() of it takes the result
  // (waiting for it if need be).
  static void prefetch(const QString& name);
  // Drops the cache (tests).
  static void clear();
};
