#pragma once

#include <QByteArray>

// Writes the settings file GlobalVars::CONFIG_FILE from the four settings of GlobalVars.
class WriteXmlConfig {
 public:
  WriteXmlConfig() = delete;

  // Records the installed version in GlobalVars::APP_VERSION_NUMBER, then replaces the file
  // atomically (missing folders are created). False when the file could not be written: the
  // old file, if any, is then left as it was, the settings in GlobalVars stay for this run, a
  // warning names the file and the reason, and the SETTINGS_NOT_SAVED message is shown.
  static bool writeXml();

  // The file content for the current settings: one line, no declaration, values XML-escaped.
  static QByteArray content();
};
