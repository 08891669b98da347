/*
 * Keeps one map from class name to factory, in which a later add() under the same name replaces
 * the earlier one.
 */
#include "ScreenRegistry.h"

std::map<QString, ScreenRegistry::Factory>& ScreenRegistry::factories() {
  // Built on first use, so it is ready even for calls made during static initialisation.
  static std::map<QString, Factory> f;
  return f;
}

void ScreenRegistry::add(const QString& className, Factory factory) { factories()[className] = std::move(factory); }

void ScreenRegistry::remove(const QString& className) { factories().erase(className); }

bool ScreenRegistry::has(const QString& className) { return factories().count(className) != 0; }

vesto::DisplayObjectPtr ScreenRegistry::create(const QString& className) {
  auto it = factories().find(className);
  return it == factories().end() ? nullptr : it->second();
}
