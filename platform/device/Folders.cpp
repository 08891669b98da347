/*
 * Works out the four folder paths once, when a QtFolders is built from a DeviceProfile, so the
 * getters only hand back stored strings.
 */
#include "device/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace device {

namespace {
// Resolves a relative path against the current directory and drops doubled separators: a root of
// /tmp/x/ gives /tmp/x//home, which becomes /tmp/x/home.
QString clean(const QString& path) { return QDir::cleanPath(QDir(path).absolutePath()); }
}  // namespace

QString QtFolders::userUnder(const QString& root) { return clean(root + QStringLiteral("/home")); }
QString QtFolders::documentsUnder(const QString& root) { return clean(root + QStringLiteral("/home/Documents")); }
QString QtFolders::storageUnder(const QString& root) { return clean(root + QStringLiteral("/appStorage")); }

QtFolders::QtFolders(const DeviceProfile& profile) {
  // applicationDirPath() needs an application object, so without one the working directory is
  // used.
  if (!profile.installDir.isEmpty())
    app_ = clean(profile.installDir);
  else
    app_ = clean(QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath());

  if (!profile.dataRoot.isEmpty()) {
    user_ = userUnder(profile.dataRoot);
    documents_ = documentsUnder(profile.dataRoot);
    storage_ = storageUnder(profile.dataRoot);
    return;
  }
  user_ = clean(QStandardPaths::writableLocation(QStandardPaths::HomeLocation));
  documents_ = clean(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
  storage_ = clean(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
}

}  // namespace device
