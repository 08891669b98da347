#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

#include "core/Lifetime.h"

// The start-up read of the settings file GlobalVars::CONFIG_FILE into the four settings of
// GlobalVars (app version, disclaimer flag, home country, language).
class ConfigReader {
 public:
  ConfigReader() = delete;

  // Reads the file asynchronously; onDone runs on a later loop turn, never inside this call.
  // onDone(true): the file was read and the settings filled. onDone(false): there is no usable
  // file (missing, unreadable or not well-formed); it counts as a first run, the language has
  // been chosen from the device language and the other settings keep their values.
  // Dropped when owner dies first.
  static void read(std::function<void(bool fileRead)> onDone, const core::Lifetime* owner = nullptr);

  // Fills the settings from file content: the trimmed text of each of the root's child elements
  // of the same name ("" when missing). A language other than the two known ones gives "de_DE";
  // a country that is neither "Other" nor a code of the country table (while the table is not
  // loaded: two upper-case letters) gives "DE". False, and nothing changed, when the content is
  // not well-formed.
  static bool apply(const QByteArray& content);

  // The first-run language: "de_DE" when GlobalVars::DEVICE_LANGUAGE is "de", else "en_US".
  static void chooseLanguageFromDevice();

  // Whether a stored country value may be used as the home country.
  static bool isKnownCountry(const QString& code);
};
