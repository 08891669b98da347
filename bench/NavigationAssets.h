#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <cstdio>
#include <cstdlib>

#include "core/Clock.h"
#include "core/Loop.h"
#include "globalvars/GlobalVars.h"
#include "locale/LocaleManager.h"

// Loads the installed navigation assets and waits, at most 30 s, until they and the text
// catalogue are in; ends the program when they are not, so that nothing measures a half-built
// screen. GlobalVars::init() has run. The pictures are decoded on threads and handed over as Qt
// events; the catalogue reads its two files one after the other, a clock tick apart, and on the
// manual clock that tick passes only when the wait moves it.
inline void loadNavigationAssetsAndCatalogue() {
  GlobalVars::ASSETS_MANAGER_NAVIGATION->enqueueFolder(QStringLiteral(KORVEL_INSTALL_DIR "/assets/navigation"));
  bool loaded = false;
  GlobalVars::ASSETS_MANAGER_NAVIGATION->loadQueue([&](double r) { loaded = r >= 1; });
  auto* clock = dynamic_cast<core::ManualClock*>(&core::Clock::get());
  const QDeadlineTimer deadline(30000);
  while (!(loaded && GlobalVars::locales->queueSize() == 0) && !deadline.hasExpired()) {
    QCoreApplication::processEvents();
    core::Loop::runPending();
    if (clock) clock->advance(1);
  }
  if (!loaded || GlobalVars::locales->queueSize() > 0) {
    std::fprintf(stderr, "the navigation assets or the text catalogue did not load in 30 s\n");
    std::exit(1);
  }
}
