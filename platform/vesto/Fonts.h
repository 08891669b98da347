#pragma once

#include <QFont>
#include <QString>

namespace vesto {

// The app's font names are aliases for installed font files.
class Fonts {
 public:
  // Registers alias for the font file (regular) and, optionally, its bold face. False when the
  // regular file cannot be loaded (the alias then keeps the default sans font).
  static bool registerAlias(const QString& alias, const QString& regularFile, const QString& boldFile = {});
  // The same with the files read on a worker thread (the font database is thread-safe): the call
  // returns at once, and the first font() of that alias waits for the reading if it still runs.
  static void registerAliasInBackground(const QString& alias, const QString& regularFile,
                                        const QString& boldFile = {});
  // A QFont for alias at a pixel size; an unknown alias gives the default sans font (a name
  // that is an installed family is used as it is).
  static QFont font(const QString& alias, double pixelSize, bool bold = false);
};

}  // namespace vesto
