#pragma once

#include <QString>

// The app's installation folder: the folder of the binary, holding assets/, locale/, config/ and
// the application descriptor.
class InstallFolder {
 public:
  InstallFolder() = delete;

  // The folder, without a trailing separator.
  static QString path();
  // Replaces the folder (tests, or a host that knows the device's folder); an empty text goes
  // back to the folder of the binary.
  static void setOverride(const QString& folder);
};
