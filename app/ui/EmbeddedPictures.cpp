#include "ui/EmbeddedPictures.h"

#include <QDir>
#include <QImage>
#include <map>

#include "InterfaceManager.h"

namespace {
std::map<QString, vesto::TexturePtr>& cache() {
  static std::map<QString, vesto::TexturePtr> c;
  return c;
}
}  // namespace

vesto::TexturePtr EmbeddedPictures::texture(const QString& name) {
  auto& c = cache();
  auto it = c.find(name);
  if (it != c.end()) return it->second;
  const QString path = QDir(InterfaceManager::installationFolder()).filePath("assets/embedded/" + name + ".png");
  vesto::TexturePtr t = vesto::Texture::fromFile(path);
  if (!t) {
    QImage empty(1, 1, QImage::Format_ARGB32_Premultiplied);
    empty.fill(Qt::transparent);
    t = vesto::Texture::fromImage(empty);
  }
  t->setName(name);
  c[name] = t;
  return t;
}

void EmbeddedPictures::clear() { cache().clear(); }
