/*
 * Copies the device's capabilities into GlobalVars and maps the version text to a short system
 * code, which DataStorage reads to choose its folders.
 */
#include "device/DeviceDetection.h"

#include <utility>

#include "device/Services.h"
#include "globalvars/GlobalVars.h"

namespace {

// The first substring found anywhere in the version text decides (case-sensitive).
QString osCodeFor(const QString& version) {
  // Table order decides, not the place in the text: a version with both "AND" and "WIN" gives
  // "ANDROID".
  static const std::pair<const char*, const char*> table[] = {
      {"IOS", "IOS"}, {"QNX", "BB"}, {"AND", "ANDROID"}, {"WIN", "WINDOWS"}, {"MAC", "MAC"},
  };
  for (const auto& [needle, code] : table)
    if (version.contains(QLatin1String(needle), Qt::CaseSensitive)) return QString::fromLatin1(code);
  return QStringLiteral("UNKNOWN");
}

}  // namespace

void DeviceDetection::getOs() {
  const device::Capabilities& caps = device::Services::capabilities();
  GlobalVars::OS_BASIC = caps.os();
  GlobalVars::OS_VERSION = caps.version();
  GlobalVars::DEVICE_LANGUAGE = caps.language();
  // Must follow the OS_VERSION assignment, which it reads.
  GlobalVars::OS = osCodeFor(GlobalVars::OS_VERSION);
  GlobalVars::DEVICE_DPI = caps.screenDPI();
  GlobalVars::DEVICE_RESOLUTION_X = caps.screenResolutionX();
  GlobalVars::DEVICE_RESOLUTION_Y = caps.screenResolutionY();
}
