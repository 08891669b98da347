#pragma once

#include <QByteArray>

// Writes the settings file GlobalVars::CONFIG_FILE from the four settings of GlobalVars.
class WriteXmlConfig {
 public:
  WriteXmlConfig() = delete;

  // Records the installed version in GlobalVars::APP_VERSION_NUMBER, then replaces the file
  // atomically (missing folders are created). False when the file could not be written; the
  // old file, if any, is then left as it was.
  static bool writeXml();

  // The file content for the current settings: one line, no declaration, values XML-escaped.
  static QByteArray content();
};
