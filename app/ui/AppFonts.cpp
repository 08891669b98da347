#include "ui/AppFonts.h"

#include <QDir>

#include "vesto/Fonts.h"

void AppFonts::registerAll() {
  static bool done = false;
  if (done) return;
  done = true;
  const QDir dir(QStringLiteral("/usr/share/fonts/truetype/dejavu"));
  vesto::Fonts::registerAlias("korvelHd", dir.filePath("DejaVuSans.ttf"), dir.filePath("DejaVuSans-Bold.ttf"));
  vesto::Fonts::registerAlias("korvelHdLow", dir.filePath("DejaVuSansCondensed.ttf"),
                              dir.filePath("DejaVuSansCondensed-Bold.ttf"));
  vesto::Fonts::registerAlias("digit", dir.filePath("DejaVuSansMono.ttf"), dir.filePath("DejaVuSansMono-Bold.ttf"));
}
