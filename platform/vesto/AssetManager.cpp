#include "vesto/AssetManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include "core/Files.h"
#include "core/Loop.h"
#include "core/Xml.h"

namespace vesto {

namespace {
bool isPicture(const QString& suffix) {
  static const QStringList kinds{"png", "jpg", "jpeg", "gif", "bmp", "webp"};
  return kinds.contains(suffix);
}

bool isXml(const QString& suffix) {
  static const QStringList kinds{"xml", "pex", "fnt"};
  return kinds.contains(suffix);
}
}  // namespace

AssetManager::AssetManager() : run_(std::make_unique<core::Lifetime>()) {}

AssetManager::~AssetManager() = default;

void AssetManager::enqueueFolder(const QString& folder) {
  const QDir dir(folder);
  // Unreadable files are queued too: they fail when loaded and show in failed().
  const QStringList files = dir.entryList(QDir::Files, QDir::Name);
  for (const QString& f : files) queue_ << dir.filePath(f);
}

void AssetManager::enqueueFiles(const QStringList& relativePaths, const QString& baseFolder) {
  const QDir base(baseFolder);
  for (const QString& p : relativePaths)
    if (!p.isEmpty()) queue_ << base.filePath(p);
}

int AssetManager::numQueued() const { return static_cast<int>(queue_.size()); }

void AssetManager::loadQueue(std::function<void(double)> progress) {
  if (progress) progress_.push_back(std::move(progress));
  if (loading_) return;  // the running load takes the new files and the new caller
  loading_ = true;
  total_ = 0;
  done_ = 0;
  failed_.clear();
  core::Loop::post([this] { step(); }, run_.get());
}

bool AssetManager::report(double ratio, std::vector<std::function<void(double)>> callbacks) {
  const std::uint64_t generation = generation_;
  const auto alive = lifeToken();
  for (const auto& cb : callbacks) {
    cb(ratio);
    // Destroyed or purged by the callback: nothing more to tell.
    if (alive.expired() || generation_ != generation) return false;
  }
  return true;
}

void AssetManager::step() {
  if (!queue_.isEmpty()) {
    loadFile(queue_.takeFirst());
    ++done_;
  }
  total_ = done_ + static_cast<int>(queue_.size());
  if (!queue_.isEmpty()) {
    // Copied: a callback may purge (which clears the list) or join another caller.
    if (report(static_cast<double>(done_) / total_, progress_)) core::Loop::post([this] { step(); }, run_.get());
    return;
  }
  buildAtlases();
  loading_ = false;
  auto callbacks = std::move(progress_);
  progress_.clear();
  report(1.0, std::move(callbacks));
}

void AssetManager::loadFile(const QString& path) {
  const QFileInfo info(path);
  const QString suffix = info.suffix().toLower();
  const QString name = info.completeBaseName();
  if (isPicture(suffix)) {
    TexturePtr t = Texture::fromFile(path);
    if (!t) {
      failed_ << path;
      return;
    }
    t->setName(name);
    textures_[name] = std::move(t);
    atlases_.erase(name);  // a new picture of that name: its atlas is rebuilt
  } else if (isXml(suffix)) {
    const core::files::ReadResult read = core::files::readAll(path);
    QDomDocument doc;
    if (!read.ok() || !core::xml::parse(read.data, doc)) {
      failed_ << path;
      return;
    }
    xmls_[name] = std::move(doc);
    atlases_.erase(name);
  } else if (!info.isFile()) {
    failed_ << path;
  }
}

void AssetManager::buildAtlases() {
  for (const auto& [name, doc] : xmls_) {
    if (atlases_.count(name)) continue;
    if (!TextureAtlas::isDescription(doc)) continue;
    auto t = textures_.find(name);
    if (t == textures_.end()) continue;
    atlases_[name] = std::make_shared<TextureAtlas>(t->second, doc);
  }
}

TexturePtr AssetManager::getTexture(const QString& name) const {
  auto it = textures_.find(name);
  if (it != textures_.end()) return it->second;
  for (const auto& [atlasName, atlas] : atlases_)
    if (TexturePtr t = atlas->getTexture(name)) return t;
  return nullptr;
}

std::vector<TexturePtr> AssetManager::getTextures(const QString& prefix) const {
  std::map<QString, TexturePtr> found;
  // Atlas regions first, so that a picture of the same name takes the place.
  for (const auto& [atlasName, atlas] : atlases_)
    for (const TexturePtr& t : atlas->getTextures(prefix)) found.emplace(t->name(), t);
  for (auto it = textures_.lower_bound(prefix); it != textures_.end() && it->first.startsWith(prefix); ++it)
    found[it->first] = it->second;
  std::vector<TexturePtr> out;
  out.reserve(found.size());
  for (auto& [n, t] : found) out.push_back(t);
  return out;
}

QDomDocument AssetManager::getXml(const QString& name) const {
  auto it = xmls_.find(name);
  return it == xmls_.end() ? QDomDocument() : it->second;
}

bool AssetManager::hasXml(const QString& name) const { return xmls_.count(name) > 0; }

QStringList AssetManager::textureNames() const {
  std::map<QString, bool> names;
  for (const auto& [n, t] : textures_) names[n] = true;
  for (const auto& [atlasName, atlas] : atlases_)
    for (const QString& n : atlas->names()) names[n] = true;
  QStringList out;
  for (const auto& [n, b] : names) out << n;
  return out;
}

void AssetManager::purge() {
  // A new run token: the posted step of the cancelled load is dropped unrun.
  run_ = std::make_unique<core::Lifetime>();
  ++generation_;
  queue_.clear();
  progress_.clear();
  loading_ = false;
  total_ = done_ = 0;
  textures_.clear();
  xmls_.clear();
  atlases_.clear();
  failed_.clear();
}

}  // namespace vesto
