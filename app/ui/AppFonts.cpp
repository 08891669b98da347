#include "ui/AppFonts.h"

#include <QDir>

#include "vesto/Fonts.h"

void AppFonts::registerAll() {
  static bool done = false;
  if (done) return;
  done = true;
  // Read off the loop: the start goes on while the font files are parsed.
  const QDir dir(QStringLiteral("/usr/share/fonts/truetype/dejavu"));
  vesto::Fonts::registerAliasInBackground("korvelHd", dir.filePath("DejaVuSans.ttf"), dir.filePath("DejaVuSans-Bold.ttf"));
  vesto::Fonts::registerAliasInBackground("korvelHdLow", dir.filePath("DejaVuSansCondensed.ttf"),
                              dir.filePath("DejaVuSansCondensed-Bold.ttf"));
  vesto::Fonts::registerAliasInBackground("digit", dir.filePath("DejaVuSansMono.ttf"), dir.filePath("DejaVuSansMono-Bold.ttf"));
}
