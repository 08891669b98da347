#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <memory>

#include "vesto/AssetManager.h"
#include "vesto/DisplayObjectContainer.h"

class NavEvents;

// Opens and closes the feature screens. A container of the 2D scene above the menu: every
// screen it opens becomes its child. One instance per screen class is registered under the
// class's screen key "[class Name]".
class InterfaceManager : public vesto::Sprite {
 public:
  static InterfaceManager& getInstance();
  static std::shared_ptr<InterfaceManager> instancePtr();
  // Drops the singleton (tests).
  static void resetInstance();

  // The screen key of a class name ("[class " + name + "]"); a key is returned as it is.
  static QString screenKey(const QString& classNameOrKey);

  // Opens the screen of a START event by the routing table.
  void manageApp(NavEvents& event);
  // Closes the screen of a STOP event by the routing table.
  void stopApp(NavEvents& event);
  // Opens a screen: reuses the registered instance (initReboot) or creates one, puts it on top,
  // records it as the current screen, loads its folder and takes the menu away.
  void launchApp(const QString& className, const QString& folder = {},
                 const std::shared_ptr<vesto::AssetManager>& manager = nullptr);
  // Opens a recommendation screen over the current one, loading the listed files.
  void launchReco(const QString& className, const QStringList& paths = {},
                  const std::shared_ptr<vesto::AssetManager>& manager = nullptr, const QString& baseFolder = {});
  // Closes a screen: menu back (unless resumeMenu is false), teardown, current screen, purge.
  void closeApp(const QString& className, const std::shared_ptr<vesto::AssetManager>& manager = nullptr,
                bool resumeMenu = true);
  // The registered instance of a class name or screen key, or nullptr.
  vesto::DisplayObjectPtr getObjClass(const QString& classNameOrKey) const;
  // Loads a folder of the installation folder into manager with LoadEvents on the 2D stage.
  void loadAssets(const QString& folder, const std::shared_ptr<vesto::AssetManager>& manager);
  // Purges manager, then sends LoadEvent_FINISHED.
  void unloadAssets(const std::shared_ptr<vesto::AssetManager>& manager);
  // Asks the native layer for an aspect ("portrait" or "any").
  void setScreenMode(const QString& aspect);
  // Releases (true) or adds (false) one orientation lock.
  void setAutoOrient(bool allow);
  // Asks the native layer for the forced resize pass.
  void forceMenuNavigationResize();
  // Carries out a START that waited for portrait.
  void onContextCreatedReboot();
  // Dispatches a new NavEvents of that type on the manager (bubbling to the stage).
  void forceDispatchNavEvent(const std::string& type);
  // Asks the scene root for a modal message.
  void showKorvelPopup(const QString& text);
  // Tells listeners on the manager that a popup was closed.
  void dispatchKorvelPopupClosed();

  bool needContextRebootCreated = false;
  std::string contextRebootCreatedTypeHandler;
  QString classPreviousRecoClass;
  // Screen key -> registered instance (nullptr once closed). Entries are never deleted.
  std::map<QString, vesto::DisplayObjectPtr> insClassDict;

  // The installation folder that asset folders are resolved against.
  static QString installationFolder();

  // The aspect names of the platform.
  static inline const QString ASPECT_PORTRAIT = QStringLiteral("portrait");
  static inline const QString ASPECT_ANY = QStringLiteral("any");

 private:
  InterfaceManager() = default;
  void load(const std::shared_ptr<vesto::AssetManager>& manager, bool announce);
  // Takes the registered instance (reuse) or makes a new one, and puts it on top; nullptr when
  // this build has no such class.
  vesto::DisplayObjectPtr attachScreen(const QString& className, bool reuse);
  // True when launchApp would open the class: an instance is registered or the registry can
  // create one.
  bool canOpen(const QString& className) const;
  // The menu goes away and the loading overlay stays above the screens.
  void finishOpening();
  void dispatchOnStage(core::Event& e);
  static bool isAndroid();
};
