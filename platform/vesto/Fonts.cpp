#include "vesto/Fonts.h"

#include <QFontDatabase>
#include <QHash>
#include <cmath>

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
QString familyOf(const QString& file) {
  if (file.isEmpty()) return {};
  const int id = QFontDatabase::addApplicationFont(file);
  if (id < 0) return {};
  const QStringList families = QFontDatabase::applicationFontFamilies(id);
  return families.isEmpty() ? QString() : families.front();
}
}  // namespace

bool Fonts::registerAlias(const QString& alias, const QString& regularFile, const QString& boldFile) {
  const QString regular = familyOf(regularFile);
  if (regular.isEmpty()) return false;
  aliases()[alias] = Faces{regular, familyOf(boldFile)};
  return true;
}

QFont Fonts::font(const QString& alias, double pixelSize, bool bold) {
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
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(px))));
  f.setBold(bold);
  return f;
}

}  // namespace vesto
