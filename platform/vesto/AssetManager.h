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
class AssetManager : public core::Lifetime {
 public:
  AssetManager();
  ~AssetManager() override;

  // Queues every file of a folder (not recursive, in name order), or a list of files relative to
  // baseFolder. Files of other kinds than pictures and XML are passed over when loaded.
  void enqueueFolder(const QString& folder);
  void enqueueFiles(const QStringList& relativePaths, const QString& baseFolder);
  int numQueued() const;

  // Loads the queue asynchronously, one file per loop turn; nothing is reported inside this
  // call. progress receives ratios from 0 to 1 and always ends with exactly one report of 1,
  // also when files fail or the queue is empty. Called again while a load runs, the files
  // queued meanwhile join that load and both callers get its reports.
  void loadQueue(std::function<void(double ratio)> progress);
  bool isLoading() const { return loading_; }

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

  // Drops the queue, cancels a running load (no report follows) and frees every asset.
  void purge();
  // Asks for a log of the loading; this manager keeps none, the setting is only stored.
  void setVerbose(bool v) { verbose_ = v; }

 private:
  void step();
  void loadFile(const QString& path);
  void buildAtlases();
  // Tells callbacks the ratio; false when one of them purged or destroyed the manager.
  bool report(double ratio, std::vector<std::function<void(double)>> callbacks);

  QStringList queue_;
  int total_ = 0;
  int done_ = 0;
  bool loading_ = false;
  bool verbose_ = false;
  std::vector<std::function<void(double)>> progress_;
  std::unique_ptr<core::Lifetime> run_;  // replaced by purge(), which drops a step in flight
  std::uint64_t generation_ = 0;         // counts purges
  std::map<QString, TexturePtr> textures_;
  std::map<QString, QDomDocument> xmls_;
  std::map<QString, std::shared_ptr<TextureAtlas>> atlases_;
  QStringList failed_;
};

}  // namespace vesto
