#pragma once

#include <QString>
#include <functional>

#include "core/Lifetime.h"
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
  // The picture when it is decoded already; otherwise a transparent stand-in of its size, and
  // then gets the picture on a later turn of the loop, once decoded (dropped when owner dies
  // first). The loop does not wait for the decode.
  static vesto::TexturePtr textureSoon(const QString& name, const core::Lifetime* owner,
                                       std::function<void(vesto::TexturePtr)> then);
  // Drops the cache (tests).
  static void clear();
};
