#include "ui/EmbeddedPictures.h"

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <future>
#include <map>

#include "InterfaceManager.h"
#include "core/OffLoop.h"

namespace {
std::map<QString, vesto::TexturePtr>& cache() {
  static std::map<QString, vesto::TexturePtr> c;
  return c;
}
std::map<QString, std::shared_future<vesto::TexturePtr>>& decoding() {
  static std::map<QString, std::shared_future<vesto::TexturePtr>> d;
  return d;
}
QString pathOf(const QString& name) {
  return QDir(InterfaceManager::installationFolder()).filePath("assets/embedded/" + name + ".png");
}
}  // namespace

void EmbeddedPictures::prefetch(const QString& name) {
  if (cache().count(name) || decoding().count(name)) return;
  // The path is built before the worker starts, so the worker touches neither map.
  decoding()[name] =
      std::async(std::launch::async, [path = pathOf(name)] { return vesto::Texture::fromFile(path); }).share();
}

vesto::TexturePtr EmbeddedPictures::textureSoon(const QString& name, const core::Lifetime* owner,
                                                std::function<void(vesto::TexturePtr)> then) {
  const auto d = decoding().find(name);
  // With no decode pending, the picture is loaded right here and then is not called.
  if (cache().count(name) || d == decoding().end() ||
      d->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
    return texture(name);
  // The file's header tells the size at once; the stand-in keeps the layout of the picture.
  const QSize size = QImageReader(pathOf(name)).size();
  QImage blank(size.isValid() && !size.isEmpty() ? size : QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
  blank.fill(Qt::transparent);
  // The worker holds its own copy of the future; the later texture call finds the decode finished
  // and does not block.
  core::offLoop<bool>([decode = d->second] { return decode.wait(), true; }, owner,
                      [name, then = std::move(then)](bool) { then(texture(name)); });
  return vesto::Texture::fromImage(blank);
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
  // The blank texture is cached too, so a missing file is tried once until clear.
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
