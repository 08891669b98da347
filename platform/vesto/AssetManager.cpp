#include "vesto/AssetManager.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMetaObject>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>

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

int pendingCount = 0;              // loop thread only
std::atomic<int> runningCount{0};  // decode tasks not yet ended

// One pool for every manager, apart from Qt's global one. When the application object goes, its
// waiting tasks are dropped and the running ones awaited, so that no decode outlives the loop it
// reports to.
QThreadPool* decodePool() {
  static QThreadPool* pool = [] {
    auto* p = new QThreadPool;
    p->setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
    qAddPostRoutine([] {
      QThreadPool* doomed = decodePool();
      doomed->clear();
      doomed->waitForDone();
    });
    return p;
  }();
  return pool;
}
}  // namespace

// One file read off the loop.
struct AssetManager::Loaded {
  enum class Kind { Picture, Xml, Other };
  QString path;
  QString name;
  Kind kind = Kind::Other;
  bool ok = false;
  TexturePtr texture;
  QDomDocument xml;

  void read() {
    const QFileInfo info(path);
    const QString suffix = info.suffix().toLower();
    name = info.completeBaseName();
    if (isPicture(suffix)) {
      kind = Kind::Picture;
      texture = Texture::fromFile(path);
      if (texture) texture->setName(name);
      ok = texture != nullptr;
    } else if (isXml(suffix)) {
      kind = Kind::Xml;
      const core::files::ReadResult r = core::files::readAll(path);
      ok = r.ok() && core::xml::parse(r.data, xml);
      if (!ok) xml = QDomDocument();
    } else {
      // Other kinds are passed over; a path that is no file fails.
      ok = info.isFile();
    }
  }
};

// What a load shares with its decodes. The pool's threads only fill `finished` and ask for a
// hand-over; everything else happens on the loop.
struct AssetManager::Run {
  std::weak_ptr<void> owner;  // the manager's life
  AssetManager* manager = nullptr;
  std::atomic<bool> cancelled{false};
  std::mutex mutex;
  std::map<int, Loaded> finished;  // by queue position
  bool wakeQueued = false;         // a hand-over event is on its way to the loop
  int next = 0;                    // loop thread only: the position handed over next

  // Asks the loop for a hand-over unless one is already on its way. Called with mutex held.
  void wakeLocked(const std::shared_ptr<Run>& self) {
    if (wakeQueued) return;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    wakeQueued = true;
    QMetaObject::invokeMethod(
        app, [self] { AssetManager::handOver(self->owner, self->manager, self); }, Qt::QueuedConnection);
  }
};

// A file read ahead of its load. The load's task takes the result, or reads the file itself when
// the read ahead has not started yet, so that no task ever waits for one queued behind it.
struct AssetManager::Prefetch {
  std::mutex mutex;
  std::condition_variable finished;
  bool started = false;
  bool done = false;
  bool dropped = false;  // purged, or taken over by the load before it started
  Loaded file;
  qint64 size = -1;
  QDateTime modified;

  // On the pool.
  void run(const QString& path) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (dropped) {
        done = true;
        return;
      }
      started = true;
    }
    const QFileInfo info(path);
    Loaded read;
    read.path = path;
    const qint64 sizeBefore = info.size();
    const QDateTime modifiedBefore = info.lastModified();
    read.read();
    {
      std::lock_guard<std::mutex> lock(mutex);
      file = std::move(read);
      size = sizeBefore;
      modified = modifiedBefore;
      done = true;
    }
    finished.notify_all();
  }

  // On the pool, for the load of path: what was read ahead, when it still matches the file.
  std::optional<Loaded> take(const QString& path) {
    std::unique_lock<std::mutex> lock(mutex);
    if (!started) {
      dropped = true;
      return std::nullopt;
    }
    finished.wait(lock, [this] { return done; });
    const QFileInfo info(path);
    if (info.size() != size || info.lastModified() != modified) return std::nullopt;
    Loaded out = std::move(file);
    out.path = path;
    return out;
  }
};

namespace {
QString prefetchKey(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }
}  // namespace

AssetManager::AssetManager() : emptyRun_(std::make_unique<core::Lifetime>()) {}

AssetManager::~AssetManager() { dropRun(); }

int AssetManager::pendingHandOvers() { return pendingCount; }

int AssetManager::decodesRunning() { return runningCount.load(); }

int AssetManager::decoderThreads() { return decodePool()->maxThreadCount(); }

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

void AssetManager::prefetchFolder(const QString& folder) {
  const QDir dir(folder);
  for (const QString& f : dir.entryList(QDir::Files, QDir::Name)) {
    const QString path = dir.filePath(f);
    auto& slot = prefetched_[prefetchKey(path)];
    if (slot) continue;
    slot = std::make_shared<Prefetch>();
    ++runningCount;
    decodePool()->start([slot = slot, path] {
      slot->run(path);
      --runningCount;
    });
  }
}

int AssetManager::numQueued() const { return static_cast<int>(queue_.size()) + (submitted_ - done_); }

void AssetManager::loadQueue(std::function<void(double)> progress) {
  if (progress) progress_.push_back(std::move(progress));
  if (loading_) {
    submitQueued();  // the running load takes the new files and the new caller
    return;
  }
  loading_ = true;
  submitted_ = 0;
  done_ = 0;
  failed_.clear();
  run_ = std::make_shared<Run>();
  run_->owner = lifeToken();
  run_->manager = this;
  submitQueued();
  if (submitted_ == 0) {
    // Nothing to read: the end comes on a later turn, unless files join the load before.
    core::Loop::post([this] {
      if (loading_ && submitted_ == 0) finishLoad();
    }, emptyRun_.get());
  }
}

void AssetManager::submitQueued() {
  if (!run_ || queue_.isEmpty()) return;
  for (const QString& path : std::as_const(queue_)) {
    const int position = submitted_++;
    ++pendingCount;
    std::shared_ptr<Run> run = run_;
    std::shared_ptr<Prefetch> ahead;
    if (!prefetched_.empty()) {
      if (auto it = prefetched_.find(prefetchKey(path)); it != prefetched_.end()) {
        ahead = std::move(it->second);
        prefetched_.erase(it);
      }
    }
    ++runningCount;
    decodePool()->start([run, position, path, ahead] {
      if (!run->cancelled.load()) {
        std::optional<Loaded> taken = ahead ? ahead->take(path) : std::nullopt;
        Loaded file;
        if (taken) {
          file = std::move(*taken);
        } else {
          file.path = path;
          file.read();
        }
        std::lock_guard<std::mutex> lock(run->mutex);
        if (!run->cancelled.load()) {
          run->finished.emplace(position, std::move(file));
          run->wakeLocked(run);
        }
      }
      --runningCount;
    });
  }
  queue_.clear();
}

void AssetManager::handOver(const std::weak_ptr<void>& alive, AssetManager* self, const std::shared_ptr<Run>& run) {
  std::optional<Loaded> file;
  {
    std::lock_guard<std::mutex> lock(run->mutex);
    run->wakeQueued = false;
    // Destroyed, purged or replaced: the decodes of this run go nowhere.
    if (alive.expired() || self->run_ != run) return;
    auto it = run->finished.find(run->next);
    if (it == run->finished.end()) return;  // the file next in order wakes the loop when done
    file = std::move(it->second);
    run->finished.erase(it);
    ++run->next;
  }
  --pendingCount;
  self->apply(*file);
  ++self->done_;
  self->submitQueued();  // files queued meanwhile join this load
  if (self->done_ < self->submitted_) {
    if (!self->report(static_cast<double>(self->done_) / self->submitted_, self->progress_)) return;
    // One file per loop turn: the next one comes with a new event, after what fell due meanwhile.
    std::lock_guard<std::mutex> lock(run->mutex);
    if (run->finished.count(run->next)) run->wakeLocked(run);
    return;
  }
  self->finishLoad();
}

void AssetManager::apply(Loaded& file) {
  if (!file.ok) {
    failed_ << file.path;
    return;
  }
  if (file.kind == Loaded::Kind::Picture) {
    textures_[file.name] = std::move(file.texture);
    atlases_.erase(file.name);  // a new picture of that name: its atlas is rebuilt
  } else if (file.kind == Loaded::Kind::Xml) {
    xmls_[file.name] = std::move(file.xml);
    atlases_.erase(file.name);
  }
}

void AssetManager::finishLoad() {
  buildAtlases();
  loading_ = false;
  run_.reset();
  submitted_ = done_ = 0;
  auto callbacks = std::move(progress_);
  progress_.clear();
  report(1.0, std::move(callbacks));
}

void AssetManager::dropRun() {
  for (auto& [path, slot] : prefetched_) {
    std::lock_guard<std::mutex> lock(slot->mutex);
    slot->dropped = true;
  }
  prefetched_.clear();
  if (run_) {
    run_->cancelled = true;
    pendingCount -= submitted_ - done_;
    run_.reset();
  }
  emptyRun_ = std::make_unique<core::Lifetime>();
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
  // The running load's decodes finish unseen; its hand-overs and a posted end find no run.
  dropRun();
  ++generation_;
  queue_.clear();
  progress_.clear();
  loading_ = false;
  submitted_ = done_ = 0;
  textures_.clear();
  xmls_.clear();
  atlases_.clear();
  failed_.clear();
}

}  // namespace vesto
