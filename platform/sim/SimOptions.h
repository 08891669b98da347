#pragma once

#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

#include "device/DeviceProfile.h"

namespace sim {

// How the simulator runs: the phone it pretends to be and how it shows it.
struct SimOptions {
  device::DeviceProfile profile;
  // Window pixels per stage pixel.
  double zoom = 0.6;
  // Frames to run before quitting; 0 runs until the window is closed.
  int frames = 0;
  // Where the last frame is saved as a picture when the run ends (empty: nowhere).
  QString screenshot;
  // Quit once the window has painted and flushed the first frame composed after the app
  // reported that it is ready, printing the monotonic clock at that moment (a start that can be
  // timed from outside).
  bool exitWhenReady = false;
};

// The options text printed by --help.
QString usageText();

// Reads the options: command line first, then the environment (SIM_OS, SIM_LANG, SIM_SIZE,
// SIM_ZOOM, SIM_DATA_ROOT, SIM_INSTALL_DIR, SIM_FRAMES, SIM_SCREENSHOT, SIM_AUTO_CLOSE_POPUPS,
// SIM_EXIT_WHEN_READY, SIM_VIDEO_PLANE, SIM_CAMERA, SIM_POSITION),
// then the defaults: an Android phone, the host's language, 640x1136, a zoom that fits screenArea
// in either orientation (0.6 when it is empty), a data root per OS under the user's app data, the
// executable's folder as the installation folder, popups that wait for the user, a hardware video plane.
// --auto-close-popups (or SIM_AUTO_CLOSE_POPUPS=1) closes each modal message of the app as soon as
// it shows, so that a headless run gets past the first start's download question. args holds the
// program name first, as QCoreApplication::arguments().
// nullopt with *error set on a bad option; nullopt with an empty error for --help.
std::optional<SimOptions> parseOptions(const QStringList& args, const QProcessEnvironment& env, QSize screenArea,
                                       QString* error);

// The largest zoom (at most 1) at which stage fits 90 % of area both as it is and turned a
// quarter; 0.6 when area is empty.
double fittingZoom(QSize stage, QSize area);

}  // namespace sim
