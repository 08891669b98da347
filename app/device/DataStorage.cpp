/*
 * Picks the app's data folders from the operating-system code on the first init() and keeps them
 * in static members until reset(). GlobalVars::OS must be set before that call: later changes are
 * not picked up, and an unknown code takes the last branch.
 */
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
  // Opens the constructor for this one call; it throws while the flag is false.
  creating_ = true;
  instance_.reset(new DataStorage());
  creating_ = false;

  const device::Folders& folders = device::Services::folders();
  if (GlobalVars::OS == QLatin1String("IOS")) {
    public_ = folders.userDirectory() + QStringLiteral("/Documents");
    private_ = folders.userDirectory() + QStringLiteral("/Documents/private");
    if (!core::files::exists(private_)) core::files::mkdirs(private_);
  } else if (GlobalVars::OS == QLatin1String("ANDROID")) {
    public_ = folders.documentsDirectory() + QStringLiteral("/Wendrix");
    private_ = public_;
  } else {
    public_ = folders.applicationStorageDirectory() + QStringLiteral("/Wendrix");
    private_ = public_;
  }
  return *instance_;
}

void DataStorage::reset() {
  instance_.reset();
  public_ = QString();
  private_ = QString();
}
