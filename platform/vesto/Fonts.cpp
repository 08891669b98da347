/*
 * Turns alias names into QFonts through a table from alias to loaded family names. Files are
 * loaded either within the call or on a worker whose future waits in pending(). The worker only
 * returns names, and the alias table is written by whoever collects the future, so the table needs
 * no lock of its own. font() collects a waiting result before its lookup, and finishPending()
 * collects the rest at shutdown.
 */
#include "vesto/Fonts.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QHash>
#include <cmath>
#include <future>
#include <map>
#include <optional>

namespace vesto {

namespace {
struct Faces {
  QString regular;
  QString bold;
};
QHash<QString, Faces>& aliases() {
  static QHash<QString, Faces> a;
  return a;
}
// Aliases whose files are being read on a worker thread; loop thread only.
std::map<QString, std::shared_future<std::optional<Faces>>>& pending() {
  static std::map<QString, std::shared_future<std::optional<Faces>>> p;
  return p;
}
QString familyOf(const QString& file) {
  if (file.isEmpty()) return {};
  const int id = QFontDatabase::addApplicationFont(file);
  if (id < 0) return {};
  const QStringList families = QFontDatabase::applicationFontFamilies(id);
  return families.isEmpty() ? QString() : families.front();
}
// Takes in what the workers read. The application object runs this before it goes away, so no
// worker is left registering a font with a font database that is being torn down.
void finishPending() {
  for (auto& [alias, faces] : pending())
    if (const std::optional<Faces> f = faces.get()) aliases()[alias] = *f;
  pending().clear();
}
}  // namespace

bool Fonts::registerAlias(const QString& alias, const QString& regularFile, const QString& boldFile) {
  // Dropping the last hold on a std::async future waits for its worker, so an older background
  // reading cannot replace this registration later.
  pending().erase(alias);
  const QString regular = familyOf(regularFile);
  if (regular.isEmpty()) return false;
  aliases()[alias] = Faces{regular, familyOf(boldFile)};
  return true;
}

void Fonts::registerAliasInBackground(const QString& alias, const QString& regularFile, const QString& boldFile) {
  // A static initialiser runs once, so the exit routine is added once however many aliases are
  // registered.
  static const bool hooked = [] {
    qAddPostRoutine(finishPending);
    return true;
  }();
  (void)hooked;
  pending()[alias] = std::async(std::launch::async, [regularFile, boldFile]() -> std::optional<Faces> {
                       const QString regular = familyOf(regularFile);
                       if (regular.isEmpty()) return std::nullopt;
                       return Faces{regular, familyOf(boldFile)};
                     }).share();
}

QFont Fonts::font(const QString& alias, double pixelSize, bool bold) {
  if (auto p = pending().find(alias); p != pending().end()) {
    const std::optional<Faces> faces = p->second.get();
    pending().erase(p);
    // A failed reading leaves an earlier entry for the alias in force.
    if (faces) aliases()[alias] = *faces;
  }
  QFont f;
  auto it = aliases().constFind(alias);
  if (it != aliases().constEnd()) {
    f.setFamily(bold && !it->bold.isEmpty() ? it->bold : it->regular);
  } else if (!alias.isEmpty() && QFontDatabase::hasFamily(alias)) {
    f.setFamily(alias);
  } else {
    f.setFamily(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
  }
  const double px = std::isfinite(pixelSize) ? pixelSize : 12;
  // setPixelSize needs a size above 0: 0.3 rounds to 0 and becomes 1.
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(px))));
  f.setBold(bold);
  return f;
}

}  // namespace vesto
