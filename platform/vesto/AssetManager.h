#pragma once

#include <QDomDocument>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/Lifetime.h"
#include "vesto/Texture.h"
#include "vesto/TextureAtlas.h"

namespace vesto {

// Loads pictures and XML files and keeps them by base name (file name without extension).
// A picture with an XML atlas description of the same base name becomes an atlas whose regions
// are textures too (the picture itself stays available by its name).
//
// Reading, decoding and parsing run off the loop, on a thread pool of the asset managers' own
// (at most one thread less than the machine has cores, at least one). Finished files are handed
// to the loop one per loop turn and in queue order, so the loop paints frames between them and
// the progress moves while a folder loads. Nothing is delivered to a manager that was purged or
// destroyed meanwhile. Needs a QCoreApplication.
class AssetManager : public core::Lifetime {
 public:
  AssetManager();
  ~AssetManager() override;

  // Queues every file of a folder (not recursive, in name order), or a list of files relative to
  // baseFolder. Files of other kinds than pictures and XML are passed over when loaded.
  void enqueueFolder(const QString& folder);
  void enqueueFiles(const QStringList& relativePaths, const QString& baseFolder);

  // Files queued and not yet handed to the loop.
  int numQueued() const;

  // Starts reading the files of a folder on the decoding pool ahead of the load that will queue
  // them; nothing is stored or reported for it. That load then takes what was read instead of
  // reading again (a file that changed meanwhile is read again); purge() drops it.
  void prefetchFolder(const QString& folder);

  // Loads the queue asynchronously; nothing is reported inside this call. Each file handed to
  // the loop gives one report (done / total); the last file gives exactly one report of 1, which
  // also ends a load whose files failed or whose queue was empty. Files queued while a load runs
  // join it; called again meanwhile, the new caller joins too and both get its reports.
  void loadQueue(std::function<void(double ratio)> progress);
  bool isLoading() const { return loading_; }

  // Files of every manager still being read off the loop or waiting for their hand-over. Tests
  // drain the loop until it is 0.
  static int pendingHandOvers();
  // Decodes queued or running on the pool, those of purged loads and destroyed managers too.
  static int decodesRunning();
  // Threads of the decoding pool.
  static int decoderThreads();

  // The texture of a picture or atlas region, or nullptr.
  TexturePtr getTexture(const QString& name) const;
  // Every texture whose name starts with prefix, sorted by name.
  std::vector<TexturePtr> getTextures(const QString& prefix = {}) const;
  // The XML file of that base name (a null document when there is none).
  QDomDocument getXml(const QString& name) const;
  bool hasXml(const QString& name) const;
  // Names of every texture (pictures and atlas regions), sorted.
  QStringList textureNames() const;
  // Paths of the files that failed to load in the last load.
  const QStringList& failed() const { return failed_; }

  // Drops the queue, cancels a running load (no report follows; files being decoded are thrown
  // away when they finish) and frees every asset.
  void purge();
  // Asks for a log of the loading; this manager keeps none, the setting is only stored.
  void setVerbose(bool v) { verbose_ = v; }

 private:
  struct Loaded;
  struct Run;
  struct Prefetch;
  // Hands the queued files to the decoding pool.
  void submitQueued();
  // Takes the next finished file of run in queue order, if there is one (a loop event).
  static void handOver(const std::weak_ptr<void>& alive, AssetManager* self, const std::shared_ptr<Run>& run);
  void apply(Loaded& file);
  void finishLoad();
  // Drops the running load: nothing of it is delivered any more.
  void dropRun();
  void buildAtlases();
  // Tells callbacks the ratio; false when one of them purged or destroyed the manager.
  bool report(double ratio, std::vector<std::function<void(double)>> callbacks);

  QStringList queue_;
  int submitted_ = 0;  // files of the running load given to the pool
  int done_ = 0;       // files of the running load handed to the loop
  bool loading_ = false;
  bool verbose_ = false;
  std::vector<std::function<void(double)>> progress_;
  std::shared_ptr<Run> run_;      // the running load, shared with its decodes
  std::unique_ptr<core::Lifetime> emptyRun_;  // drops the posted end of an empty load on purge
  std::uint64_t generation_ = 0;  // counts purges
  std::map<QString, std::shared_ptr<Prefetch>> prefetched_;  // by path, until a load takes it
  std::map<QString, TexturePtr> textures_;
  std::map<QString, QDomDocument> xmls_;
  std::map<QString, std::shared_ptr<TextureAtlas>> atlases_;
  QStringList failed_;
};

}  // namespace vesto
