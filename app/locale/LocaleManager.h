#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/Clock.h"
#include "core/Lifetime.h"

// The text catalogue: key and text pairs per locale and bundle, read from the installed files
// "locale/<locale>/<bundle>.txt". Texts of the current language (GlobalVars::languageValue) are
// fetched with getString.
class LocaleManager : public core::Lifetime {
 public:
  // One bundle to load: its locale, its name and whether escaped line breaks are converted.
  struct BundleRequest {
    QString locale;
    QString bundleName;
    bool useLinebreak = false;
  };
  // Told once a set of required bundles has completed: true when every one of them loaded.
  using RequiredCallback = std::function<void(bool allLoaded)>;
  // Told when one bundle request has completed.
  using BundleCallback = std::function<void(const QString& locale, const QString& bundleName, bool ok)>;
  // key -> text
  using Texts = std::map<QString, QString>;

  // An empty catalogue with an empty queue.
  LocaleManager();
  ~LocaleManager() override;
  LocaleManager(const LocaleManager&) = delete;
  LocaleManager& operator=(const LocaleManager&) = delete;

  // Queues the bundles, in order, ahead of every waiting request but behind one being read.
  // onRequiredComplete is called once after the last of them completed.
  void addRequiredBundles(const std::vector<BundleRequest>& bundles, RequiredCallback onRequiredComplete = {});
  // Appends one request at the end of the queue.
  void addBundle(const QString& locale, const QString& bundleName, bool useLinebreak = false,
                 BundleCallback onComplete = {});

  // The text of key in bundleName of the current language: "" when that language has no texts
  // (not read yet, unreadable, or an unknown code), a null QString when the key or bundle is
  // missing. params is accepted and ignored: texts have no placeholders.
  QString getString(const QString& bundleName, const QString& key, const QStringList& params = {}) const;

  // False from an addRequiredBundles until a set with a callback has completed.
  bool requiredBundlesReady() const { return requiredBundlesReady_; }
  // A stored list of locale codes; lookups never consult it.
  QStringList localeChain;

  // Whether the catalogue holds the bundle of that locale.
  bool hasBundle(const QString& locale, const QString& bundleName) const;
  // Number of requests waiting or being read.
  std::size_t queueSize() const { return queue_.size(); }

  // Parses bundle file content into texts: one entry per line holding "=", key before the first
  // "=", text up to the second; escaped line breaks converted (when asked) before trimming; a
  // later duplicate key wins.
  static Texts parseBundle(const QString& content, bool useLinebreak);

 private:
  struct RequiredSet;
  struct Request {
    BundleRequest bundle;
    BundleCallback onComplete;
    std::shared_ptr<RequiredSet> set;
  };

  void loadNext();
  void complete(bool ok);
  QString bundlePath(const Request& r) const;

  std::deque<Request> queue_;
  bool reading_ = false;  // the head of the queue is being read
  core::Clock::TimerId startTimer_ = 0;
  bool requiredBundlesReady_ = true;
  std::map<QString, std::map<QString, Texts>> catalogue_;  // locale -> bundle -> texts
};
