#pragma once

#include <QString>

// Reads the device facts once at start-up and derives the operating-system code.
class DeviceDetection {
 public:
  DeviceDetection() = delete;

  // Fills GlobalVars::OS_BASIC, OS_VERSION, DEVICE_LANGUAGE, DEVICE_DPI and
  // DEVICE_RESOLUTION_X/Y from the device, and GlobalVars::OS from the runtime version text:
  // "IOS", "BB", "ANDROID", "WINDOWS", "MAC", or "UNKNOWN".
  static void getOs();
};
