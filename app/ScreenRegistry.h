#pragma once

#include <QString>
#include <functional>
#include <map>
#include <memory>

#include "vesto/DisplayObject.h"

// Creates screens by class name. Every screen class registers a factory under its own name;
// the screen manager creates screens through it.
class ScreenRegistry {
 public:
  using Factory = std::function<vesto::DisplayObjectPtr()>;

  static void add(const QString& className, Factory factory);
  static void remove(const QString& className);
  static bool has(const QString& className);
  // A new instance of the class, or nullptr when no factory is registered under that name.
  static vesto::DisplayObjectPtr create(const QString& className);

 private:
  static std::map<QString, Factory>& factories();
};

// Registers every screen class of the app (called once at start-up; a static registration
// in a library could be dropped by the linker).
void registerAppScreens();
