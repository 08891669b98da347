/*
 * Checks what the Qt-backed capabilities and folders report for a given device profile. A profile
 * with a phone OS gives fixed phone texts, while an empty one falls back to the host machine. The
 * folder tests do the same with a data root set and unset. The tests share no state, since each
 * builds its own profile and passes it to the object under test.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "device/Capabilities.h"
#include "device/Folders.h"

namespace {

using device::DeviceOs;

// The app derives its OS code from these substrings of the version text.
bool hasOsPrefix(const QString& v) {
  // The match is case-sensitive and may fall anywhere in the text, not just at its start: "DARWIN"
  // would count because it contains WIN.
  for (const char* s : {"IOS", "QNX", "AND", "WIN", "MAC"})
    if (v.contains(QLatin1String(s))) return true;
  return false;
}

TEST(QtCapabilitiesTest, PhoneProfilesGivePhoneTexts) {
  struct Case {
    DeviceOs os;
    const char* version;
  } cases[] = {{DeviceOs::Android, "AND 14,0,0"}, {DeviceOs::Ios, "IOS 17,0,0"}};
  for (const Case& c : cases) {
    device::DeviceProfile p;
    p.os = c.os;
    p.language = QStringLiteral("fr");
    // Width and height differ, so a swap of the X and Y resolution would show.
    p.stageSize = QSize(320, 480);
    device::QtCapabilities caps(p);
    EXPECT_EQ(caps.version(), QString::fromLatin1(c.version));
    EXPECT_FALSE(caps.os().isEmpty());
    EXPECT_EQ(caps.language(), QStringLiteral("fr"));
    EXPECT_EQ(caps.screenResolutionX(), 320);
    EXPECT_EQ(caps.screenResolutionY(), 480);
    EXPECT_GT(caps.screenDPI(), 0);
  }
}

TEST(QtCapabilitiesTest, HostProfileNamesNoPhoneUnlessTheHostIsOne) {
  device::QtCapabilities caps(device::DeviceProfile{});
#if defined(Q_OS_WIN)
  EXPECT_TRUE(caps.version().startsWith(QLatin1String("WIN ")));
#elif defined(Q_OS_MACOS)
  EXPECT_TRUE(caps.version().startsWith(QLatin1String("MAC ")));
#else
  // On other hosts the text must contain none of the five codes, or the app would take a desktop
  // for one of those systems.
  EXPECT_FALSE(hasOsPrefix(caps.version())) << caps.version().toStdString();
#endif
  // The host's language is a plain code, never empty.
  EXPECT_FALSE(caps.language().isEmpty());
  // A locale name such as "de_DE" would fail here; just the language part "de" may come through.
  EXPECT_FALSE(caps.language().contains(QLatin1Char('_')));
}

TEST(QtFoldersTest, DataRootHoldsEveryPhoneFolder) {
  QTemporaryDir root;
  device::DeviceProfile p;
  p.dataRoot = root.path();
  // The trailing slash is deliberate: the folder is expected back without it, so paths can be
  // joined with a slash of their own.
  p.installDir = root.path() + QStringLiteral("/inst/");
  device::QtFolders f(p);
  EXPECT_EQ(f.userDirectory(), root.path() + QStringLiteral("/home"));
  EXPECT_EQ(f.documentsDirectory(), root.path() + QStringLiteral("/home/Documents"));
  EXPECT_EQ(f.applicationStorageDirectory(), root.path() + QStringLiteral("/appStorage"));
  EXPECT_EQ(f.applicationDirectory(), root.path() + QStringLiteral("/inst"));
  // Nothing is created up front: a run can start from an empty folder.
  EXPECT_FALSE(QDir(f.userDirectory()).exists());
}

TEST(QtFoldersTest, WithoutDataRootTheHostsStandardFolders) {
  device::QtFolders f(device::DeviceProfile{});
  // Both expected paths go through cleanPath, because the folders are handed out in that
  // normalised form.
  EXPECT_EQ(f.documentsDirectory(),
            QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
  EXPECT_EQ(f.applicationDirectory(), QDir::cleanPath(QCoreApplication::applicationDirPath()));
}

}  // namespace
