/*
 * Checks the stateless helpers of GlobalFcts: a bounded step, the colour for a launch kind, bulk
 * removal of display objects, and the app version read from the install folder. Only the version
 * tests need a fixture, which points the install folder at a temporary directory and writes
 * app.xml there before the call.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>

#include "core/Files.h"
#include "globalvars/GlobalFcts.h"
#include "globalvars/InstallFolder.h"
#include "vesto/DisplayObjectContainer.h"

namespace {

struct ThresholdCase {
  int min, max;
  double value, delta, expected;
};

TEST(GlobalFcts, ExecuteThresholdConditionsClampsOnTheSideItMovesTo) {
  const double nan = std::nan("");
  // Only the bound in the direction of the step applies. 5.5 + 1 passes 6 and is cut to 6, while 9
  // - 1 gives 8 although that is still above the maximum. A step of 0 or NaN returns the value
  // untouched, even out of range.
  const ThresholdCase cases[] = {
      {0, 6, 0, -1, 0},   {0, 6, 6, 1, 6},     {0, 6, 3, 1, 4},    {0, 6, 9, 0, 9},  {0, 6, 9, -1, 8},
      {0, 6, -3, 1, -2},  {0, 6, -3, nan, -3}, {0, 6, 5.5, 1, 6},  {0, 6, 0.5, -0.25, 0.25},
      {-2, 2, -1, -5, -2}, {0, 0, 0, 3, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GlobalFcts::executeThresholdConditions(c.min, c.max, c.value, c.delta), c.expected)
        << c.min << ".." << c.max << " value " << c.value << " delta " << c.delta;
  }
}

TEST(GlobalFcts, ColorTemplateByLaunchKind) {
  EXPECT_EQ(GlobalFcts::getColorTemplate("DRIVE"), 0x58A4DEu);
  EXPECT_EQ(GlobalFcts::getColorTemplate("PRODUCT_FAMILY"), 0xE0E0E0u);
  // The match is case-sensitive: "drive" falls through to 0 just like a null or empty string.
  for (const QString& other : {QString(), QString(""), QString("drive"), QString("APP_REC")})
    EXPECT_EQ(GlobalFcts::getColorTemplate(other), 0u) << other.toStdString();
}

TEST(GlobalFcts, RemoveChildArraySkipsNulls) {
  auto container = std::make_shared<vesto::DisplayObjectContainer>();
  auto a = container->addChild(std::make_shared<vesto::DisplayObject>());
  auto b = container->addChild(std::make_shared<vesto::DisplayObject>());
  auto kept = container->addChild(std::make_shared<vesto::DisplayObject>());
  // The list is const and shares ownership, so `a` is still alive after its removal and its parent
  // can be inspected.
  const std::vector<vesto::DisplayObjectPtr> list = {nullptr, a, nullptr, b};
  GlobalFcts::removeChildArray(list);
  EXPECT_EQ(container->numChildren(), 1);
  EXPECT_EQ(container->getChildAt(0), kept);
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(list.size(), 4u);
  EXPECT_EQ(list[1], a);
}

class AppVersionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    InstallFolder::setOverride(dir.path());
  }
  // The override is static state and would otherwise point later tests at a deleted directory.
  void TearDown() override { InstallFolder::setOverride({}); }
  void descriptor(const QByteArray& xml) { ASSERT_TRUE(core::files::writeAtomic(dir.path() + "/app.xml", xml)); }
  QTemporaryDir dir;
};

TEST_F(AppVersionTest, FirstVersionNumberInTheRootNamespace) {
  // The first element is skipped because its prefix puts it in another namespace than the root. Of
  // the two that remain, the earlier one wins.
  descriptor(
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<application xmlns=\"urn:korvel:application:1\" xmlns:o=\"urn:other\">\n"
      "  <o:versionNumber>9.9.9</o:versionNumber>\n"
      "  <versionNumber>1.4.2</versionNumber>\n"
      "  <versionNumber>2.0.0</versionNumber>\n"
      "</application>\n");
  EXPECT_EQ(GlobalFcts::getAppVersion(), "1.4.2");

  descriptor("<application><versionNumber>3.0</versionNumber></application>");
  EXPECT_EQ(GlobalFcts::getAppVersion(), "3.0");
}

TEST_F(AppVersionTest, UnsetWithoutADescriptorOrElement) {
  EXPECT_TRUE(GlobalFcts::getAppVersion().isNull());
  descriptor("<application xmlns=\"urn:korvel:application:1\"><o:versionNumber xmlns:o=\"urn:other\">1</o:versionNumber></application>");
  EXPECT_TRUE(GlobalFcts::getAppVersion().isNull());
  // The number is complete here but the document is cut off, and the whole descriptor then counts
  // as unreadable.
  descriptor("<application><versionNumber>1.0");
  EXPECT_TRUE(GlobalFcts::getAppVersion().isNull());
}

}  // namespace
