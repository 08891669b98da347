#pragma once

#include <QDomDocument>
#include <QString>
#include <QStringList>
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
// are textures too.
class AssetManager : public core::Lifetime {
 public:
  AssetManager();
  ~AssetManager() override;

  // Queues every file of a folder (not recursive), or a list of files relative to baseFolder.
  void enqueueFolder(const QString& folder);
  void enqueueFiles(const QStringList& relativePaths, const QString& baseFolder);
  int numQueued() const;

  // Loads the queue asynchronously (one file per loop turn). progress receives ratios from 0 to
  // 1 and always ends with exactly one report of 1, also when files fail or the queue is empty.
  void loadQueue(std::function<void(double ratio)> progress);
  bool isLoading() const;

  TexturePtr getTexture(const QString& name) const;
  // Every texture whose name starts with prefix, sorted by name.
  std::vector<TexturePtr> getTextures(const QString& prefix = {}) const;
  QDomDocument getXml(const QString& name) const;
  bool hasXml(const QString& name) const;
  QStringList textureNames() const;
  // Names of the files that failed to load in the last run.
  const QStringList& failed() const { return failed_; }

  // Drops the queue, cancels a running load (no report follows) and frees every asset.
  void purge();
  // Whether loading is logged (kept for parity with the platform; nothing is written).
  void setVerbose(bool v) { verbose_ = v; }

 private:
  void loadNext();
  void finish();

  QStringList queue_;
  int total_ = 0;
  int done_ = 0;
  bool loading_ = false;
  bool verbose_ = false;
  std::function<void(double)> progress_;
  std::shared_ptr<core::Lifetime> run_;  // ends with purge(), dropping a load in flight
  std::map<QString, TexturePtr> textures_;
  std::map<QString, QDomDocument> xmls_;
  std::map<QString, std::shared_ptr<TextureAtlas>> atlases_;
  QStringList failed_;
};

}  // namespace vesto
