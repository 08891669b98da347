/*
 * Cuts one texture into named regions listed in an XML description and finds them by name or
 * prefix. The constructor does all the reading; lookups then use only the ordered map, which is
 * what makes their results sorted.
 */
#include "vesto/TextureAtlas.h"

#include "core/Xml.h"

namespace vesto {

TextureAtlas::TextureAtlas(TexturePtr texture, const QDomDocument& description) : texture_(std::move(texture)) {
  if (!texture_) return;
  const QDomElement root = description.documentElement();
  if (root.isNull()) return;
  for (const QDomElement& e : core::xml::descendants(root, QStringLiteral("SubTexture"))) {
    const QString name = e.attribute(QStringLiteral("name"));
    if (name.isEmpty()) continue;
    const double x = e.attribute(QStringLiteral("x")).toDouble();
    const double y = e.attribute(QStringLiteral("y")).toDouble();
    const double w = e.attribute(QStringLiteral("width")).toDouble();
    const double h = e.attribute(QStringLiteral("height")).toDouble();
    auto region = Texture::fromRegion(texture_, QRectF(x, y, w, h));
    region->setName(name);
    // A repeated name replaces the earlier region.
    regions_[name] = std::move(region);
  }
}

bool TextureAtlas::isDescription(const QDomDocument& description) {
  const QDomElement root = description.documentElement();
  return !root.isNull() && core::xml::localName(root) == QLatin1String("TextureAtlas");
}

TexturePtr TextureAtlas::getTexture(const QString& name) const {
  auto it = regions_.find(name);
  return it == regions_.end() ? nullptr : it->second;
}

std::vector<TexturePtr> TextureAtlas::getTextures(const QString& prefix) const {
  std::vector<TexturePtr> out;
  // Names sharing a prefix are neighbors in the ordered map, so the walk can stop at the first
  // mismatch.
  for (auto it = regions_.lower_bound(prefix); it != regions_.end() && it->first.startsWith(prefix); ++it)
    out.push_back(it->second);
  return out;
}

QStringList TextureAtlas::names() const {
  QStringList out;
  for (const auto& [name, t] : regions_) out << name;
  return out;
}

}  // namespace vesto
