/*
 * Launches and closes recommendation screens through TemplateGenerator and checks the GlobalVars
 * fields this leaves behind. Stub screens are registered under the three template names, so that a
 * launch can find its record by type and id, open a screen in InterfaceManager and note both as
 * current. A close takes the screen away and brings back the one beneath, but keeps the launch
 * type and record type. All of this state is static, so the fixture fills it before a test and
 * clears it afterwards.
 */
#include <gtest/gtest.h>

#include "IScreen.h"
#include "InterfaceManager.h"
#include "LoopDrain.h"
#include "ScreenRegistry.h"
#include "globalvars/GlobalVars.h"
#include "recommendationTemplates/TemplateGenerator.h"
#include "synchro/rules/MediaVo.h"
#include "synchro/rules/RuleVo.h"

namespace {

// Stands in for a recommendation screen; counts its teardowns.
class StubScreen : public vesto::Sprite, public IScreen {
 public:
  // Static because the registry's factory makes the screens and the tests count over all of them;
  // the count outlives a test, so SetUp puts it back to 0.
  static inline int removed = 0;
  void removeEvents() override { ++removed; }
};

class TemplateGeneratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalVars::reset();
    for (const char* name : {"AppTemplate", "ProductTemplate", "ServiceTemplate"})
      ScreenRegistry::add(name, [] { return std::make_shared<StubScreen>(); });
    StubScreen::removed = 0;
    // The first argument is the extension and the second the name: record 1 stands for icon1.png
    // and record 2 for pic2.jpg in the picture lists below.
    GlobalVars::MEDIAS_DICT[1] = std::make_shared<MediaVo>("png", "icon1", "", 1, 1, "Image");
    GlobalVars::MEDIAS_DICT[2] = std::make_shared<MediaVo>("jpg", "pic2", "", 1, 2, "Image");
    GlobalVars::APP_VO_DICT[10] = std::make_shared<AppRecVo>("a.b", "app/id1", "d", 1, 2, "App", 10, "s");
    // Here the media id comes before the id of the first picture: 2 then 1 still lists icon1.png
    // ahead of pic2.jpg.
    GlobalVars::PRODUCT_VO_DICT[20] = std::make_shared<ProductRecVo>(20, 2, 1);
    GlobalVars::SERVICE_VO_DICT[30] = std::make_shared<ServiceRecVo>(30, -1, 1);
    // The screen beneath: a close has to bring back this value.
    GlobalVars::CURRENT_SCREEN = "[class DriveMode]";
  }
  void TearDown() override {
    for (const char* name : {"AppTemplate", "ProductTemplate", "ServiceTemplate"}) ScreenRegistry::remove(name);
    InterfaceManager::resetInstance();
    GlobalVars::reset();
    // Drained last, so that anything the teardown above may have queued does not run inside the
    // next test.
    drainLoop();
  }
  InterfaceManager& manager() { return InterfaceManager::getInstance(); }
};

// Runs the three types in turn without a reset between them, so a later launch must leave the
// record fields of the other types alone: after the loop all three are still set.
TEST_F(TemplateGeneratorTest, LaunchRecordsTheRecordAndCloseReturnsToTheScreenBeneath) {
  struct Case {
    const char* type;
    int id;
    const char* screen;
  };
  for (const Case& c : {Case{"APP_REC", 10, "AppTemplate"}, Case{"PRODUCT_REC", 20, "ProductTemplate"},
                        Case{"SERVICE_REC", 30, "ServiceTemplate"}}) {
    SCOPED_TRACE(c.type);
    ASSERT_TRUE(TemplateGenerator::launchTemplate("DRIVE", c.type, c.id));
    EXPECT_TRUE(GlobalVars::RECO_DISPLAYED);
    EXPECT_EQ(GlobalVars::RECO_LAUNCH_TYPE, "DRIVE");
    EXPECT_EQ(GlobalVars::CURRENT_RECO_TYPE, c.type);
    // The field holds the screen's key, not the bare name that getObjClass takes.
    EXPECT_EQ(GlobalVars::CURRENT_SCREEN, InterfaceManager::screenKey(c.screen));
    // This reference keeps the stub alive past the close, so that its parent can still be checked
    // once the manager has let go of it.
    auto screen = manager().getObjClass(c.screen);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->parent(), &manager());
    TemplateGenerator::closeTemplate();
    EXPECT_FALSE(GlobalVars::RECO_DISPLAYED);
    EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "[class DriveMode]");
    EXPECT_FALSE(manager().getObjClass(c.screen));
    EXPECT_EQ(screen->parent(), nullptr);
    // Kept after the close.
    EXPECT_EQ(GlobalVars::RECO_LAUNCH_TYPE, "DRIVE");
    EXPECT_EQ(GlobalVars::CURRENT_RECO_TYPE, c.type);
  }
  EXPECT_EQ(StubScreen::removed, 3);
  ASSERT_TRUE(GlobalVars::CURRENT_APP_VO && GlobalVars::CURRENT_PRODUCT_VO && GlobalVars::CURRENT_SERVICE_VO);
  EXPECT_EQ(GlobalVars::CURRENT_APP_VO->id, 10);
  EXPECT_EQ(GlobalVars::CURRENT_PRODUCT_VO->id, 20);
  EXPECT_EQ(GlobalVars::CURRENT_SERVICE_VO->id, 30);
}

// The rule asks for a product but at first carries only an app payload, which must not stand in
// for the missing one.
TEST_F(TemplateGeneratorTest, ByRuleTakesTheIdOfThePayloadOfItsType) {
  RuleVo rule;
  rule.type = "PRODUCT_REC";
  rule.appRec = GlobalVars::APP_VO_DICT[10];
  EXPECT_FALSE(TemplateGenerator::launchTemplateByRule("DRIVE", rule)) << "no product payload";
  EXPECT_FALSE(GlobalVars::RECO_DISPLAYED);
  rule.productRec = GlobalVars::PRODUCT_VO_DICT[20];
  EXPECT_TRUE(TemplateGenerator::launchTemplateByRule("PRODUCT_FAMILY", rule));
  // Compares shared pointers: the field has to hold the very record of the dictionary, not an
  // equal copy.
  EXPECT_EQ(GlobalVars::CURRENT_PRODUCT_VO, GlobalVars::PRODUCT_VO_DICT[20]);
  EXPECT_FALSE(GlobalVars::CURRENT_APP_VO);
}

// An id without a record, or another type, opens nothing and changes no field.
TEST_F(TemplateGeneratorTest, UnknownRecordOrTypeOpensNothing) {
  // Ids 10 and 20 do exist, but under another type: 10 is an app and 20 a product, so each id must
  // be looked up among the records of its own type.
  for (const auto& [type, id] : std::vector<std::pair<QString, int>>{
           {"APP_REC", 11}, {"PRODUCT_REC", 10}, {"SERVICE_REC", 20}, {"SME_RULE", 10}, {"", 10}}) {
    EXPECT_FALSE(TemplateGenerator::launchTemplate("DRIVE", type, id)) << type.toStdString();
    EXPECT_FALSE(GlobalVars::RECO_DISPLAYED);
    // Stricter than isEmpty: a string set to an empty but non-null value would fail too.
    EXPECT_TRUE(GlobalVars::RECO_LAUNCH_TYPE.isNull());
    EXPECT_TRUE(GlobalVars::CURRENT_RECO_TYPE.isNull());
    EXPECT_FALSE(GlobalVars::CURRENT_APP_VO || GlobalVars::CURRENT_PRODUCT_VO || GlobalVars::CURRENT_SERVICE_VO);
    EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "[class DriveMode]");
  }
  EXPECT_EQ(manager().numChildren(), 0);
}

// closeTemplate with nothing open: before any launch it does nothing; after the screen already
// went (the back key before the engine's close) it clears the flag again and the current screen
// stays the one beneath.
TEST_F(TemplateGeneratorTest, CloseWithNothingOpenIsSafe) {
  TemplateGenerator::closeTemplate();
  EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "[class DriveMode]");
  EXPECT_FALSE(GlobalVars::RECO_DISPLAYED);
  ASSERT_TRUE(TemplateGenerator::launchTemplate("DRIVE", "APP_REC", 10));
  TemplateGenerator::closeTemplate();
  // Raised by hand to get the state in which the screen is gone but the flag is still up.
  GlobalVars::RECO_DISPLAYED = true;
  TemplateGenerator::closeTemplate();
  EXPECT_FALSE(GlobalVars::RECO_DISPLAYED);
  EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "[class DriveMode]");
  // Of the three closes only the second found a screen to tear down.
  EXPECT_EQ(StubScreen::removed, 1);
}

// First picture (icon or header) then the media; ids that name no media record are left out.
TEST_F(TemplateGeneratorTest, PictureFilesOfARecord) {
  GlobalVars::APP_VO_DICT[12] = std::make_shared<AppRecVo>("", "", "", -1, 2, "", 12);
  // Neither 99 nor -1 is a key of MEDIAS_DICT, so product 22 gives an empty list rather than blank
  // names.
  GlobalVars::PRODUCT_VO_DICT[22] = std::make_shared<ProductRecVo>(22, 99, -1);
  GlobalVars::SERVICE_VO_DICT[32] = std::make_shared<ServiceRecVo>(32, -1, -1);
  const std::vector<std::tuple<QString, int, QStringList>> cases = {
      {"APP_REC", 10, {"icon1.png", "pic2.jpg"}},
      {"APP_REC", 12, {"pic2.jpg"}},
      {"PRODUCT_REC", 20, {"icon1.png", "pic2.jpg"}},
      {"PRODUCT_REC", 22, {}},
      {"SERVICE_REC", 30, {"icon1.png"}},
      {"SERVICE_REC", 32, {}},
      {"SERVICE_REC", 99, {}},
      {"SME_RULE", 10, {}},
  };
  for (const auto& [type, id, files] : cases)
    EXPECT_EQ(TemplateGenerator::pictureFiles(type, id), files) << type.toStdString() << " " << id;
}

}  // namespace
