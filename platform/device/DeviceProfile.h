#pragma once

#include <QSize>
#include <QString>
#include <optional>

namespace device {

// The operating system a run pretends to be.
enum class DeviceOs { Android, Ios, Host };

// What the host tells the phone services about the phone being simulated.
struct DeviceProfile {
  DeviceOs os = DeviceOs::Host;
  // User-interface language code ("de", "en"); empty: the host's.
  QString language;
  // Stage size in physical pixels, also the screen resolution of a simulated phone.
  QSize stageSize{640, 1136};
  // Root of every data folder; empty: the host's standard folders.
  QString dataRoot;
  // The app's installation folder; empty: the executable's folder.
  QString installDir;
  // Headless runs: the app's modal messages close as soon as they show, as if the user had
  // pressed their button.
  bool autoClosePopups = false;
  // Whether the phone offers a hardware video plane; without one videos play on the native
  // display list.
  bool videoPlane = true;
  // The camera: empty for the host's own when it has one and the simulator's test scene
  // otherwise; "scene" for the test scene; "none" for a phone without a camera; any other text
  // is a picture or video file the simulated camera shows.
  QString camera;
  // Where the phone is: empty for the simulator's default recorded drive; the name of another
  // recorded drive; "LAT,LON" in degrees for a phone standing there; or an NMEA file to replay.
  QString position;
};

// "android", "ios" or "host".
QString osName(DeviceOs os);
// Reads an OS name as osName writes it (any letter case); nullopt when unknown.
std::optional<DeviceOs> parseOs(const QString& name);

}  // namespace device
