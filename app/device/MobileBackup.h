#pragma once

#include <QString>
#include <memory>

#include "device/Extensions.h"

// Asks the backup-flag extension to keep a folder out of the device's backup.
class MobileBackup {
 public:
  static inline const QString EXTENSION_ID = QStringLiteral("com.korvel.extensions.MobileBackup");
  static inline const QString CONTEXT_TYPE = QStringLiteral("MobileBackup");

  // Opens the shared extension context unless one is open already.
  MobileBackup();

  // Asks the extension to exclude the folder at path from backups. The extension's answer when
  // it is a Boolean; false when there is no extension, no such native function or another answer.
  bool doNotBackup(const QString& path);

  // Drops the shared context (tests).
  static void reset();

 private:
  static inline std::shared_ptr<device::ExtensionContext> context_;
};
