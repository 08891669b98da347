/*
 * Answers with the folder last given to setOverride, or with the binary's folder while that text
 * is empty.
 */
#include "globalvars/InstallFolder.h"

#include <QCoreApplication>

namespace {
QString& overridden() {
  static QString folder;
  return folder;
}
}  // namespace

QString InstallFolder::path() {
  if (!overridden().isEmpty()) return overridden();
  return QCoreApplication::applicationDirPath();
}

void InstallFolder::setOverride(const QString& folder) { overridden() = folder; }
