#pragma once

#include <QString>

#include "device/DeviceProfile.h"

namespace device {

// The phone's folders, as absolute paths without a trailing separator. None is created here:
// a writer creates the folders it writes into.
class Folders {
 public:
  virtual ~Folders() = default;

  // The app's installation folder (installed assets and catalogues).
  virtual QString applicationDirectory() const = 0;
  // The user's documents folder.
  virtual QString documentsDirectory() const = 0;
  // The app's private storage folder.
  virtual QString applicationStorageDirectory() const = 0;
  // The user's home folder (on a phone the app's home folder).
  virtual QString userDirectory() const = 0;
};

// Folders of the profile. Under a data root the phone's folders lie in it:
// user = <root>/home, documents = <root>/home/Documents, application storage = <root>/appStorage.
// Without one they are the host's standard folders.
class QtFolders : public Folders {
 public:
  explicit QtFolders(const DeviceProfile& profile);

  QString applicationDirectory() const override { return app_; }
  QString documentsDirectory() const override { return documents_; }
  QString applicationStorageDirectory() const override { return storage_; }
  QString userDirectory() const override { return user_; }

  // The folder layout under root, shared by QtFolders and FakeFolders.
  static QString userUnder(const QString& root);
  static QString documentsUnder(const QString& root);
  static QString storageUnder(const QString& root);

 private:
  QString app_, documents_, storage_, user_;
};

}  // namespace device
