#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "device/Fakes.h"
#include "device/Services.h"

namespace {

using device::Services;

class ServicesTest : public ::testing::Test {
 protected:
  void TearDown() override { Services::reset(); }
};

TEST_F(ServicesTest, InstalledImplementationIsHandedOutUntilReset) {
  auto fake = std::make_shared<device::fake::FakeCapabilities>();
  fake->versionText = QStringLiteral("AND 9,0,0");
  Services::install<device::Capabilities>(fake);
  EXPECT_EQ(&Services::capabilities(), fake.get());
  EXPECT_EQ(Services::capabilities().version(), QStringLiteral("AND 9,0,0"));

  Services::reset();
  // The test still holds the fake, so its address cannot be reused and a different address really
  // means a different object.
  EXPECT_NE(&Services::capabilities(), fake.get());
  EXPECT_NE(dynamic_cast<device::QtCapabilities*>(&Services::capabilities()), nullptr);
}

TEST_F(ServicesTest, DefaultsAreMadeOnceAndKept) {
  // Comparing addresses shows that the second call returns the same object rather than an equal
  // new one.
  device::Extensions* first = &Services::extensions();
  EXPECT_EQ(&Services::extensions(), first);
  // No extension is present on this machine unless one is registered.
  EXPECT_EQ(Services::extensions().createContext(QStringLiteral("com.example.any"), QStringLiteral("t")), nullptr);
}

TEST_F(ServicesTest, UnavailableNetworkKitIsNull) {
  Services::install<device::NetworkInfo>(nullptr);
  // The network accessor returns a pointer, so null can tell the caller that there is none. The
  // folders accessor below returns a reference and has to throw instead.
  EXPECT_EQ(Services::network(), nullptr);
  // A required service installed as unavailable is a set-up fault, not a crash.
  Services::install<device::Folders>(nullptr);
  EXPECT_THROW(Services::folders(), std::logic_error);
}

TEST_F(ServicesTest, QtServicesFollowTheProfile) {
  QTemporaryDir root;
  device::DeviceProfile profile;
  profile.os = device::DeviceOs::Ios;
  profile.language = QStringLiteral("de");
  profile.dataRoot = root.path();
  device::installQtServices(profile);
  EXPECT_EQ(Services::capabilities().version(), QStringLiteral("IOS 17,0,0"));
  EXPECT_EQ(Services::capabilities().language(), QStringLiteral("de"));
  EXPECT_TRUE(Services::folders().documentsDirectory().startsWith(root.path()));
  EXPECT_NE(Services::network(), nullptr);
  // The camera is chosen when the app first asks for one, not while the app starts.
  EXPECT_NE(dynamic_cast<device::DeferredCameraKit*>(&Services::cameras()), nullptr);
}

}  // namespace
