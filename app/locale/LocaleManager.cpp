/*
 * Loads text bundles one at a time from a queue and answers lookups from the resulting catalogue.
 * A request enters through addRequiredBundles or addBundle, loadNext reads the file of the head,
 * and complete removes the head, arms a timer for the next one and then runs the callbacks. While
 * reading_ is set, the head belongs to the running read and must stay in front until its result
 * arrives.
 */
#include "locale/LocaleManager.h"

#include "core/Files.h"
#include "core/Loop.h"
#include "core/Timer.h"
#include "globalvars/GlobalVars.h"
#include "globalvars/InstallFolder.h"

// Shared by the requests of one addRequiredBundles call; complete counts remaining down and fires
// the callback at zero.
struct LocaleManager::RequiredSet {
  std::size_t remaining = 0;
  bool allLoaded = true;
  RequiredCallback callback;
};

namespace {

bool isTrimmed(QChar c) {
  return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n') ||
         c == QLatin1Char('\f');
}

// Trims exactly the characters the bundle format names; the result is never a null text.
QString trimEntry(const QString& s) {
  qsizetype begin = 0, end = s.size();
  while (begin < end && isTrimmed(s[begin])) ++begin;
  while (end > begin && isTrimmed(s[end - 1])) --end;
  QString r = s.mid(begin, end - begin);
  // getString answers a null text for a missing key, so an entry that is present but empty has to
  // be stored as non-null.
  if (r.isNull()) r = QStringLiteral("");
  return r;
}

}  // namespace

LocaleManager::LocaleManager() = default;

LocaleManager::~LocaleManager() {
  if (startTimer_) core::cancelLater(startTimer_);
}

void LocaleManager::addRequiredBundles(const std::vector<BundleRequest>& bundles, RequiredCallback onRequiredComplete) {
  const bool wasEmpty = queue_.empty();
  requiredBundlesReady_ = false;
  auto set = std::make_shared<RequiredSet>();
  set->remaining = bundles.size();
  set->callback = std::move(onRequiredComplete);
  if (bundles.empty()) {
    if (set->callback) {
      requiredBundlesReady_ = true;
      // Posted instead of called, so that the callback runs after this method has returned even
      // when there is nothing to load.
      core::Loop::post([cb = set->callback] { cb(true); }, this);
    }
    return;
  }
  // A request whose file is being read keeps its place at the head.
  auto at = queue_.begin() + (reading_ ? 1 : 0);
  for (const BundleRequest& b : bundles) {
    // Stepping past each inserted request keeps their order: with A being read and X waiting,
    // adding B and C gives A, B, C, X.
    at = queue_.insert(at, Request{b, {}, set});
    ++at;
  }
  if (wasEmpty) loadNext();
}

void LocaleManager::addBundle(const QString& locale, const QString& bundleName, bool useLinebreak,
                              BundleCallback onComplete) {
  queue_.push_back(Request{{locale, bundleName, useLinebreak}, std::move(onComplete), nullptr});
  if (queue_.size() == 1) loadNext();
}

bool LocaleManager::hasBundle(const QString& locale, const QString& bundleName) const {
  auto l = catalogue_.find(locale);
  return l != catalogue_.end() && l->second.count(bundleName) > 0;
}

QString LocaleManager::bundlePath(const Request& r) const {
  return InstallFolder::path() + QStringLiteral("/locale/") + r.bundle.locale + QLatin1Char('/') +
         r.bundle.bundleName + QStringLiteral(".txt");
}

void LocaleManager::loadNext() {
  // A request added to an empty queue comes here directly while the timer from the last complete
  // may still be armed; cancelling it avoids a second start.
  if (startTimer_) {
    core::cancelLater(startTimer_);
    startTimer_ = 0;
  }
  if (queue_.empty() || reading_) return;
  const Request& head = queue_.front();
  // A bundle already in the catalogue counts as loaded without reading its file again, and its
  // callbacks still run.
  if (hasBundle(head.bundle.locale, head.bundle.bundleName)) {
    complete(true);
    return;
  }
  const QString path = bundlePath(head);
  if (!core::files::exists(path)) {
    complete(false);
    return;
  }
  reading_ = true;
  core::files::readAsync(path, this, [this](core::files::ReadResult result) {
    if (queue_.empty()) return;
    if (!result.ok()) {
      complete(false);
      return;
    }
    const Request& head = queue_.front();
    catalogue_[head.bundle.locale][head.bundle.bundleName] =
        parseBundle(QString::fromUtf8(result.data), head.bundle.useLinebreak);
    complete(true);
  });
}

void LocaleManager::complete(bool ok) {
  Request done = std::move(queue_.front());
  queue_.pop_front();
  reading_ = false;
  // Starting the next load from a timer keeps a queued run of present or missing bundles from
  // recursing between loadNext and complete.
  startTimer_ = core::callLater(1, this, [this] {
    startTimer_ = 0;
    loadNext();
  });

  RequiredCallback setDone;
  if (done.set) {
    // One failure sticks: the results true, false, true report false for the set.
    done.set->allLoaded = done.set->allLoaded && ok;
    if (--done.set->remaining == 0 && done.set->callback) {
      requiredBundlesReady_ = true;
      setDone = done.set->callback;
    }
  }
  // Callbacks run last: they may queue more requests.
  if (done.onComplete) done.onComplete(done.bundle.locale, done.bundle.bundleName, ok);
  if (setDone) setDone(done.set->allLoaded);
}

QString LocaleManager::getString(const QString& bundleName, const QString& key, const QStringList&) const {
  auto l = catalogue_.find(GlobalVars::languageValue);
  if (l == catalogue_.end()) return QStringLiteral("");
  auto b = l->second.find(bundleName);
  if (b == l->second.end()) return {};
  auto t = b->second.find(key);
  if (t == b->second.end()) return {};
  return t->second;
}

LocaleManager::Texts LocaleManager::parseBundle(const QString& content, bool useLinebreak) {
  Texts texts;
  // In a file with CRLF line ends the carriage return stays on the last piece of the line, where
  // trimEntry removes it.
  const QStringList lines = content.split(QLatin1Char('\n'));
  for (const QString& line : lines) {
    const QStringList pieces = line.split(QLatin1Char('='));
    if (pieces.size() < 2) continue;
    QString text = pieces[1];
    // Converted before trimEntry runs, so an escaped break at either end of the text is trimmed
    // away and only inner ones survive.
    if (useLinebreak) text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    texts[trimEntry(pieces[0])] = trimEntry(text);
  }
  return texts;
}
