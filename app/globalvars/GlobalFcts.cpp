/*
 * Stateless helpers for removing display objects, stepping a value within limits, reading the
 * installed version from the descriptor and choosing a header colour.
 */
#include "globalvars/GlobalFcts.h"

#include <QDomDocument>

#include "core/Files.h"
#include "core/Xml.h"
#include "globalvars/InstallFolder.h"

void GlobalFcts::removeChildArray(const std::vector<vesto::DisplayObjectPtr>& children) {
  for (const auto& child : children) {
    if (child) child->removeFromParent();
  }
}

// Only the limit in the direction of the move is checked. With 0..10, 8 + 5 gives 10, but 12 - 1
// gives 11, still above max.
double GlobalFcts::executeThresholdConditions(int min, int max, double value, double delta) {
  if (delta < 0) return value + delta < min ? min : value + delta;
  if (delta > 0) return value + delta > max ? max : value + delta;
  return value;
}

QString GlobalFcts::getAppVersion() {
  const auto read = core::files::readAll(InstallFolder::path() + QLatin1Char('/') + DESCRIPTOR_FILE);
  if (!read.ok()) return {};
  QDomDocument doc;
  if (!core::xml::parse(read.data, doc)) return {};
  const QDomElement root = doc.documentElement();
  for (const QDomElement& e : core::xml::children(root, QStringLiteral("versionNumber"))) {
    // Elements of the same name from another namespace are passed over.
    if (e.namespaceURI() == root.namespaceURI()) return e.text().trimmed();
  }
  return {};
}

unsigned GlobalFcts::getColorTemplate(const QString& launchType) {
  if (launchType == QLatin1String("DRIVE")) return 0x58A4DE;
  if (launchType == QLatin1String("PRODUCT_FAMILY")) return 0xE0E0E0;
  return 0;
}
