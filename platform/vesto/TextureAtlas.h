#pragma once

#include <QDomDocument>
#include <QStringList>
#include <map>
#include <vector>

#include "vesto/Texture.h"

namespace vesto {

// Named regions of one texture, read from an atlas description:
// <TextureAtlas><SubTexture name="a" x="0" y="0" width="10" height="10"/>...</TextureAtlas>
class TextureAtlas {
 public:
  // Regions outside the texture are clipped to it; entries without a name are skipped.
  TextureAtlas(TexturePtr texture, const QDomDocument& description);
  // True when description's root element is a <TextureAtlas>.
  static bool isDescription(const QDomDocument& description);
  // The region called name, or nullptr.
  TexturePtr getTexture(const QString& name) const;
  // Every region whose name starts with prefix, sorted by name.
  std::vector<TexturePtr> getTextures(const QString& prefix = {}) const;
  // The region names, sorted.
  QStringList names() const;

 private:
  TexturePtr texture_;
  std::map<QString, TexturePtr> regions_;
};

}  // namespace vesto
