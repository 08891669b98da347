/*
 * Checks which address RecoLinks hands to the phone for an app, a product or a service, and when
 * it hands over none. A fake URL opener installed as the device service records each address
 * instead of opening it, and the tests compare that record with the expected one. The store hosts
 * are static settings, so the fixture sets them before each test and clears them afterwards.
 */
#include <gtest/gtest.h>

#include "InterfaceManager.h"
#include "LoopDrain.h"
#include "device/Fakes.h"
#include "device/Services.h"
#include "globalvars/GlobalVars.h"
#include "globalvars/ServiceSettings.h"
#include "recommendationTemplates/RecoLinks.h"

namespace {

class RecoLinksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalVars::reset();
    ServiceSettings::ANDROID_STORE_HOST = "store.android.test";
    ServiceSettings::IOS_STORE_HOST = "store.ios.test";
    device::Services::install<device::UrlOpener>(opener);
  }
  void TearDown() override {
    // An empty host means the default one, so clearing restores the normal state for later tests.
    ServiceSettings::ANDROID_STORE_HOST.clear();
    ServiceSettings::IOS_STORE_HOST.clear();
    InterfaceManager::resetInstance();
    device::Services::reset();
    GlobalVars::reset();
    drainLoop();
  }
  std::shared_ptr<device::fake::FakeUrlOpener> opener = std::make_shared<device::fake::FakeUrlOpener>();
};

// What the get action hands to the phone, per system and record shape.
TEST_F(RecoLinksTest, AppStorePages) {
  struct Case {
    const char* os;
    const char* android;
    const char* apple;
    const char* opened;  // nullptr: nothing
  };
  // Each system uses its own id and never falls back to the other's, so ANDROID with only an apple
  // id opens nothing. The id is percent-encoded as a whole: the slash in "nav/id1" becomes %2F and
  // stays within one path segment, and "&" or "#" cannot start a new part of the address.
  const Case cases[] = {
      {"ANDROID", "com.example.nav", "id1", "https://store.android.test/store/apps/details?id=com.example.nav"},
      {"IOS", "com.example.nav", "nav/id1", "http://store.ios.test/us/app/nav%2Fid1"},
      {"ANDROID", "a b&c=d#e", "", "https://store.android.test/store/apps/details?id=a%20b%26c%3Dd%23e"},
      {"IOS", "", "x?y z", "http://store.ios.test/us/app/x%3Fy%20z"},
      {"ANDROID", "", "id1", nullptr},
      {"IOS", "com.example.nav", "", nullptr},
      {"UNKNOWN", "com.example.nav", "id1", nullptr},
  };
  for (const Case& c : cases) {
    // The opener keeps adding to its record, so it is emptied before each case.
    opener->opened.clear();
    const bool opened = RecoLinks::openApp(c.os, c.android, c.apple);
    EXPECT_EQ(opened, c.opened != nullptr) << c.os << " " << c.android << " " << c.apple;
    EXPECT_EQ(opener->opened, c.opened ? std::vector<QString>{c.opened} : std::vector<QString>{}) << c.os;
  }
}

TEST_F(RecoLinksTest, ProductAndServiceActions) {
  struct Case {
    const char* website;
    const char* phone;
    const char* opened;  // nullptr: nothing
  };
  const Case cases[] = {
      {"www.example.com/roofbox", "+49 89 1", "http://www.example.com/roofbox"},
      {"", "+49 89 1", "tel:+49 89 1"},
      {"example.com", "", "http://example.com"},
      {"shop.example.com/a_b~c/%41?x=1&y=2#top", "", "http://shop.example.com/a_b~c/%41?x=1&y=2#top"},
      {"", "", nullptr},
      {"http://www.example.com", "+49 89 1", nullptr},
      {"javascript:alert(1)", "", nullptr},
      {"www.example.com/a b", "", nullptr},
      {"user@example.com", "", nullptr},
      {"example.com:8080", "", nullptr},
      {"/path/only", "", nullptr},
      {".example.com", "", nullptr},
      {"<b>example.com</b>", "", nullptr},
      {"bücher.example", "", nullptr},
      {"", "call us", nullptr},
  };
  for (const Case& c : cases) {
    opener->opened.clear();
    RecoLinks::openProductOrService(c.website, c.phone);
    EXPECT_EQ(opener->opened, c.opened ? std::vector<QString>{c.opened} : std::vector<QString>{})
        << c.website << " / " << c.phone;
  }
}

TEST_F(RecoLinksTest, StoreHostsAreSettings) {
  // Only the Android host is emptied, which shows that the default applies per store: the iOS
  // address still uses the host from SetUp.
  ServiceSettings::ANDROID_STORE_HOST.clear();
  EXPECT_EQ(RecoLinks::androidStoreUrl("p"),
            "https://" + ServiceSettings::DEFAULT_ANDROID_STORE_HOST + "/store/apps/details?id=p");
  EXPECT_EQ(RecoLinks::iosStoreUrl("p"), "http://store.ios.test/us/app/p");
}

}  // namespace
