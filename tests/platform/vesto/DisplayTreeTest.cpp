/*
 * Builds small trees of sprites, quads and shapes and checks their geometry, child order, events,
 * disposal and hit testing. Calls take effect at once, so no frames or event loop are needed. A
 * point goes from a child to its parent by subtracting the pivot, scaling, rotating and then
 * moving by the position, and the expected numbers follow that order. Containers keep their
 * children alive through shared pointers, which matters in the tests where an event handler
 * changes the tree while an operation on it is still running.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "vesto/DisplayObjectContainer.h"
#include "vesto/Quad.h"
#include "vesto/Shape.h"
#include "vesto/Stage.h"

namespace {

using vesto::DisplayObjectPtr;
using vesto::Quad;
using vesto::Sprite;
using vesto::Stage;

// M_PI / 2 is not an exact quarter turn in floating point, so rotated edges are off by tiny
// amounts and exact comparison would fail.
void expectRect(const QRectF& actual, const QRectF& expected) {
  EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
  EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
  EXPECT_NEAR(actual.width(), expected.width(), 1e-9);
  EXPECT_NEAR(actual.height(), expected.height(), 1e-9);
}

TEST(DisplayTreeBounds, RotatedAndScaledChildrenInEverySpace) {
  auto root = std::make_shared<Sprite>();
  auto box = std::make_shared<Sprite>();
  auto quad = std::make_shared<Quad>(100, 50);
  auto sibling = std::make_shared<Sprite>();
  root->addChild(box);
  root->addChild(sibling);
  box->addChild(quad);
  box->setPosition(10, 20);
  box->setRotation(M_PI / 2);  // (x, y) -> (-y, x)
  sibling->setPosition(5, 5);
  sibling->setScale(2);

  expectRect(quad->getBounds(quad.get()), QRectF(0, 0, 100, 50));
  expectRect(quad->getBounds(box.get()), QRectF(0, 0, 100, 50));
  // The quarter turn sends the quad's x range 0..100 to y and its y range 0..50 to -50..0. Moved
  // by (10, 20), this gives x from -40 to 10 and y from 20 to 120.
  expectRect(box->getBounds(root.get()), QRectF(-40, 20, 50, 100));
  // A null space means the top of the tree. That is root here, which has no transform of its own,
  // so the result matches the previous line.
  expectRect(quad->getBounds(nullptr), QRectF(-40, 20, 50, 100));
  // Into a space on another branch: the sibling's space is moved by 5 and scaled by 2.
  expectRect(quad->getBounds(sibling.get()), QRectF(-22.5, 7.5, 25, 50));

  // The parent's bounds follow a rotated child exactly, not the child's own box turned twice.
  quad->setRotation(-M_PI / 2);
  expectRect(box->getBounds(root.get()), QRectF(10, 20, 100, 50));
  quad->setRotation(M_PI / 4);
  // Width is the extent along the parent's x axis: 100 * cos(45°) + 50 * sin(45°), about 106.07.
  EXPECT_NEAR(quad->width(), 150 / std::sqrt(2.0), 1e-9);

  // A clip rectangle cuts the bounds to what can show.
  quad->setRotation(0);
  box->setClipRect(QRectF(0, 0, 30, 200));
  // The clip lies in the box's own space. Its width of 30 cuts the quad's 100, while its height of
  // 200 leaves the quad's 50 alone.
  expectRect(box->getBounds(box.get()), QRectF(0, 0, 30, 50));
}

TEST(DisplayTreeBounds, ShapeBoundsIncludeHalfTheLineWidth) {
  vesto::Shape shape;
  shape.lineStyle(4, 0xFF0000);
  shape.moveTo(10, 10);
  shape.lineTo(110, 10);
  // Half of the line width 4 is added on each side, at the ends as well: x from 8 to 112, y from 8
  // to 12.
  expectRect(shape.getBounds(&shape), QRectF(8, 8, 104, 4));
  shape.beginFill(0x00FF00);
  shape.drawCircle(0, 50, 20);
  shape.endFill();
  // The line style is still set, so the circle reaches 22 from its centre (0, 50). Joined with the
  // line, x runs from -22 to 112 and y from 8 to 72.
  expectRect(shape.getBounds(&shape), QRectF(-22, 8, 134, 64));
  shape.clear();
  EXPECT_TRUE(shape.getBounds(&shape).isEmpty());
}

TEST(DisplayTreeSize, WidthAndHeightGoThroughTheScale) {
  Quad q(100, 50);
  // Sets the scale and not the content: 200 over the unscaled 100 gives scaleX 2, and 25 over 50
  // gives scaleY 0.5.
  q.setWidth(200);
  q.setHeight(25);
  EXPECT_DOUBLE_EQ(q.scaleX(), 2);
  EXPECT_DOUBLE_EQ(q.scaleY(), 0.5);
  EXPECT_DOUBLE_EQ(q.width(), 200);

  // Rotation counts: a quarter turn swaps the sides that width and height read.
  Quad turned(100, 50);
  turned.setRotation(M_PI / 2);
  EXPECT_NEAR(turned.width(), 50, 1e-9);
  EXPECT_NEAR(turned.height(), 100, 1e-9);

  // A mirrored object stays mirrored; one at scale 0 is measured at scale 1.
  Quad mirrored(100, 50);
  mirrored.setScaleX(-1);
  // The current scale is multiplied by 300 / 100, which carries the sign along: -1 becomes -3.
  mirrored.setWidth(300);
  EXPECT_DOUBLE_EQ(mirrored.scaleX(), -3);
  Quad flat(100, 50);
  flat.setScaleX(0);
  EXPECT_DOUBLE_EQ(flat.width(), 0);
  // At scale 0 the width reads 0 and gives no ratio. Measured at scale 1 it is 100, so asking for
  // 50 yields 0.5.
  flat.setWidth(50);
  EXPECT_DOUBLE_EQ(flat.scaleX(), 0.5);

  // Nothing to measure: the scale stays as it was, whatever is asked.
  Sprite empty;
  // An empty sprite measures 0, so dividing by its size would put infinity or NaN into the scale.
  for (double w : {100.0, 0.0, std::nan("")}) {
    empty.setWidth(w);
    empty.setHeight(w);
    EXPECT_DOUBLE_EQ(empty.scaleX(), 1);
    EXPECT_DOUBLE_EQ(empty.scaleY(), 1);
  }
  Quad zero(0, 0);
  // Measuring at scale 1 finds nothing here either, so the scale has to end at the original 0 and
  // not at the 1 used for measuring.
  zero.setScaleX(0);
  zero.setWidth(10);
  EXPECT_DOUBLE_EQ(zero.scaleX(), 0);
}

TEST(DisplayTreeSpaces, LocalAndGlobalConvertBothWays) {
  auto stage = std::make_shared<Stage>(640, 1136);
  auto box = std::make_shared<Sprite>();
  auto child = std::make_shared<Quad>(10, 10);
  stage->addChild(box);
  box->addChild(child);
  box->setPosition(100, 100);
  box->setRotation(M_PI / 2);
  box->setScale(2);
  box->setPivotX(5);
  child->setPosition(10, 0);

  // child (0,0) is box (10,0); minus the pivot (5,0), scaled (10,0), turned (0,10), moved.
  const QPointF g = child->localToGlobal(QPointF(0, 0));
  // The turned point (0, 10) plus the box position (100, 100) gives (100, 110).
  EXPECT_NEAR(g.x(), 100, 1e-9);
  EXPECT_NEAR(g.y(), 110, 1e-9);
  const QPointF back = child->globalToLocal(g);
  EXPECT_NEAR(back.x(), 0, 1e-9);
  EXPECT_NEAR(back.y(), 0, 1e-9);
  const QPointF round = child->globalToLocal(child->localToGlobal(QPointF(3.5, -7)));
  EXPECT_NEAR(round.x(), 3.5, 1e-9);
  EXPECT_NEAR(round.y(), -7, 1e-9);
  // A space that cannot be inverted (scale 0) leaves the point as it is instead of failing.
  box->setScaleX(0);
  EXPECT_EQ(child->globalToLocal(QPointF(1, 2)), QPointF(1, 2));
}

class ChildOrder : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* n : {"a", "b", "c"}) {
      auto q = std::make_shared<Quad>(1, 1);
      q->setName(n);
      parent->addChild(q);
    }
  }
  // Spells the children from back to front as a string, so one comparison checks the whole order.
  std::string order() const {
    std::string s;
    for (const auto& c : parent->children()) s += c->name().toStdString();
    return s;
  }
  // Returns a shared pointer, which keeps the child alive while a test moves it from one place to
  // another.
  DisplayObjectPtr named(const char* n) const { return parent->getChildByName(n); }
  std::shared_ptr<Sprite> parent = std::make_shared<Sprite>();
};

TEST_F(ChildOrder, AddingAnExistingChildMovesIt) {
  parent->addChild(named("a"));
  EXPECT_EQ(order(), "bca");
  parent->addChildAt(named("a"), 0);
  EXPECT_EQ(order(), "abc");
  // An index past the end is clamped, so the child becomes the last one.
  parent->addChildAt(named("a"), 99);
  EXPECT_EQ(order(), "bca");
  // The index counts after the child has been taken out: b c a without a is b c, and a put in at 1
  // gives b a c.
  parent->setChildIndex(named("a").get(), 1);
  EXPECT_EQ(order(), "bac");
  // A far negative index puts the child at the front. Reading differs: getChildAt(-1) below gives
  // the last child, and an index past the end gives null.
  parent->setChildIndex(named("c").get(), -5);
  EXPECT_EQ(order(), "cba");
  EXPECT_EQ(parent->numChildren(), 3);
  EXPECT_EQ(parent->getChildAt(0)->name(), "c");
  EXPECT_EQ(parent->getChildAt(-1)->name(), "a");
  EXPECT_EQ(parent->getChildAt(3), nullptr);
  EXPECT_EQ(parent->getChildByName("zz"), nullptr);

  auto fresh = std::make_shared<Quad>(1, 1);
  fresh->setName("d");
  parent->addChildAt(fresh, 1);
  EXPECT_EQ(order(), "cdba");
}

TEST_F(ChildOrder, AnotherParentTakesTheChildAndCyclesAreRefused) {
  auto other = std::make_shared<Sprite>();
  // Adding to a new parent takes the child out of the old one, so a child has one parent at a
  // time.
  other->addChild(named("b"));
  EXPECT_EQ(order(), "ac");
  EXPECT_EQ(other->getChildAt(0)->parent(), other.get());

  other->addChild(parent);
  // A refused add returns null and changes nothing. A cycle of shared pointers would keep itself
  // alive, and a walk up the parents would not end.
  EXPECT_EQ(parent->addChild(other), nullptr);  // other holds parent: it cannot go below it
  EXPECT_EQ(parent->addChild(parent), nullptr);
  EXPECT_EQ(parent->addChild(nullptr), nullptr);
  EXPECT_EQ(other->parent(), nullptr);
  EXPECT_EQ(parent->parent(), other.get());
}

TEST(DisplayTreeEvents, AddedBubblesAndStageEventsReachTheWholeSubtree) {
  auto stage = std::make_shared<Stage>(100, 100);
  auto holder = std::make_shared<Sprite>();
  auto branch = std::make_shared<Sprite>();
  auto leaf = std::make_shared<Quad>(1, 1);
  branch->addChild(leaf);
  std::vector<std::string> log;
  auto record = [&log](const std::string& who) {
    // The name is captured by value because the parameter is gone by the time an event arrives;
    // the log is captured by reference and outlives the calls.
    return [&log, who](core::Event& e) { log.push_back(who + ":" + e.type()); };
  };
  for (const auto& type :
       {vesto::DisplayObject::ADDED, vesto::DisplayObject::ADDED_TO_STAGE, vesto::DisplayObject::REMOVED_FROM_STAGE}) {
    holder->addEventListener(type, nullptr, "log", record("holder"));
    // The leaf was put into the branch before any listener existed, so its own added event does
    // not show up in the log.
    branch->addEventListener(type, nullptr, "log", record("branch"));
    leaf->addEventListener(type, nullptr, "log", record("leaf"));
  }

  holder->addChild(branch);  // off stage: only the bubbling ADDED
  EXPECT_EQ(log, (std::vector<std::string>{"branch:added", "holder:added"}));
  log.clear();
  stage->addChild(holder);
  // The stage notice goes from parent to child and does not bubble; if it did, the holder would
  // log it once for each object below it as well.
  EXPECT_EQ(log, (std::vector<std::string>{"holder:added", "holder:addedToStage", "branch:addedToStage",
                                           "leaf:addedToStage"}));
  log.clear();
  branch->removeFromParent();
  // Only the detached branch is told, again parent before child. The holder stays on the stage and
  // hears nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"branch:removedFromStage", "leaf:removedFromStage"}));
  EXPECT_EQ(branch->stage(), nullptr);
  EXPECT_EQ(leaf->stage(), nullptr);
  EXPECT_EQ(holder->stage(), stage.get());
}

// The notice reaches first before second, and the handler of first takes second away in between.
// Whether an object is still on the stage must therefore be checked at the moment of its own turn,
// not once for the whole subtree beforehand.
TEST(DisplayTreeEvents, AHandlerTakingASiblingOffTheStageSparesItTheNotice) {
  auto stage = std::make_shared<Stage>(100, 100);
  auto group = std::make_shared<Sprite>();
  auto first = std::make_shared<Quad>(1, 1);
  auto second = std::make_shared<Quad>(1, 1);
  group->addChild(first);
  group->addChild(second);
  int secondHeard = 0;
  first->addEventListener(vesto::DisplayObject::ADDED_TO_STAGE, nullptr, "x",
                          [&](core::Event&) { second->removeFromParent(); });
  second->addEventListener(vesto::DisplayObject::ADDED_TO_STAGE, nullptr, "x", [&](core::Event&) { ++secondHeard; });
  stage->addChild(group);
  EXPECT_EQ(secondHeard, 0);
  EXPECT_EQ(second->parent(), nullptr);
}

TEST(DisplayTreeDispose, ReleasesChildrenAndEveryListener) {
  auto stage = std::make_shared<Stage>(100, 100);
  auto screen = std::make_shared<Sprite>();
  auto child = std::make_shared<Quad>(1, 1);
  screen->addChild(child);
  stage->addChild(screen);
  int stageHeard = 0, screenHeard = 0;
  // The screen listens on the stage on its own behalf, and is listened to.
  stage->addEventListener("ping", screen.get(), "ping", [&](core::Event&) { ++stageHeard; });
  screen->addEventListener("ping", nullptr, "ping", [&](core::Event&) { ++screenHeard; });

  screen->dispose();
  EXPECT_TRUE(screen->isDisposed());
  EXPECT_TRUE(child->isDisposed());
  EXPECT_EQ(screen->numChildren(), 0);
  EXPECT_EQ(child->parent(), nullptr);
  stage->dispatchEventWith("ping");
  // Dispatching on a disposed object is allowed; with its listeners gone, nothing happens.
  screen->dispatchEventWith("ping");
  EXPECT_EQ(stageHeard, 0);
  EXPECT_EQ(screenHeard, 0);
  EXPECT_FALSE(screen->hasEventListener("ping"));
}

TEST(DisplayTreeDispose, AContainerDroppedByARemovalHandlerFinishesTheRemoval) {
  // The screen is held by the stage alone; a REMOVED handler takes the screen away as well.
  auto stage = std::make_shared<Stage>(100, 100);
  auto child = std::make_shared<Quad>(1, 1);
  // A plain pointer, so that the stage is left as the only owner once the block below ends.
  vesto::DisplayObjectContainer* screen = nullptr;
  {
    auto s = std::make_shared<Sprite>();
    s->addChild(child);
    stage->addChild(s);
    screen = s.get();
  }
  // Runs in the middle of removeChild() and drops the last outside reference to the screen, the
  // very container that is doing the removal.
  child->addEventListener(vesto::DisplayObject::REMOVED, nullptr, "close",
                          [&](core::Event&) { stage->removeChildren(true); });
  // The container has to keep itself alive until this call returns. Afterwards the pointer may
  // dangle, so the checks go through child and stage only.
  screen->removeChild(child.get());
  EXPECT_EQ(child->parent(), nullptr);
  EXPECT_EQ(stage->numChildren(), 0);
}

// Below covers 0..100 and above covers 50..150 on both axes of a 200x200 stage. Above is added
// later and so lies on top where they overlap.
class HitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    stage->addChild(group);
    group->addChild(below);
    group->addChild(above);
    above->setPosition(50, 50);  // overlaps below in 50..100
  }
  std::shared_ptr<Stage> stage = std::make_shared<Stage>(200, 200);
  std::shared_ptr<Sprite> group = std::make_shared<Sprite>();
  std::shared_ptr<Quad> below = std::make_shared<Quad>(100, 100);
  std::shared_ptr<Quad> above = std::make_shared<Quad>(100, 100);
};

TEST_F(HitTest, TopmostVisibleTouchableObjectWins) {
  EXPECT_EQ(stage->hitTest({75, 75}), above.get());
  EXPECT_EQ(stage->hitTest({25, 25}), below.get());
  EXPECT_EQ(stage->hitTest({190, 10}), stage.get());  // the stage itself where nothing lies
  // Outside the stage's own 200x200 area there is nothing to hit, not even the stage.
  EXPECT_EQ(stage->hitTest({250, 10}), nullptr);

  // Alpha and visibility are separate: a fully transparent object still takes touches, while an
  // invisible or untouchable one lets them through to what lies behind.
  above->setAlpha(0);  // still there for touches
  EXPECT_EQ(stage->hitTest({75, 75}), above.get());
  above->setVisible(false);
  EXPECT_EQ(stage->hitTest({75, 75}), below.get());
  above->setVisible(true);
  above->setTouchable(false);
  EXPECT_EQ(stage->hitTest({75, 75}), below.get());

  group->setTouchable(false);  // the whole subtree is passed over
  EXPECT_EQ(stage->hitTest({25, 25}), stage.get());
  group->setTouchable(true);
  group->setVisible(false);
  EXPECT_EQ(stage->hitTest({25, 25}), stage.get());
  group->setVisible(true);

  // With the switch off even the stage is no fallback, so the result is null instead of the stage.
  stage->setTouchable(false);  // the stage-wide switch
  EXPECT_EQ(stage->hitTest({25, 25}), nullptr);
}

TEST_F(HitTest, TransformsAndClipsCount) {
  // The half turn goes around the object's own corner at (50, 50), so it now spreads up and left.
  // (25, 25) changes from below to above, and (140, 140), inside above before, falls to the stage.
  above->setRotation(M_PI);  // now covers -50..50 around (50, 50)
  EXPECT_EQ(stage->hitTest({25, 25}), above.get());
  EXPECT_EQ(stage->hitTest({140, 140}), stage.get());
  group->setClipRect(QRectF(0, 0, 30, 30));
  EXPECT_EQ(stage->hitTest({25, 25}), above.get());
  EXPECT_EQ(stage->hitTest({40, 40}), stage.get());  // cut off by the clip
  // A zero scale cannot be inverted to bring the point into the object's space. The object is
  // passed over and the search goes on to below.
  above->setScaleX(0);                               // nothing to hit, no failure
  group->setClipRect(std::nullopt);
  EXPECT_EQ(stage->hitTest({25, 25}), below.get());
}

}  // namespace
