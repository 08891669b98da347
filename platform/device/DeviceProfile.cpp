/*
 * Maps operating systems to their lower-case names and back; parsing compares against osName
 * itself, so both directions share one spelling. " iOS " is trimmed and lowered to "ios".
 */
#include "device/DeviceProfile.h"

namespace device {

QString osName(DeviceOs os) {
  switch (os) {
    case DeviceOs::Android:
      return QStringLiteral("android");
    case DeviceOs::Ios:
      return QStringLiteral("ios");
    case DeviceOs::Host:
      break;
  }
  return QStringLiteral("host");
}

std::optional<DeviceOs> parseOs(const QString& name) {
  const QString n = name.trimmed().toLower();
  for (DeviceOs os : {DeviceOs::Android, DeviceOs::Ios, DeviceOs::Host})
    if (n == osName(os)) return os;
  return std::nullopt;
}

}  // namespace device
