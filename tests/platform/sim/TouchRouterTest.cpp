/*
 * Feeds pointer events to a router that chooses between the native stage and the 2D scene below
 * it. The press decides the target: a touchable native object keeps the touch on the native stage,
 * and otherwise the scene gets it if one is shown. Later moves and the release follow that choice
 * until the touch ends. A second fixture checks the extra finger that the router adds while its
 * modifier argument is true.
 */
#include <gtest/gtest.h>

#include <QString>
#include <string>
#include <vector>

#include "native/NativeStage.h"
#include "sim/TouchRouter.h"

namespace {

using vesto::TouchPhase;

// A plain rectangle that hit-tests over its area.
class Box : public vesto::DisplayObject {
 public:
  Box(double w, double h) : w_(w), h_(h) {}

 protected:
  // This rectangle is what gives the box an area to be hit; there is nothing to draw.
  QRectF localRect() const override { return {0, 0, w_, h_}; }

 private:
  double w_, h_;
};

class TouchRouterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    nativeStage = std::make_shared<native::NativeStage>(640, 1136);
    scene = std::make_shared<vesto::Stage>(640, 1136);
    button = std::make_shared<Box>(100, 100);
    // Covers x 500 to 600 and y 0 to 100 of the native stage; the scene's item fills the whole
    // area below, so a touch that passes the button still hits something.
    button->setPosition(500, 0);
    nativeStage->addChild(button);
    sceneItem = std::make_shared<Box>(640, 1136);
    scene->addChild(sceneItem);
    for (auto* obj :
         {static_cast<vesto::DisplayObject*>(button.get()), static_cast<vesto::DisplayObject*>(sceneItem.get())})
      obj->addEventListener(vesto::TouchEvent::TOUCH, nullptr, "t",
                            [this, obj](core::Event&) { hits.push_back(obj == button.get() ? "native" : "scene"); });
    // The router asks for the scene through this callback, so a test can hide it midway by
    // clearing sceneShown.
    router = std::make_unique<sim::TouchRouter>(nativeStage, [this] { return sceneShown ? scene.get() : nullptr; });
  }

  std::shared_ptr<native::NativeStage> nativeStage;
  std::shared_ptr<vesto::Stage> scene;
  std::shared_ptr<Box> button, sceneItem;
  std::unique_ptr<sim::TouchRouter> router;
  std::vector<std::string> hits;
  bool sceneShown = true;
};

TEST_F(TouchRouterTest, PressOnANativeObjectStaysNativeThroughRelease) {
  EXPECT_EQ(router->feed(TouchPhase::Began, {550, 50}, 0), nativeStage.get());
  // Dragging off the native object does not hand the touch to the scene below.
  EXPECT_EQ(router->feed(TouchPhase::Moved, {100, 600}, 10), nativeStage.get());
  // The release point lies over the scene's item, yet the scene gets no event, not even the end of
  // a touch.
  EXPECT_EQ(router->feed(TouchPhase::Ended, {100, 600}, 20), nativeStage.get());
  EXPECT_EQ(hits, (std::vector<std::string>{"native", "native", "native"}));
}

TEST_F(TouchRouterTest, PressOnTheBareNativeStageGoesToTheScene) {
  EXPECT_EQ(router->feed(TouchPhase::Began, {100, 600}, 0), scene.get());
  EXPECT_EQ(router->feed(TouchPhase::Ended, {100, 600}, 5), scene.get());
  EXPECT_EQ(hits, (std::vector<std::string>{"scene", "scene"}));
}

TEST_F(TouchRouterTest, UntouchableNativeObjectsAndAHiddenSceneTakeNothing) {
  button->setTouchable(false);
  EXPECT_EQ(router->feed(TouchPhase::Began, {550, 50}, 0), scene.get());
  // Ends the first press, so the next one is routed afresh and not tied to the scene.
  router->feed(TouchPhase::Ended, {550, 50}, 1);
  sceneShown = false;
  EXPECT_EQ(router->feed(TouchPhase::Began, {100, 600}, 2), nullptr);
  // A move or release without a press goes nowhere.
  EXPECT_EQ(router->feed(TouchPhase::Moved, {100, 610}, 3), nullptr);
  EXPECT_EQ(router->feed(TouchPhase::Ended, {100, 610}, 4), nullptr);
  // Both entries come from the first press and its release; with the scene hidden, nothing was
  // delivered.
  EXPECT_EQ(hits, (std::vector<std::string>{"scene", "scene"}));
}

}  // namespace

namespace {

// The raw points the 2D stage receives, as "id phase x,y".
class TwoFingerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    nativeStage = std::make_shared<native::NativeStage>(640, 1136);
    scene = std::make_shared<vesto::Stage>(640, 1136);
    scene->addRawTouchObserver(scene.get(), [this](const vesto::RawTouch& t) {
      // Any phase other than began and moved is logged as ended.
      const char* phase = t.phase == TouchPhase::Began ? "began" : t.phase == TouchPhase::Moved ? "moved" : "ended";
      log.push_back(QString("%1 %2 %3,%4").arg(t.id).arg(phase).arg(t.global.x()).arg(t.global.y()).toStdString());
    });
    router = std::make_unique<sim::TouchRouter>(nativeStage, [this] { return scene.get(); });
  }
  std::shared_ptr<native::NativeStage> nativeStage;
  std::shared_ptr<vesto::Stage> scene;
  std::unique_ptr<sim::TouchRouter> router;
  std::vector<std::string> log;
};

TEST_F(TwoFingerTest, ShiftWhileDraggingMovesASecondFingerMirroredAboutTheStart) {
  router->feed(TouchPhase::Began, {300, 500}, 0);
  router->feed(TouchPhase::Moved, {310, 500}, 1);
  // The second finger lies opposite the first about the press point (300, 500): for (320, 510) it
  // is 2 * 300 - 320 = 280 and 2 * 500 - 510 = 490.
  router->feed(TouchPhase::Moved, {320, 510}, 2, true);
  router->feed(TouchPhase::Moved, {340, 530}, 3, true);
  // Without the modifier the second finger lifts where it last was, (260, 470), and not at the
  // mirror of the new point, which would be (250, 470).
  router->feed(TouchPhase::Moved, {350, 530}, 4, false);
  router->feed(TouchPhase::Moved, {360, 530}, 5, true);
  // The release lifts the second finger first, again at its last place, and then the first finger
  // at (360, 540), so none stays down.
  router->feed(TouchPhase::Ended, {360, 540}, 6, true);
  EXPECT_FALSE(router->secondFingerDown());
  EXPECT_EQ(log, (std::vector<std::string>{"0 began 300,500", "0 moved 310,500", "1 began 280,490", "0 moved 320,510",
                                            "1 moved 260,470", "0 moved 340,530", "1 ended 260,470",
                                            "0 moved 350,530", "1 began 240,470", "0 moved 360,530",
                                            "1 ended 240,470", "0 ended 360,540"}));
}

}  // namespace
