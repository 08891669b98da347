/*
 * Sets up the process once for a fuzz target and ends it when a check fails. init has to run
 * before tempDir, which returns an empty path until then; later calls of init return at once
 * because app is already set.
 */
#include "FuzzSupport.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/Clock.h"

namespace fuzz {

namespace {
// Made once and never destroyed: Qt's own globals are gone by the time exit handlers run.
QCoreApplication* app = nullptr;
// QCoreApplication keeps references to argc and argv, so both have static storage and outlive
// init.
int appArgc = 1;
char appName[] = "fuzz";
char* appArgv[] = {appName, nullptr};
std::unique_ptr<QTemporaryDir> dir;
QString dirPath;
}  // namespace

void init(int*, char***) {
  if (app) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  app = new QCoreApplication(appArgc, appArgv);
  core::Clock::install(std::make_shared<core::ManualClock>());
  dir = std::make_unique<QTemporaryDir>();
  if (!dir->isValid()) fail(__FILE__, __LINE__, "a temporary folder");
  dirPath = dir->path();
  std::atexit([] { dir.reset(); });
}

const QString& tempDir() { return dirPath; }

void fail(const char* file, int line, const char* what, const QString& detail) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
  if (!detail.isEmpty()) std::fprintf(stderr, "  %s\n", qPrintable(detail));
  std::fflush(stderr);
  std::abort();
}

}  // namespace fuzz
