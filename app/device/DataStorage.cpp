#include "device/DataStorage.h"

#include <stdexcept>

#include "core/Files.h"
#include "device/Services.h"
#include "globalvars/GlobalVars.h"

DataStorage::DataStorage() {
  if (!creating_)
    throw std::logic_error("DataStorage singleton error: Use 'DataStorage.init()' instead of 'new DataStorage()'.");
}

DataStorage& DataStorage::init() {
  if (instance_) return *instance_;
  creating_ = true;
  instance_.reset(new DataStorage());
  creating_ = false;

  const device::Folders& folders = device::Services::folders();
  if (GlobalVars::OS == QLatin1String("IOS")) {
    public_ = folders.userDirectory() + QStringLiteral("/Documents");
    private_ = folders.userDirectory() + QStringLiteral("/Documents/private");
  } else if (GlobalVars::OS == QLatin1String("ANDROID")) {
    public_ = folders.documentsDirectory() + QStringLiteral("/Wendrix");
    private_ = public_;
  } else {
    public_ = folders.applicationStorageDirectory() + QStringLiteral("/Wendrix");
    private_ = public_;
  }
  // The folder the app names is its own: a link standing under that name (to a folder elsewhere,
  // or to nothing) would take every file the app stores outside it. The link goes (its target
  // stays as it is) and the folder is made afresh, here on iOS and by the first writer elsewhere.
  if (core::files::isLink(private_)) core::files::remove(private_);
  if (GlobalVars::OS == QLatin1String("IOS") && !core::files::exists(private_)) core::files::mkdirs(private_);
  return *instance_;
}

void DataStorage::reset() {
  instance_.reset();
  public_ = QString();
  private_ = QString();
}
