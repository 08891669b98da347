#pragma once

#include <QString>

#include "device/DeviceProfile.h"

namespace device {

// Facts about the phone, read once by the app at start-up.
class Capabilities {
 public:
  virtual ~Capabilities() = default;

  // The operating system's description text.
  virtual QString os() const = 0;
  // The runtime's version text: a short platform prefix, a space and the version with commas
  // ("AND 14,0,0", "IOS 17,0,0").
  virtual QString version() const = 0;
  // The user-interface language code ("de", "en").
  virtual QString language() const = 0;
  // Screen dots per inch.
  virtual double screenDPI() const = 0;
  // Screen width and height in physical pixels.
  virtual int screenResolutionX() const = 0;
  virtual int screenResolutionY() const = 0;
  // True when modal messages are to close by themselves (a headless simulator run).
  virtual bool autoClosePopups() const { return false; }
};

// Device facts of the profile: a simulated phone gets phone texts, the host its own.
class QtCapabilities : public Capabilities {
 public:
  explicit QtCapabilities(const DeviceProfile& profile);

  QString os() const override { return os_; }
  QString version() const override { return version_; }
  QString language() const override { return language_; }
  double screenDPI() const override { return dpi_; }
  int screenResolutionX() const override { return resX_; }
  int screenResolutionY() const override { return resY_; }
  bool autoClosePopups() const override { return autoClosePopups_; }

  // The language code of the host's locale ("en" when it names none).
  static QString hostLanguage();

 private:
  QString os_, version_, language_;
  double dpi_ = 96;
  int resX_ = 0, resY_ = 0;
  bool autoClosePopups_ = false;
};

}  // namespace device
