#include "ui/EmbeddedPictures.h"

#include <QDir>
#include <QImage>
#include <future>
#include <map>

#include "InterfaceManager.h"

namespace {
std::map<QString, vesto::TexturePtr>& cache() {
  static std::map<QString, vesto::TexturePtr> c;
  return c;
}
std::map<QString, std::future<vesto::TexturePtr>>& decoding() {
  static std::map<QString, std::future<vesto::TexturePtr>> d;
  return d;
}
QString pathOf(const QString& name) {
  return QDir(InterfaceManager::installationFolder()).filePath("assets/embedded/" + name + ".png");
}
}  // namespace

void EmbeddedPictures::prefetch(const QString& name) {
  if (cache().count(name) || decoding().count(name)) return;
  decoding()[name] = std::async(std::launch::async, [path = pathOf(name)] { return vesto::Texture::fromFile(path); });
}

vesto::TexturePtr EmbeddedPictures::texture(const QString& name) {
  auto& c = cache();
  auto it = c.find(name);
  if (it != c.end()) return it->second;
  vesto::TexturePtr t;
  if (auto d = decoding().find(name); d != decoding().end()) {
    t = d->second.get();
    decoding().erase(d);
  } else {
    t = vesto::Texture::fromFile(pathOf(name));
  }
  if (!t) {
    QImage empty(1, 1, QImage::Format_ARGB32_Premultiplied);
    empty.fill(Qt::transparent);
    t = vesto::Texture::fromImage(empty);
  }
  t->setName(name);
  c[name] = t;
  return t;
}

void EmbeddedPictures::clear() {
  decoding().clear();  // each waits for its decode
  cache().clear();
}
