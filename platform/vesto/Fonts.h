#pragma once

#include <QFont>
#include <QString>

namespace vesto {

// The app's font names are aliases for installed font files.
class Fonts {
 public:
  // Registers alias for the font file (regular) and, optionally, its bold face.
  static bool registerAlias(const QString& alias, const QString& regularFile, const QString& boldFile = {});
  // A QFont for alias at a pixel size; an unknown alias gives the default sans font.
  static QFont font(const QString& alias, double pixelSize, bool bold = false);
};

}  // namespace vesto
