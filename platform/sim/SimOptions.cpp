/*
 * Builds the settings for one simulator run from the command line, the environment and built-in
 * defaults, and refuses a bad value instead of replacing it. One table describes the options; it
 * feeds the parser, the help text and the lookup of values, so the three agree. parseOptions walks
 * the table in order, because later defaults use earlier results: the zoom needs the stage size
 * and the data folder needs the system. The first bad value ends the parse with a message in the
 * caller's error string. An empty message with no result means that help was asked for.
 */
#include "sim/SimOptions.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>

#include "device/Capabilities.h"
#include "device/GeolocationDrive.h"

namespace sim {

namespace {

// The strings must be Latin-1 literals that outlive the table, since only pointers are kept.
struct Option {
  const char* name;
  const char* env;
  // Null marks a flag that takes no value: addOptions then registers it without one, and the
  // lookup in parseOptions reports "1" when it is given.
  const char* valueName;
  const char* help;
};

// parseOptions reads these entries by position, kOptions[0] to kOptions[12]. Add new ones at the
// end, or renumber every index there: an entry put in the middle would make each later option read
// its neighbour's value without any compile error.
const Option kOptions[] = {
    {"os", "SIM_OS", "android|ios|host", "The phone's system (default android)."},
    {"lang", "SIM_LANG", "code", "The phone's language code, such as de or en (default: the host's)."},
    {"size", "SIM_SIZE", "WxH", "The stage size in pixels (default 640x1136)."},
    {"zoom", "SIM_ZOOM", "factor", "Window pixels per stage pixel (default: fits the screen)."},
    {"data-root", "SIM_DATA_ROOT", "folder",
     "Root of the phone's data folders (default: one per system under the user's app data)."},
    {"install-dir", "SIM_INSTALL_DIR", "folder", "The app's installation folder (default: the executable's folder)."},
    {"frames", "SIM_FRAMES", "N", "Quit after N frames."},
    {"screenshot", "SIM_SCREENSHOT", "file", "Save the last frame to this picture file when the run ends."},
    {"auto-close-popups", "SIM_AUTO_CLOSE_POPUPS", nullptr,
     "Close each modal message as soon as it shows, as if the user pressed its button (headless runs)."},
    {"exit-when-ready", "SIM_EXIT_WHEN_READY", nullptr,
     "Quit at the first frame painted after the app reported its first screen ready, printing "
     "\"first-frame-ns N\": CLOCK_MONOTONIC in ns when that frame went to the window (SIM_EXIT_WHEN_READY=1)."},
    {"video-plane", "SIM_VIDEO_PLANE", "on|off",
     "Whether the phone has a hardware video plane (default on); V toggles it while running."},
    {"camera", "SIM_CAMERA", "scene|none|file",
     "The phone's camera: the drawn test scene, none, or a picture or video file (default: the host's camera "
     "when it has one, else the test scene)."},
    {"position", "SIM_POSITION", "drive|LAT,LON|file",
     "Where the phone is: a recorded drive (munich, the default; vienna; zurich), a place where it stands, "
     "such as 48.2082,16.3738, or an NMEA file to replay."},
};

void addOptions(QCommandLineParser& parser) {
  // With this mode -os means --os; by default Qt would read it as the two short options -o and -s.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.addHelpOption();
  for (const Option& o : kOptions)
    parser.addOption(o.valueName ? QCommandLineOption(QString::fromLatin1(o.name), QString::fromLatin1(o.help),
                                                      QString::fromLatin1(o.valueName))
                                 : QCommandLineOption(QString::fromLatin1(o.name), QString::fromLatin1(o.help)));
}

// A --position value as the device profile holds it: a drive's name, "LAT,LON" or a file's
// absolute path, after checking that it names something the simulator can replay.
std::optional<QString> parsePosition(const QString& value, QString& err) {
  // The forms are tried in a fixed order: drive name, coordinates, file. A file that shares its
  // name with a drive is therefore not reached by its bare name.
  const QString t = value.trimmed();
  if (const device::geodrive::Route* route = device::geodrive::findRoute(t)) return QString::fromLatin1(route->name);
  // This tests only the shape, digits, signs, dots and spaces around one comma, to choose the
  // branch. A value of that shape which parseLatLon refuses is an error and is not tried as a file
  // name.
  static const QRegularExpression coordinates(QStringLiteral("^[-+0-9.\\s]+,[-+0-9.\\s]+$"));
  if (coordinates.match(t).hasMatch()) {
    const auto at = device::geodrive::parseLatLon(t);
    if (!at) {
      err = QStringLiteral(
                "Bad position \"%1\": use LAT,LON in decimal degrees, latitude -90 to 90 and longitude "
                "-180 to 180, such as 48.2082,16.3738.")
                .arg(value);
      return std::nullopt;
    }
    // Rewritten from the parsed numbers, so spaces typed around the comma are gone. The 10 counts
    // significant digits, not decimals: 48.2082 stays 48.2082.
    return QStringLiteral("%1,%2").arg(at->latitude, 0, 'g', 10).arg(at->longitude, 0, 'g', 10);
  }
  const QFileInfo file(t);
  // A misspelt drive name also ends up here, which is why the message lists all three forms. A
  // folder is refused too.
  if (t.isEmpty() || !file.isFile()) {
    err = QStringLiteral(
              "Bad position \"%1\": use a recorded drive (munich, vienna, zurich), LAT,LON such as "
              "48.2082,16.3738, or an NMEA file.")
              .arg(value);
    return std::nullopt;
  }
  QFile f(file.absoluteFilePath());
  if (!f.open(QIODevice::ReadOnly)) {
    err = QStringLiteral("Cannot read the recorded drive \"%1\": %2.").arg(value, f.errorString());
    return std::nullopt;
  }
  if (f.size() > device::geodrive::kMaxRecordingBytes) {
    // The shift by 20 turns bytes into units of 1024 x 1024 bytes, rounded down.
    err = QStringLiteral("The recorded drive \"%1\" is larger than %2 MB.")
              .arg(value)
              .arg(device::geodrive::kMaxRecordingBytes >> 20);
    return std::nullopt;
  }
  // The check looks at the start of the file only, so that it costs little however long the drive.
  if (!device::geodrive::firstFix(f.read(qint64(2) << 20))) {
    err = QStringLiteral(
              "The recorded drive \"%1\" holds no position fix near its start: it needs NMEA RMC "
              "sentences with status A, such as $GPRMC,080000.00,A,4812.4920,N,01622.4280,E,...")
              .arg(value);
    return std::nullopt;
  }
  // Absolute, so that the path still names the same file if the working directory changes later.
  return file.absoluteFilePath();
}

}  // namespace

QString usageText() {
  QCommandLineParser parser;
  addOptions(parser);
  QString text = parser.helpText();
  text += QStringLiteral("\nEach option may also come from the environment:");
  for (const Option& o : kOptions) text += QStringLiteral(" %1").arg(QString::fromLatin1(o.env));
  text += QStringLiteral(".\nKeys: Esc back key, R rotate, B background and back, arrows tilt, V video plane;\n"
                        "Shift while dragging puts a second finger down, mirrored about where the drag began.\n");
  return text;
}

// The smaller of the two fits wins. A 640x1136 stage on a 1920x1080 area gives min(2.7, 0.856)
// upright and min(1.521, 1.519) turned, so the zoom is about 0.856. The lower clamp of 0.1 takes
// precedence over fitting on a very small area.
double fittingZoom(QSize stage, QSize area) {
  if (area.isEmpty() || stage.isEmpty()) return 0.6;
  // The phone turns (R): the window must fit in both orientations, not only the first.
  const double fit = std::min(0.9 * area.width() / stage.width(), 0.9 * area.height() / stage.height());
  const double turned = std::min(0.9 * area.width() / stage.height(), 0.9 * area.height() / stage.width());
  return std::clamp(std::min(fit, turned), 0.1, 1.0);
}

std::optional<SimOptions> parseOptions(const QStringList& args, const QProcessEnvironment& env, QSize screenArea,
                                       QString* error) {
  QString scratch;
  // Lets the code below write messages without testing for null. A caller that passes null cannot
  // tell help from a bad option.
  QString& err = error ? *error : scratch;
  err.clear();
  QCommandLineParser parser;
  addOptions(parser);
  // The parser skips the first entry as the program name, so an empty list gets a placeholder.
  // parse() reports failure to this function, where process() would end the program itself.
  if (!parser.parse(args.isEmpty() ? QStringList{QStringLiteral("sim")} : args)) {
    err = parser.errorText();
    return std::nullopt;
  }
  // The error stays empty here, which SimHost::main takes as a request for the usage text and exit
  // code 0. An unknown option beside --help has already failed above.
  if (parser.isSet(QStringLiteral("help"))) return std::nullopt;
  if (!parser.positionalArguments().isEmpty()) {
    err = QStringLiteral("Unexpected argument: %1").arg(parser.positionalArguments().first());
    return std::nullopt;
  }

  // The command line wins over the environment, and a variable set to nothing counts as not set. A
  // flag on the command line can only switch on; switching off takes 0 in the variable.
  auto value = [&](const Option& o) -> std::optional<QString> {
    const QString name = QString::fromLatin1(o.name);
    if (parser.isSet(name)) return o.valueName ? parser.value(name) : QStringLiteral("1");
    const QString e = QString::fromLatin1(o.env);
    if (env.contains(e) && !env.value(e).isEmpty()) return env.value(e);
    return std::nullopt;
  };
  // Returns std::nullopt itself, so "return fail(...)" converts to the function's optional result.
  auto fail = [&](const QString& text) {
    err = text;
    return std::nullopt;
  };

  SimOptions out;
  out.profile.os = device::DeviceOs::Android;
  if (auto v = value(kOptions[0])) {
    const auto os = device::parseOs(*v);
    if (!os) return fail(QStringLiteral("Unknown system \"%1\": use android, ios or host.").arg(*v));
    out.profile.os = *os;
  }
  if (auto v = value(kOptions[1])) {
    // Two or three letters only: "DE" is accepted and stored as "de", while "de-AT" is refused.
    static const QRegularExpression code(QStringLiteral("^[A-Za-z]{2,3}$"));
    if (!code.match(*v).hasMatch())
      return fail(QStringLiteral("Bad language code \"%1\": use a code such as de or en.").arg(*v));
    out.profile.language = v->toLower();
  } else {
    out.profile.language = device::QtCapabilities::hostLanguage();
  }
  if (auto v = value(kOptions[2])) {
    static const QRegularExpression size(QStringLiteral("^(\\d{1,5})[xX](\\d{1,5})$"));
    const auto m = size.match(v->trimmed());
    // No match leaves 0, so the range test below catches bad shapes and bad sizes alike. Five
    // digits at most keep toInt from overflowing.
    const int w = m.hasMatch() ? m.captured(1).toInt() : 0;
    const int h = m.hasMatch() ? m.captured(2).toInt() : 0;
    if (w < 1 || h < 1 || w > 10000 || h > 10000)
      return fail(QStringLiteral("Bad stage size \"%1\": use WxH, such as 640x1136.").arg(*v));
    out.profile.stageSize = QSize(w, h);
  }
  if (auto v = value(kOptions[3])) {
    bool ok = false;
    const double z = v->toDouble(&ok);
    if (!ok || !(z >= 0.05 && z <= 8))
      return fail(QStringLiteral("Bad zoom \"%1\": use a factor from 0.05 to 8.").arg(*v));
    out.zoom = z;
  } else {
    out.zoom = fittingZoom(out.profile.stageSize, screenArea);
  }
  if (auto v = value(kOptions[4])) {
    out.profile.dataRoot = QDir::cleanPath(QDir(*v).absolutePath());
  } else {
    QString base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    // Qt returns an empty string when it can determine no such location; the home folder then
    // serves as the base.
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.sim");
    // The system's name is part of the folder, so an Android run and an iOS run keep separate data
    // by default.
    out.profile.dataRoot = QDir::cleanPath(base + QStringLiteral("/device-") + device::osName(out.profile.os));
  }
  if (auto v = value(kOptions[5])) out.profile.installDir = QDir::cleanPath(QDir(*v).absolutePath());
  if (auto v = value(kOptions[6])) {
    bool ok = false;
    const int n = v->toInt(&ok);
    // 0 is refused because SimOptions uses it for "no limit"; leaving the option out gives that.
    if (!ok || n < 1) return fail(QStringLiteral("Bad frame count \"%1\": use a whole number from 1.").arg(*v));
    out.frames = n;
  }
  if (auto v = value(kOptions[7])) out.screenshot = QDir(*v).absolutePath();
  if (auto v = value(kOptions[8])) {
    // The flag on the command line, or the variable set to 1, true or yes.
    const QString t = v->trimmed().toLower();
    // Negative words must pass this test too, so that they are not reported as errors: "No"
    // becomes "no", passes, and yields false below.
    if (!t.isEmpty() && t != QLatin1String("1") && t != QLatin1String("true") && t != QLatin1String("yes") &&
        t != QLatin1String("0") && t != QLatin1String("false") && t != QLatin1String("no"))
      return fail(QStringLiteral("Bad value \"%1\" for SIM_AUTO_CLOSE_POPUPS: use 1 or 0.").arg(*v));
    out.profile.autoClosePopups = t.isEmpty() || t == QLatin1String("1") || t == QLatin1String("true") ||
                                  t == QLatin1String("yes");
  }
  if (auto v = value(kOptions[9])) {
    // Compared exactly, without trimming or other spellings: "true" is an error here, though the
    // popup option accepts it.
    if (*v != QStringLiteral("1") && *v != QStringLiteral("0"))
      return fail(QStringLiteral("Bad SIM_EXIT_WHEN_READY \"%1\": use 1 or 0.").arg(*v));
    out.exitWhenReady = *v == QStringLiteral("1");
  }
  if (auto v = value(kOptions[10])) {
    const QString t = v->trimmed().toLower();
    if (t != QLatin1String("on") && t != QLatin1String("off"))
      return fail(QStringLiteral("Bad video plane \"%1\": use on or off.").arg(*v));
    out.profile.videoPlane = t == QLatin1String("on");
  }
  if (auto v = value(kOptions[11])) {
    const QString t = v->trimmed();
    if (t.isEmpty()) return fail(QStringLiteral("Bad camera \"\": use scene, none or a picture or video file."));
    // The two keywords come before file names in any letter case; a file called scene can be given
    // as ./scene. Whether the file exists is not tested here.
    if (t.compare(QLatin1String("scene"), Qt::CaseInsensitive) == 0 || t.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
      out.profile.camera = t.toLower();
    else
      out.profile.camera = QDir(t).absolutePath();
  }
  if (auto v = value(kOptions[12])) {
    auto position = parsePosition(*v, err);
    // parsePosition has already written its message through err, so fail() is not used.
    if (!position) return std::nullopt;
    out.profile.position = *position;
  }
  return out;
}

}  // namespace sim
