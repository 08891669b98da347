#include "device/Application.h"

#include <QGuiApplication>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace device {

void Application::notifyActivate() {
  if (active_) return;
  active_ = true;
  dispatchEventWith(ACTIVATE);
}

void Application::notifyDeactivate() {
  if (!active_) return;
  active_ = false;
  dispatchEventWith(DEACTIVATE);
}

bool Application::notifyKeyDown(unsigned keyCode) {
  KeyboardEvent e(KeyboardEvent::KEY_DOWN, keyCode);
  return dispatchEvent(e);
}

QtApplication::QtApplication() : guard_(std::make_unique<QObject>()) {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (!app) return;
  // A desktop window losing focus is "inactive"; only a hidden or suspended app is in the
  // background, as on a phone.
  QObject::connect(app, &QGuiApplication::applicationStateChanged, guard_.get(), [this](Qt::ApplicationState s) {
    if (s == Qt::ApplicationActive)
      notifyActivate();
    else if (s == Qt::ApplicationSuspended || s == Qt::ApplicationHidden)
      notifyDeactivate();
  });
}

QtApplication::~QtApplication() = default;

void QtApplication::collectMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace device
