/*
 * Checks the device-facing services of the app against fakes: detection of the operating system,
 * the data folders, the exclusion from backups and the network state. Each fixture installs its
 * fakes in the Services registry before the service under test is first used, because the services
 * look them up there. DeviceDetection writes its findings to GlobalVars, and DataStorage picks its
 * folders by GlobalVars::OS. DataStorage, MobileBackup and NetworkManager keep shared state
 * between uses, which TearDown resets so that no test sees the fakes of the one before.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "core/Files.h"
#include "device/DataStorage.h"
#include "device/DeviceDetection.h"
#include "device/Fakes.h"
#include "device/MobileBackup.h"
#include "device/NetworkManager.h"
#include "device/Services.h"
#include "globalvars/GlobalVars.h"

namespace {

using device::Services;
namespace fake = device::fake;

class DeviceServicesTest : public ::testing::Test {
 protected:
  // root is declared before the fakes, so the temporary folder already exists when its path is
  // passed on, and it outlives this fixture's own pointers to them.
  void SetUp() override {
    caps = std::make_shared<fake::FakeCapabilities>();
    folders = std::make_shared<fake::FakeFolders>(root.path());
    Services::install<device::Capabilities>(caps);
    Services::install<device::Folders>(folders);
  }
  void TearDown() override {
    DataStorage::reset();
    MobileBackup::reset();
    NetworkManager::reset();
    Services::reset();
    GlobalVars::OS = QString();
  }

  QTemporaryDir root;
  std::shared_ptr<fake::FakeCapabilities> caps;
  std::shared_ptr<fake::FakeFolders> folders;
};

TEST_F(DeviceServicesTest, OsCodeComesFromTheFirstMatchingSubstringOfTheVersionText) {
  // The match is case-sensitive, so "and" is not found, and it may start anywhere in the text.
  // Where two codes occur, IOS wins over AND and WIN over MAC. A text without a known code, the
  // empty one included, gives UNKNOWN.
  const std::pair<const char*, const char*> cases[] = {
      {"IOS 17,0,0", "IOS"}, {"AND 14,0,0", "ANDROID"}, {"QNX 10,0,0", "BB"},      {"WIN 11,0,0", "WINDOWS"},
      {"MAC 14,0,0", "MAC"}, {"LNX 6,4,2", "UNKNOWN"},  {"and 14,0,0", "UNKNOWN"}, {"xIOSAND", "IOS"},
      {"WINMAC", "WINDOWS"}, {"", "UNKNOWN"},
  };
  for (const auto& [version, code] : cases) {
    caps->versionText = QString::fromLatin1(version);
    DeviceDetection::getOs();
    EXPECT_EQ(GlobalVars::OS, QString::fromLatin1(code)) << version;
  }
}

TEST_F(DeviceServicesTest, DeviceFactsAreCopiedAsTheDeviceGivesThem) {
  caps->osText = QStringLiteral("Linux Android");
  caps->versionText = QStringLiteral("AND 14,0,0");
  caps->languageCode = QStringLiteral("de");
  caps->dpi = 440;
  caps->resolutionX = 1080;
  caps->resolutionY = 2400;
  DeviceDetection::getOs();
  EXPECT_EQ(GlobalVars::OS_BASIC, QStringLiteral("Linux Android"));
  EXPECT_EQ(GlobalVars::OS_VERSION, QStringLiteral("AND 14,0,0"));
  EXPECT_EQ(GlobalVars::DEVICE_LANGUAGE, QStringLiteral("de"));
  EXPECT_EQ(GlobalVars::DEVICE_DPI, 440);
  EXPECT_EQ(GlobalVars::DEVICE_RESOLUTION_X, 1080);
  EXPECT_EQ(GlobalVars::DEVICE_RESOLUTION_Y, 2400);
}

// IOS is the one case here with a private folder of its own. In the others both paths are the
// same, and a system without its own rule falls back to the storage folder, as WINDOWS and UNKNOWN
// do.
TEST_F(DeviceServicesTest, FoldersPerOperatingSystem) {
  struct Case {
    const char* os;
    QString pub, priv;
  } cases[] = {
      {"IOS", folders->user + "/Documents", folders->user + "/Documents/private"},
      {"ANDROID", folders->documents + "/Wendrix", folders->documents + "/Wendrix"},
      {"UNKNOWN", folders->storage + "/Wendrix", folders->storage + "/Wendrix"},
      {"WINDOWS", folders->storage + "/Wendrix", folders->storage + "/Wendrix"},
  };
  for (const Case& c : cases) {
    // Without the reset, init would keep the folders of the previous case, since the first init
    // fixes them.
    DataStorage::reset();
    EXPECT_TRUE(DataStorage::filePublic().isNull());
    GlobalVars::OS = QString::fromLatin1(c.os);
    DataStorage::init();
    EXPECT_EQ(DataStorage::filePublic(), c.pub) << c.os;
    EXPECT_EQ(DataStorage::filePrivate(), c.priv) << c.os;
  }
}

TEST_F(DeviceServicesTest, OnlyTheIosPrivateFolderIsCreated) {
  GlobalVars::OS = QStringLiteral("ANDROID");
  DataStorage::init();
  EXPECT_FALSE(core::files::exists(DataStorage::filePublic()));

  DataStorage::reset();
  const QString priv = folders->user + "/Documents/private";
  // Puts a file into the folder before init runs, to show that init leaves the content of an
  // existing folder alone.
  ASSERT_TRUE(core::files::writeAtomic(priv + "/kept.txt", "x"));
  GlobalVars::OS = QStringLiteral("IOS");
  DataStorage::init();
  EXPECT_TRUE(core::files::exists(priv + "/kept.txt"));
  core::files::remove(priv + "/kept.txt");
  QDir(priv).removeRecursively();
  // The folder is gone now. The reset makes the next init do its work again, and that has to
  // create the folder anew.
  DataStorage::reset();
  DataStorage::init();
  EXPECT_TRUE(core::files::isDirectory(priv));
}

TEST_F(DeviceServicesTest, DataStorageIsFixedByTheFirstInitAndCannotBeConstructed) {
  GlobalVars::OS = QStringLiteral("ANDROID");
  DataStorage& first = DataStorage::init();
  // Changing the system after the first init has no effect: the second call returns the same
  // object with the Android paths.
  GlobalVars::OS = QStringLiteral("IOS");
  EXPECT_EQ(&DataStorage::init(), &first);
  EXPECT_EQ(DataStorage::filePublic(), folders->documents + "/Wendrix");
  try {
    // Construction must throw; FAIL reports the case where it does not, since the catch block
    // would then be skipped without a trace.
    DataStorage direct;
    FAIL() << "constructed directly";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "DataStorage singleton error: Use 'DataStorage.init()' instead of 'new DataStorage()'.");
  }
}

// Adds a fake extension host to the base fixture. It starts without extensions, so a test that
// needs one adds it before it creates the first MobileBackup.
class MobileBackupTest : public DeviceServicesTest {
 protected:
  void SetUp() override {
    DeviceServicesTest::SetUp();
    exts = std::make_shared<fake::FakeExtensions>();
    Services::install<device::Extensions>(exts);
  }
  std::shared_ptr<fake::FakeExtensions> exts;
};

TEST_F(MobileBackupTest, WithoutTheExtensionItAnswersFalseAndDoesNothing) {
  MobileBackup backup;
  EXPECT_FALSE(backup.doNotBackup(root.path()));
  // The context was asked for but could not be opened, so the request is recorded with opened
  // false.
  ASSERT_EQ(exts->requests.size(), 1u);
  EXPECT_EQ(exts->requests[0].contextType, QStringLiteral("MobileBackup"));
  EXPECT_FALSE(exts->requests[0].opened);
}

TEST_F(MobileBackupTest, PassesThePathAndReadsOnlyABooleanAnswer) {
  auto ext = exts->add(MobileBackup::EXTENSION_ID);
  MobileBackup first;
  MobileBackup second;
  // Two objects lead to a single request, and the call through second below uses the context that
  // was made for first.
  EXPECT_EQ(exts->requests.size(), 1u) << "one shared context";

  // Just a boolean true counts as success. The text "true" and the number 1 are there because
  // QVariant::toBool would turn both into true, so the type has to be checked before the value.
  const std::pair<QVariant, bool> answers[] = {
      {QVariant(true), true}, {QVariant(false), false}, {QVariant(QStringLiteral("true")), false},
      {QVariant(1), false},   {QVariant(), false},
  };
  for (const auto& [answer, expected] : answers) {
    ext->answer(QStringLiteral("doNotBackup"), answer);
    EXPECT_EQ(second.doNotBackup(QStringLiteral("/data/private")), expected)
        << "answer " << answer.toString().toStdString();
  }
  EXPECT_EQ(ext->calls.back().args, QVariantList{QStringLiteral("/data/private")});
  // With its functions removed the extension is still there but cannot answer the call, which
  // counts as false as well.
  ext->functions.clear();
  EXPECT_FALSE(first.doNotBackup(QStringLiteral("/data/private")));
}

// The network fake is installed before the first call of instance(), so the manager is built on
// it.
class NetworkManagerTest : public DeviceServicesTest {
 protected:
  void SetUp() override {
    DeviceServicesTest::SetUp();
    kit = std::make_shared<fake::FakeNetworkInfo>();
    Services::install<device::NetworkInfo>(kit);
  }
  std::shared_ptr<fake::FakeNetworkInfo> kit;
};

TEST_F(NetworkManagerTest, ActiveWhenAnyInterfaceIsAndFollowsChangeNotices) {
  NetworkManager& net = NetworkManager::instance();
  EXPECT_EQ(&NetworkManager::instance(), &net);
  EXPECT_FALSE(net.active);
  // One active interface is enough, even next to an inactive one. A new list alone is not noticed:
  // either update() or a change notice makes the manager read it.
  kit->interfaces = {{"lo", "lo", false}, {"wlan0", "Wi-Fi", true}};
  net.update();
  EXPECT_TRUE(net.active);
  kit->interfaces = {{"wlan0", "Wi-Fi", false}};
  kit->notifyChange();
  EXPECT_FALSE(net.active);
  kit->interfaces = {{"rmnet0", "Mobile", true}};
  kit->notifyChange();
  EXPECT_TRUE(net.active);
  // A kit that cannot be asked any more leaves the flag false.
  kit->unreachable = true;
  net.update();
  EXPECT_FALSE(net.active);
}

TEST_F(NetworkManagerTest, AKitThatCannotBeReachedIsSwallowed) {
  // With no kit installed, neither building the manager nor update() may throw; the flag just
  // stays false.
  Services::install<device::NetworkInfo>(nullptr);
  NetworkManager& net = NetworkManager::instance();
  net.update();
  EXPECT_FALSE(net.active);
}

TEST_F(NetworkManagerTest, SecondConstructionIsASingletonError) {
  // The first instance has to exist already, because it is the second construction that throws.
  NetworkManager::instance();
  try {
    NetworkManager again;
    FAIL() << "constructed twice";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Singleton error");
  }
}

}  // namespace
