/*
 * Checks the two layout services and SetRegPoint on a bare 640 x 1136 stage, without starting the
 * app. The 2D service is handed only the stage and the native one the numbers too, and both are
 * singletons, so the fixture sets them up before each test and resets them after it. The tests
 * then place or size plain quads through the services and compare coordinates with values worked
 * out from the stage size.
 */
#include <gtest/gtest.h>

#include "ColorHeader.h"
#include "ui/normal_ui/SetRegPoint.h"
#include "ui/normal_ui/SizeUI.h"
#include "ui/vesto_ui/SizeUI_Vesto.h"
#include "vesto/Quad.h"
#include "vesto/Stage.h"

namespace {

class LayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    stage = std::make_shared<vesto::Stage>(640, 1136);
    SizeUI_Vesto::getInstance().defineSizeUI(stage);
    SizeUI::getInstance().defineSizeUI(stage, 640, 1136);
  }
  void TearDown() override {
    SizeUI_Vesto::resetInstance();
    SizeUI::resetInstance();
  }
  std::shared_ptr<vesto::Stage> stage;
};

// The offsets are added to the anchor whichever edge it lies on, so a positive offset pushes right
// and down even from the far edges: "DR" gives 640 + 5 = 645 and 1136 + 7 = 1143, "center" gives
// 320 + 5 and 568 + 7.
TEST_F(LayoutTest, PositionCodes) {
  struct Case {
    const char* code;
    double x, y;
    bool nativeToo;
  } cases[] = {{"UL", 5, 7, true},      {"UR", 645, 7, true},      {"DL", 5, 1143, true},
               {"DR", 645, 1143, true}, {"center", 325, 575, true}, {"Ucenter", 325, 7, true},
               {"Dcenter", 325, 1143, true}, {"Lcenter", 5, 575, false}, {"Rcenter", 645, 575, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    vesto::Quad q(10, 10);
    // A position no case expects, so a code the service ignores shows up as an unmoved quad.
    q.setPosition(-1, -1);
    SizeUI_Vesto::getInstance().getPosition(c.code, &q, 5, 7);
    EXPECT_DOUBLE_EQ(q.x(), c.x);
    EXPECT_DOUBLE_EQ(q.y(), c.y);
    vesto::Quad n(10, 10);
    n.setPosition(-1, -1);
    SizeUI::getInstance().getPosition(c.code, &n, 5, 7);
    EXPECT_DOUBLE_EQ(n.x(), c.nativeToo ? c.x : -1);
  }
  vesto::Quad q(10, 10);
  SizeUI_Vesto::getInstance().getPosition("nowhere", &q, 5, 7);
  EXPECT_DOUBLE_EQ(q.x(), 0);
  SizeUI_Vesto::getInstance().getPosition("center", nullptr);
}

// For "both" and "width", a and b are margins taken off the stage: 640 - 40 = 600, 1136 - 136 =
// 1000. For "keepRatio" they are fractions, a used in portrait and b in landscape: 0.26 * 640 =
// 166.4 wide, or 0.5 * 640 = 320 wide on the turned stage, with the height following the 2:1
// shape.
TEST_F(LayoutTest, SizeModes) {
  struct Case {
    const char* mode;
    double w0, h0, a, b;
    double w, h;
    double stageW = 640, stageH = 1136;
  } cases[] = {
      {"both", 100, 50, 40, 136, 600, 1000},
      {"width", 100, 50, 40, 0, 600, 50},
      {"height", 100, 50, 0, 136, 100, 1000},
      {"ratio", 100, 50, 0, 0, 640, 320},           // enlarged to fit, aspect kept
      {"keepRatio", 100, 50, 0.26, 0.5, 166.4, 83.2},  // a fraction of the shorter side
      {"keepRatio", 100, 50, 0.26, 0.5, 320, 160, 1136, 640},
      {"keepRatio", 100, 50, 0.26, 0.5, 250, 125, 500, 500},  // a square stage counts as landscape
      {"specialRatio", 100, 50, 0, 0, 100, 50},     // never enlarged
      {"specialRatio", 1000, 2000, 0, 136, 500, 1000},
      {"ratioBy3", 100, 50, 0, 0, 1920, 960},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.stageW));
    stage->resize(c.stageW, c.stageH);
    vesto::Quad q(c.w0, c.h0);
    SizeUI_Vesto::getInstance().getSizeAbs(&q, c.a, c.b, c.mode);
    EXPECT_NEAR(q.width(), c.w, 1e-9);
    EXPECT_NEAR(q.height(), c.h, 1e-9);
  }
  // The native service knows neither "specialRatio" nor "ratioBy3".
  vesto::Quad q(100, 50);
  SizeUI::getInstance().getSizeAbs(&q, 0, 0, "ratioBy3");
  EXPECT_DOUBLE_EQ(q.width(), 100);
}

TEST_F(LayoutTest, DoneResizeFollowsEveryStageResize) {
  int done = 0;
  SizeUI_Vesto::getInstance().addEventListener(SizeUIBase::DONE_RESIZE, nullptr, "n", [&](core::Event&) { ++done; });
  stage->resize(320, 480);
  // The size is the same as before, yet it must still be announced.
  stage->resize(320, 480);
  EXPECT_EQ(done, 2);
  EXPECT_EQ(SizeUI_Vesto::StageXMax, 320);
}

TEST_F(LayoutTest, SetRegPointMovesTheOriginNotTheContent) {
  auto parent = std::make_shared<vesto::Sprite>();
  auto box = std::make_shared<vesto::Sprite>();
  auto content = std::make_shared<vesto::Quad>(200, 100);
  box->addChild(content);
  parent->addChild(box);
  // The box moves by (100, 50) and its content by the opposite amount, so the bounds seen from the
  // parent stay at the origin.
  SetRegPoint::setPoint(box.get(), 100, 50);
  EXPECT_DOUBLE_EQ(box->x(), 100);
  EXPECT_DOUBLE_EQ(box->y(), 50);
  EXPECT_DOUBLE_EQ(content->x(), -100);
  EXPECT_DOUBLE_EQ(content->y(), -50);
  EXPECT_EQ(content->getBounds(parent.get()), QRectF(0, 0, 200, 100));
}

}  // namespace
