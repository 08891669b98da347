/*
 * Turns START and STOP events into opened and closed screens by way of a fixed table of routes.
 * Opening attaches the screen, records it as current, starts its asset load and sends PAUSE so
 * that the menu goes away; closing sends RESUME, tears the screen down, resets the current screen
 * and purges the assets. The dictionary of instances and GlobalVars::CURRENT_SCREEN are the state
 * both directions share. Load progress, PAUSE and RESUME are sent on the stage, while orientation,
 * resize and popup requests are dispatched on the manager itself.
 */
#include "InterfaceManager.h"

#include <QCoreApplication>
#include <QDir>
#include <functional>
#include <vector>

#include "IScreen.h"
#include "ScreenRegistry.h"
#include "events/LoadEvents.h"
#include "events/NavEvents.h"
#include "globalvars/GlobalVars.h"
#include "globalvars/InstallFolder.h"
#include "KorvelWendrix.h"
#include "native/NativeStage.h"
#include "vesto/Stage.h"
#include "vesto/Vesto.h"

namespace {

// The screens whose layout is portrait only take the portrait step: the stage is turned upright
// (on Android the START then waits for it) and held there until the screen closes.
enum class OnStart { None, PortraitStep };

// One row ties a START and a STOP type to the same class, so closing looks up the key that opening
// registered. The manager is held as a pointer to the global field, because the table is built
// once and the field may be filled or replaced later.
struct Route {
  std::string start;
  std::string stop;
  QString className;
  QString folder;
  std::shared_ptr<vesto::AssetManager>* manager;  // a field of GlobalVars, or nullptr
  OnStart onStart;
};

// Built at the first call and unchanged afterwards, so the row pointers handed out by the two
// lookups stay valid for the rest of the run.
const std::vector<Route>& routes() {
  static const std::vector<Route> table = {
      {NavEvents::NavEvent_STROKE_POKKO_START, NavEvents::NavEvent_STROKE_POKKO_STOP, "StrokePokko",
       "assets/strokePokko", &GlobalVars::ASSETS_MANAGER_STROKEPOKKO, OnStart::PortraitStep},
      {NavEvents::NavEvent_PHOTOBOOTH_START, NavEvents::NavEvent_PHOTOBOOTH_STOP, "PhotoBooth", "assets/photoBooth",
       &GlobalVars::ASSETS_MANAGER_PHOTOBOOTH, OnStart::PortraitStep},
      {NavEvents::NavEvent_DRIVEMODE_START, NavEvents::NavEvent_DRIVEMODE_STOP, "DriveMode", "assets/drivemode",
       &GlobalVars::ASSETS_MANAGER_DRIVEMODE, OnStart::PortraitStep},
      {NavEvents::NavEvent_CONFIG_START, NavEvents::NavEvent_CONFIG_STOP, "ConfigComponent", "assets/config",
       &GlobalVars::ASSETS_MANAGER_CONFIG, OnStart::None},
      {NavEvents::NavEvent_DASHBOARD_START, NavEvents::NavEvent_DASHBOARD_STOP, "DashBoard", "assets/dashBoard",
       &GlobalVars::ASSETS_MANAGER_DASHBOARD, OnStart::PortraitStep},
      {NavEvents::NavEvent_ABOUTCARE_START, NavEvents::NavEvent_ABOUTCARE_STOP, "AboutCare", {}, nullptr,
       OnStart::None},
      {NavEvents::NavEvent_ABOUTACCIDENT_START, NavEvents::NavEvent_ABOUTACCIDENT_STOP, "AboutAccident", {}, nullptr,
       OnStart::None},
      {NavEvents::NavEvent_DISCLAIMER_START, NavEvents::NavEvent_DISCLAIMER_STOP, "LegalDisclaimer", {}, nullptr,
       OnStart::None},
      {NavEvents::NavEvent_PRODUCTLIST_START, NavEvents::NavEvent_PRODUCTLIST_STOP, "ProductsList", {}, nullptr,
       OnStart::None},
      {NavEvents::NavEvent_COPYRIGHT_START, NavEvents::NavEvent_COPYRIGHT_STOP, "CopyrightScreen", {}, nullptr,
       OnStart::None},
      {NavEvents::NavEvent_CHOOSE_START, NavEvents::NavEvent_CHOOSE_STOP, "CountryChooserForNumber", {}, nullptr,
       OnStart::None},
  };
  return table;
}

const Route* routeByStart(const std::string& type) {
  for (const auto& r : routes())
    if (r.start == type) return &r;
  return nullptr;
}

const Route* routeByStop(const std::string& type) {
  for (const auto& r : routes())
    if (r.stop == type) return &r;
  return nullptr;
}

// Reads the global field at the moment of the call; rows without an asset folder give nullptr,
// which skips both loading and purging.
std::shared_ptr<vesto::AssetManager> managerOf(const Route& r) { return r.manager ? *r.manager : nullptr; }

// Closing one of these classes restores the screen it was opened over, where other classes leave
// "NONE".
bool isRecoClass(const QString& name) {
  return name == "AppTemplate" || name == "ProductTemplate" || name == "ServiceTemplate";
}

QString classNameOf(const QString& classNameOrKey) {
  // The prefix has 7 characters and the bracket 1: "[class StrokePokko]" is 19 long, so 11
  // characters from index 7 give "StrokePokko".
  if (classNameOrKey.startsWith("[class ") && classNameOrKey.endsWith("]"))
    return classNameOrKey.mid(7, classNameOrKey.size() - 8);
  return classNameOrKey;
}

std::shared_ptr<InterfaceManager>& slot() {
  static std::shared_ptr<InterfaceManager> instance;
  return instance;
}

}  // namespace

InterfaceManager& InterfaceManager::getInstance() { return *instancePtr(); }

std::shared_ptr<InterfaceManager> InterfaceManager::instancePtr() {
  auto& s = slot();
  // The constructor is private, which rules out std::make_shared here.
  if (!s) s.reset(new InterfaceManager());
  return s;
}

void InterfaceManager::resetInstance() {
  if (auto& s = slot()) {
    // The parent holds a share of its own, so without this step the old manager would stay in the
    // scene after the slot is emptied.
    s->removeFromParent();
    s.reset();
  }
}

QString InterfaceManager::installationFolder() { return InstallFolder::path(); }

QString InterfaceManager::screenKey(const QString& classNameOrKey) {
  if (classNameOrKey.contains("[class")) return classNameOrKey;
  return "[class " + classNameOrKey + "]";
}

bool InterfaceManager::isAndroid() { return GlobalVars::OS == "ANDROID"; }

void InterfaceManager::dispatchOnStage(core::Event& e) {
  vesto::Stage* s = stage();
  // A manager that is not in the scene yet falls back to the stage of the running 2D scene; with
  // neither, the event is dropped.
  if (!s && vesto::Vesto::current()) s = &vesto::Vesto::current()->stage();
  if (s) s->dispatchEvent(e);
}

void InterfaceManager::manageApp(NavEvents& event) {
  // A new START replaces one still waiting for the turn. The type is kept so that
  // onContextCreatedReboot can find the same row again.
  needContextRebootCreated = false;
  contextRebootCreatedTypeHandler = event.type();
  const Route* r = routeByStart(event.type());
  // A screen this build cannot open takes no orientation step: a lock taken for it would never
  // be released, since no STOP follows a screen that never opened.
  if (!r || !canOpen(r->className)) return;
  switch (r->onStart) {
    case OnStart::PortraitStep:
      // Android that is not upright yet: ask for the turn and open nothing. The flag tells the
      // outside that a START is pending, and onContextCreatedReboot completes it.
      if (isAndroid() && GlobalVars::deviceOrientation != "PORTRAIT") {
        needContextRebootCreated = true;
        setScreenMode(ASPECT_PORTRAIT);
        return;
      }
      // Already upright on Android, so a lock is enough to hold the position; elsewhere the aspect
      // is requested and the screen opens without waiting.
      if (isAndroid())
        setAutoOrient(false);
      else
        setScreenMode(ASPECT_PORTRAIT);
      launchApp(r->className, r->folder, managerOf(*r));
      break;
    case OnStart::None:
      launchApp(r->className, r->folder, managerOf(*r));
      break;
  }
}

void InterfaceManager::onContextCreatedReboot() {
  needContextRebootCreated = false;
  const Route* r = routeByStart(contextRebootCreatedTypeHandler);
  // The remembered type may belong to a START that needed no turn, hence the second look at the
  // route's step.
  if (r && r->onStart == OnStart::PortraitStep) launchApp(r->className, r->folder, managerOf(*r));
}

void InterfaceManager::stopApp(NavEvents& event) {
  // The local share keeps the manager alive until the method returns, even if a listener called on
  // the way drops the singleton.
  auto hold = instancePtr();
  const Route* r = routeByStop(event.type());
  if (!r) return;
  closeApp(r->className, managerOf(*r));
  if (r->start == NavEvents::NavEvent_STROKE_POKKO_START) {
    if (auto* doc = KorvelWendrix::current())
      if (auto* ns = doc->nativeStage()) ns->setFrameRate(GlobalVars::DEFAULT_FPS);
    if (isAndroid()) setAutoOrient(true);
  }
  setScreenMode(ASPECT_ANY);
  // Comes last, when closeApp has already brought the menu back and the aspect has been requested,
  // so the resize pass works on the final scene.
  forceMenuNavigationResize();
}

bool InterfaceManager::canOpen(const QString& className) const {
  return getObjClass(className) || ScreenRegistry::has(classNameOf(className));
}

vesto::DisplayObjectPtr InterfaceManager::attachScreen(const QString& className, bool reuse) {
  const QString key = screenKey(className);
  vesto::DisplayObjectPtr screen;
  auto it = insClassDict.find(key);
  // A closed screen leaves a null entry under its key, which counts as not registered and leads to
  // a new instance.
  if (reuse && it != insClassDict.end() && it->second) {
    screen = it->second;
    if (auto* s = dynamic_cast<IScreen*>(screen.get())) s->initReboot();
  } else {
    screen = ScreenRegistry::create(classNameOf(className));
    if (!screen) return nullptr;  // a screen class this build does not have
    // Registered before it is added, so that code running during addChild already finds the screen
    // through getObjClass.
    insClassDict[key] = screen;
  }
  addChild(screen);
  return screen;
}

void InterfaceManager::finishOpening() {
  NavEvents pause(NavEvents::NavEvent_PAUSE);
  dispatchOnStage(pause);
  // The loader is itself a child of this manager and the new screen has just been placed over it;
  // adding it again brings it back to the top.
  if (auto loader = getObjClass("LoadingComponent"); loader && loader->parent() == this) addChild(loader);
}

void InterfaceManager::launchApp(const QString& className, const QString& folder,
                                 const std::shared_ptr<vesto::AssetManager>& manager) {
  auto hold = instancePtr();
  // StrokePokko gets a new instance at each launch, the other classes reuse a registered one. When
  // no screen can be made, the method leaves before touching the current screen or the menu.
  if (!attachScreen(className, classNameOf(className) != "StrokePokko")) return;
  GlobalVars::CURRENT_SCREEN = screenKey(className);
  if (!folder.isEmpty() && manager) loadAssets(folder, manager);
  finishOpening();
}

void InterfaceManager::launchReco(const QString& className, const QStringList& paths,
                                  const std::shared_ptr<vesto::AssetManager>& manager, const QString& baseFolder) {
  auto hold = instancePtr();
  if (!attachScreen(className, true)) return;
  // Must be saved before the next line overwrites it. Opened over "[class DashBoard]", an
  // AppTemplate becomes current, and closeApp later puts "[class DashBoard]" back.
  classPreviousRecoClass = GlobalVars::CURRENT_SCREEN;
  GlobalVars::CURRENT_SCREEN = screenKey(className);
  if (!paths.isEmpty() && manager) {
    manager->enqueueFiles(paths, baseFolder);
    load(manager, true);
  }
  finishOpening();
}

void InterfaceManager::closeApp(const QString& className, const std::shared_ptr<vesto::AssetManager>& manager,
                                bool resumeMenu) {
  auto hold = instancePtr();
  if (resumeMenu) {
    NavEvents resume(NavEvents::NavEvent_RESUME);
    dispatchOnStage(resume);
  }
  const QString key = screenKey(className);
  auto it = insClassDict.find(key);
  if (it != insClassDict.end() && it->second) {
    // This share keeps the screen alive while it is disposed and taken out of the container,
    // whatever its listeners or the dictionary do meanwhile.
    vesto::DisplayObjectPtr screen = it->second;
    if (auto* s = dynamic_cast<IScreen*>(screen.get())) s->removeEvents();
    screen->dispose();
    removeChild(screen.get());
    it->second = nullptr;
  }
  GlobalVars::CURRENT_SCREEN = isRecoClass(classNameOf(className)) ? classPreviousRecoClass : QStringLiteral("NONE");
  // Purged after the teardown, since the screen was still showing these assets until then.
  if (manager) unloadAssets(manager);
}

vesto::DisplayObjectPtr InterfaceManager::getObjClass(const QString& classNameOrKey) const {
  auto it = insClassDict.find(screenKey(classNameOrKey));
  return it == insClassDict.end() ? nullptr : it->second;
}

void InterfaceManager::loadAssets(const QString& folder, const std::shared_ptr<vesto::AssetManager>& manager) {
  if (!manager) return;
  // The folder is resolved against the installation folder; QDir::filePath returns an absolute
  // path unchanged.
  manager->enqueueFolder(QDir(installationFolder()).filePath(folder));
  load(manager, true);
}

void InterfaceManager::load(const std::shared_ptr<vesto::AssetManager>& manager, bool announce) {
  if (announce) {
    LoadEvents begin(LoadEvents::LoadEvent_BEGIN);
    dispatchOnStage(begin);
  }
  // The callback may run after the singleton has been dropped. A weak pointer lets it notice that
  // and do nothing, without keeping the manager alive for the length of the load.
  std::weak_ptr<InterfaceManager> self = instancePtr();
  manager->loadQueue([self](double ratio) {
    auto me = self.lock();
    if (!me) return;
    // A ratio of 0.4 goes out as an UPDATE carrying 0.4; from 1 on, FINISHED is sent instead.
    if (ratio >= 1) {
      LoadEvents done(LoadEvents::LoadEvent_FINISHED);
      me->dispatchOnStage(done);
    } else {
      LoadEvents update(LoadEvents::LoadEvent_UPDATE);
      update.loadRatio = ratio;
      me->dispatchOnStage(update);
    }
  });
}

void InterfaceManager::unloadAssets(const std::shared_ptr<vesto::AssetManager>& manager) {
  // Without a manager there is nothing to purge, yet FINISHED still goes out to the listeners.
  if (manager) manager->purge();
  LoadEvents done(LoadEvents::LoadEvent_FINISHED);
  dispatchOnStage(done);
}

// This and the requests below have no fallback stage as dispatchOnStage has: listeners further up
// hear them by bubbling, so the manager must be in the scene.
void InterfaceManager::setScreenMode(const QString& aspect) {
  NavEvents e(NavEvents::NavEvent_SET_ASPECT);
  e.screenMode = aspect;
  dispatchEvent(e);
}

void InterfaceManager::setAutoOrient(bool allow) {
  NavEvents e(allow ? NavEvents::NavEvent_AUTH_AUTO_ORIENT : NavEvents::NavEvent_UNAUTH_AUTO_ORIENT);
  dispatchEvent(e);
}

void InterfaceManager::forceMenuNavigationResize() {
  NavEvents e(NavEvents::NavEvent_FORCE_CONTEXT3D_CREATE);
  dispatchEvent(e);
}

void InterfaceManager::forceDispatchNavEvent(const std::string& type) {
  NavEvents e(type);
  dispatchEvent(e);
}

void InterfaceManager::showKorvelPopup(const QString& text) {
  NavEvents e(NavEvents::NavEvent_POPUP_START);
  e.popupText = text;
  dispatchEvent(e);
}

// MainVesto calls this after taking the popup out, so listeners see a scene without it.
void InterfaceManager::dispatchKorvelPopupClosed() {
  NavEvents e(NavEvents::NavEvent_POPUP_CLOSED);
  dispatchEvent(e);
}
