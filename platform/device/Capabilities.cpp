/*
 * Settles the facts about the phone once, in the constructor, so the getters just return stored
 * values. A simulated phone gets fixed texts and density, with the profile's stage size as its
 * resolution; the host asks Qt for its own system name, version and screen.
 */
#include "device/Capabilities.h"

#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QSysInfo>
#include <QtGlobal>

namespace device {

namespace {

// The Qt runtime's own version, written the way phone runtimes write theirs ("6,4,2").
QString runtimeNumber() { return QString::fromLatin1(qVersion()).replace(QLatin1Char('.'), QLatin1Char(',')); }

QString hostPrefix() {
#if defined(Q_OS_WIN)
  return QStringLiteral("WIN");
#elif defined(Q_OS_MACOS)
  return QStringLiteral("MAC");
#else
  // Must contain none of the prefixes the app looks for.
  return QStringLiteral("LNX");
#endif
}

}  // namespace

QString QtCapabilities::hostLanguage() {
  const QLocale locale = QLocale::system();
  // The C locale and AnyLanguage name no real language, so neither may reach the app as a code.
  if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage) return QStringLiteral("en");
  const QString code = QLocale::languageToCode(locale.language(), QLocale::ISO639Part1);
  return code.isEmpty() ? QStringLiteral("en") : code;
}

QtCapabilities::QtCapabilities(const DeviceProfile& profile) {
  language_ = profile.language.isEmpty() ? hostLanguage() : profile.language;
  resX_ = profile.stageSize.width();
  resY_ = profile.stageSize.height();
  autoClosePopups_ = profile.autoClosePopups;
  // The phone cases return early and so keep the stage size set above; just Host goes on to the
  // screen query.
  switch (profile.os) {
    case DeviceOs::Android:
      os_ = QStringLiteral("Linux 5.15 Android 14");
      version_ = QStringLiteral("AND 14,0,0");
      dpi_ = 440;
      return;
    case DeviceOs::Ios:
      os_ = QStringLiteral("iPhone OS 17.0");
      version_ = QStringLiteral("IOS 17,0,0");
      dpi_ = 326;
      return;
    case DeviceOs::Host:
      break;
  }
  os_ = QSysInfo::prettyProductName();
  version_ = hostPrefix() + QLatin1Char(' ') + runtimeNumber();
  // A screen exists only under a QGuiApplication. With a plain QCoreApplication or none, the stage
  // size and 96 dpi stay.
  const QScreen* screen =
      qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
  if (screen) {
    // QScreen sizes are device-independent: 1280x720 at ratio 1.5 becomes 1920x1080 physical
    // pixels.
    const QSize px = screen->size() * screen->devicePixelRatio();
    if (px.width() > 0 && px.height() > 0) {
      resX_ = px.width();
      resY_ = px.height();
    }
    if (screen->physicalDotsPerInch() > 0) dpi_ = screen->physicalDotsPerInch();
  }
}

}  // namespace device
