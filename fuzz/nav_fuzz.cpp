// nav.xml: the navigation tree as the asset manager reads it (the XML helper), cut into the
// menu grid of page names and column colours.
#include <QDomDocument>

#include "FuzzSupport.h"
#include "core/Xml.h"
#include "navigation/NavigationManager.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::init(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QDomDocument doc;
  if (!core::xml::parse(fuzz::bytes(data, size), doc)) return 0;
  const NavigationManager::Tree tree = NavigationManager::parseTree(doc);
  FUZZ_CHECK(tree.pages.size() == tree.colours.size());
  FUZZ_CHECK(tree.pages.size() <= size);
  for (unsigned colour : tree.colours) FUZZ_CHECK(colour <= 0xFFFFFFu);
  for (const auto& rows : tree.pages) {
    FUZZ_CHECK(rows.size() <= size);
    for (const QString& name : rows) FUZZ_CHECK(name == name.trimmed(), name);
  }
  return 0;
}
