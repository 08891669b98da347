#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class BasicView;

// Creates the menu's category pages by their qualified class name: the app's package prefix
// (a build setting), "navigation", "pages", the page's folder and its class, joined by dots.
class NavPageRegistry {
 public:
  using Factory =
      std::function<std::shared_ptr<BasicView>(const QString& title, const QString& subtitle, unsigned color)>;

  // The reverse-domain prefix shared by every page class name.
  static QString packagePrefix();
  // prefix.navigation.pages.<folder>.<className>
  static QString qualifiedName(const QString& folder, const QString& className);
  // A new page of that class, or nullptr when the name is not registered.
  static std::shared_ptr<BasicView> create(const QString& qualifiedName, const QString& title = {},
                                           const QString& subtitle = {}, unsigned color = 0xFFFFFF);
  // True when a page class is registered under the name.
  static bool has(const QString& qualifiedName);
  // Every registered name.
  static QStringList names();
};
