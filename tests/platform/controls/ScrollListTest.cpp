/*
 * Checks scrolling containers, lists, toggles and layout groups by sending simulated touches
 * through a stage that has a gesture manager. The drag and tap helpers move the shared manual
 * clock between touch reports, so gestures see realistic timing without waiting. Several tests add
 * listeners at different levels, from an item up to the stage, to show who receives a touch and
 * who is kept from it. Expected positions follow from the sizes of plain boxes, while text sizes
 * are compared with a tolerance or a ratio, because they depend on the font.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controls/LayoutGroup.h"
#include "controls/List.h"
#include "controls/ScrollContainer.h"
#include "controls/ToggleGroup.h"
#include "core/Clock.h"
#include "gestures/GestureEvent.h"
#include "gestures/GestureManager.h"
#include "gestures/TapGesture.h"
#include "vesto/Stage.h"

namespace {

using vesto::TouchPhase;

// A touchable rectangle without pixels.
class Box : public vesto::DisplayObject {
 public:
  Box(double w, double h) : w_(w), h_(h) {}

 protected:
  QRectF localRect() const override { return {0, 0, w_, h_}; }

 private:
  double w_, h_;
};

// A stage fed through a gesture manager on the test clock, with a listener on the stage that
// stands for the menu (it counts every touch report that reaches the stage).
class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock is installed before the stage and the gesture manager are built, and is kept so
    // the helpers can move it.
    clock = std::make_shared<core::ManualClock>();
    core::Clock::install(clock);
    stage = std::make_shared<vesto::Stage>(640, 1136);
    gestures = std::make_unique<gestures::GestureManager>(stage);
    stage->addEventListener(vesto::TouchEvent::TOUCH, nullptr, "menu", [this](core::Event& e) {
      if (e.currentTarget() == stage.get()) ++menuTouches;
    });
  }
  void TearDown() override {
    // The gesture manager works on the stage, so it goes before the stage is emptied and released;
    // the clock is removed last.
    gestures.reset();
    stage->removeChildren(true);
    stage.reset();
    core::Clock::install(nullptr);
  }
  void touch(TouchPhase phase, QPointF at) { stage->processTouch({1, phase, at, clock->now()}); }
  // Sends the movement as equal steps 10 ms apart and lifts at the last point. With dy = -208 and
  // 10 steps, each move is 20.8 px and the whole drag takes 100 ms. A negative dy moves the finger
  // up, which scrolls further down the content.
  void drag(QPointF from, double dy, int steps = 10) {
    touch(TouchPhase::Began, from);
    for (int i = 1; i <= steps; ++i) {
      clock->advance(10);
      touch(TouchPhase::Moved, from + QPointF(0, dy * i / steps));
    }
    touch(TouchPhase::Ended, from + QPointF(0, dy));
  }
  // The finger stays on one point for 50 ms, so no movement can turn the tap into a drag.
  void tap(QPointF at) {
    touch(TouchPhase::Began, at);
    clock->advance(50);
    touch(TouchPhase::Ended, at);
  }

  // A 200x300 viewport at (50, 100) holding ten 100x100 boxes 10 apart (content 1090 high) and
  // a 10x50 thumb.
  std::shared_ptr<controls::ScrollContainer> tenBoxes() {
    // The height is 10 * 100 + 9 * 10 = 1090, which leaves 1090 - 300 = 790 to scroll. Centred
    // boxes take x 100 to 200 on the stage, and the first one starts at y 100, so touches at x =
    // 150 land on the items.
    auto sc = std::make_shared<controls::ScrollContainer>();
    sc->setPosition(50, 100);
    sc->setViewSize(200, 300);
    sc->setLayout(controls::ScrollContainer::Layout::Vertical, 10, vesto::HAlign::Center);
    for (int i = 0; i < 10; ++i) sc->addItem(std::make_shared<Box>(100, 100));
    sc->setThumb(std::make_shared<Box>(10, 50));
    stage->addChild(sc);
    return sc;
  }

  std::shared_ptr<core::ManualClock> clock;
  std::shared_ptr<vesto::Stage> stage;
  std::unique_ptr<gestures::GestureManager> gestures;
  // Counts touch reports and not taps, so tests compare it with zero instead of an exact number.
  int menuTouches = 0;
};

TEST_F(ControlsTest, ScrollPositionStaysInBoundsAndTheThumbFollowsIt) {
  auto sc = tenBoxes();
  EXPECT_DOUBLE_EQ(sc->contentHeight(), 1090);
  EXPECT_DOUBLE_EQ(sc->maxVerticalScrollPosition(), 790);
  EXPECT_DOUBLE_EQ(sc->itemAt(1)->y(), 110);
  EXPECT_DOUBLE_EQ(sc->itemAt(1)->x(), 50);  // centred in the 200 wide viewport
  struct Case {
    double set, position, thumbY;
  };
  // The thumb travels 300 - 50 = 250 while the position runs from 0 to 790, so 395, the halfway
  // point, puts it at 125. Values beyond either end are clamped.
  for (const Case& c : {Case{-50, 0, 0}, Case{395, 395, 125}, Case{790, 790, 250}, Case{5000, 790, 250}}) {
    SCOPED_TRACE(c.set);
    sc->setVerticalScrollPosition(c.set);
    EXPECT_DOUBLE_EQ(sc->verticalScrollPosition(), c.position);
    EXPECT_DOUBLE_EQ(sc->content().y(), -c.position);
    EXPECT_TRUE(sc->thumb()->visible());
    // The thumb sits against the right edge of the viewport: 200 - 10 = 190.
    EXPECT_DOUBLE_EQ(sc->thumb()->x(), 190);
    EXPECT_DOUBLE_EQ(sc->thumb()->y(), c.thumbY);
  }
  // Content that fits: nothing to scroll, no thumb, the position back in range.
  while (sc->numItems() > 2) sc->removeItem(sc->itemAt(0).get());
  // Two boxes are 210 high and fit into 300. The position was 790 before the removals, so it has
  // to be pulled back without another call to set it.
  EXPECT_DOUBLE_EQ(sc->maxVerticalScrollPosition(), 0);
  EXPECT_DOUBLE_EQ(sc->verticalScrollPosition(), 0);
  EXPECT_FALSE(sc->thumb()->visible());
}

TEST_F(ControlsTest, ItemsAddedTogetherAreLaidOutAsOneByOne) {
  auto sc = std::make_shared<controls::ScrollContainer>();
  sc->setViewSize(200, 300);
  sc->setLayout(controls::ScrollContainer::Layout::Vertical, 10, vesto::HAlign::Center);
  std::vector<vesto::DisplayObjectPtr> boxes;
  for (int i = 0; i < 10; ++i) boxes.push_back(std::make_shared<Box>(100, 100));
  // A null entry in the middle must be skipped and leave no gap: ten items remain, and the last
  // starts at 9 * 110 = 990.
  boxes.insert(boxes.begin() + 3, nullptr);
  sc->addItems(boxes);
  EXPECT_EQ(sc->numItems(), 10);
  EXPECT_DOUBLE_EQ(sc->contentHeight(), 1090);
  EXPECT_DOUBLE_EQ(sc->itemAt(9)->y(), 990);
  EXPECT_DOUBLE_EQ(sc->itemAt(9)->x(), 50);
}

TEST_F(ControlsTest, DragScrollsPastTheSlopAndStopsAtTheEnds) {
  auto sc = tenBoxes();
  drag({150, 300}, -5);  // within the slop: no scroll
  EXPECT_DOUBLE_EQ(sc->verticalScrollPosition(), 0);
  drag({150, 390}, -208);  // 200 beyond the slop
  // The first 8 px of a drag are used up by the slop and do not scroll: 208 - 8 = 200.
  EXPECT_DOUBLE_EQ(sc->verticalScrollPosition(), 200);
  drag({150, 390}, -2000);
  EXPECT_DOUBLE_EQ(sc->verticalScrollPosition(), 790);
  drag({150, 110}, 300);
  // Dragging down by 300 takes 300 - 8 = 292 off the position, giving 498.
  EXPECT_DOUBLE_EQ(sc->verticalScrollPosition(), 790 - 292);
  sc->scrollToTop();
  EXPECT_DOUBLE_EQ(sc->verticalScrollPosition(), 0);
  EXPECT_DOUBLE_EQ(sc->thumb()->y(), 0);
  // A drag in the gap between two items scrolls too.
  drag({150, 100 + 105}, -58);
  // Again 58 - 8 = 50. The start at y 205 falls in the gap from 200 to 210, since the content is
  // back at the top.
  EXPECT_DOUBLE_EQ(sc->verticalScrollPosition(), 50);
}

TEST_F(ControlsTest, ADragInsideMovesNeitherTheMenuNorStartsATap) {
  auto page = std::make_shared<vesto::Sprite>();
  page->addChild(std::make_shared<Box>(640, 1136));
  stage->addChild(page);
  auto sc = tenBoxes();
  // Moves the container from the stage into the page, so a touch on an item has the page and the
  // stage above it, and both could react if the container let the touch through.
  page->addChild(sc);
  int itemTaps = 0, pageTaps = 0;
  auto itemTap = gestures::TapGesture::create(sc->itemAt(0).get());
  itemTap->addEventListener(gestures::GestureEvent::GESTURE_RECOGNIZED, nullptr, "t", [&](core::Event&) { ++itemTaps; });
  auto pageTap = gestures::TapGesture::create(page.get());
  pageTap->addEventListener(gestures::GestureEvent::GESTURE_RECOGNIZED, nullptr, "t", [&](core::Event&) { ++pageTaps; });

  // Down by 12 px and back up: within the tap's own slop, but a drag of the container.
  touch(TouchPhase::Began, {150, 150});
  // 12 px is beyond the container's 8 px slop, so it takes the touch as a drag, and coming back to
  // the start does not undo that.
  touch(TouchPhase::Moved, {150, 138});
  touch(TouchPhase::Moved, {150, 150});
  touch(TouchPhase::Ended, {150, 150});
  EXPECT_EQ(itemTaps, 0);
  EXPECT_EQ(pageTaps, 0);
  EXPECT_EQ(menuTouches, 0);
  // A still tap is the item's alone; the menu still hears nothing of it.
  tap({150, 150});
  EXPECT_EQ(itemTaps, 1);
  EXPECT_EQ(pageTaps, 0);
  EXPECT_EQ(menuTouches, 0);
  // Outside the container the page and the menu have the touch.
  tap({400, 800});
  EXPECT_EQ(pageTaps, 1);
  EXPECT_GT(menuTouches, 0);

  // A button among the items lets a drag go: it is not pressed when the finger lifts over it.
  auto button = std::make_shared<controls::Button>();
  button->setSkin(controls::Button::State::Up, std::make_shared<Box>(100, 100));
  sc->addItem(button);
  // The huge value is clamped to the end, which brings the new last item into view. Eleven items
  // are 1200 high, so the end is at 900 and the button covers y 300 to 400 on the stage.
  sc->setVerticalScrollPosition(1e9);
  int triggered = 0;
  button->addEventListener(controls::Button::TRIGGERED, nullptr, "t", [&](core::Event&) { ++triggered; });
  const QPointF on = button->getBounds(nullptr).center();
  touch(TouchPhase::Began, on);
  EXPECT_EQ(button->currentState(), controls::Button::State::Down);
  // The finger is still over the button after 12 px, so the return to Up comes from the drag
  // taking over and not from leaving the button.
  touch(TouchPhase::Moved, on + QPointF(0, 12));
  EXPECT_EQ(button->currentState(), controls::Button::State::Up);
  touch(TouchPhase::Moved, on);
  touch(TouchPhase::Ended, on);
  EXPECT_EQ(triggered, 0);
  // An abandoned press must not leave the button stuck: a plain tap afterwards triggers it as
  // usual.
  tap(on);
  EXPECT_EQ(triggered, 1);
}

TEST_F(ControlsTest, ZeroNegativeOrNonFiniteHeightShowsNothingAndBreaksNothing) {
  // Each height gets a container of its own, disposed at the end of the round so that it cannot
  // catch the touches of the next one.
  for (double h : {0.0, -40.0, std::numeric_limits<double>::quiet_NaN()}) {
    SCOPED_TRACE(h);
    auto sc = tenBoxes();
    sc->setViewSize(200, h);
    EXPECT_DOUBLE_EQ(sc->viewHeight(), 0);
    // With the view height taken as 0, the whole content height of 1090 counts as scroll range.
    EXPECT_DOUBLE_EQ(sc->maxVerticalScrollPosition(), 1090);
    EXPECT_FALSE(sc->thumb()->visible());
    EXPECT_EQ(sc->hitTest({100, 0}), nullptr);
    sc->setVerticalScrollPosition(std::numeric_limits<double>::quiet_NaN());
    // A NaN position must end up as 0; once stored, it would spread into the content and thumb
    // positions.
    EXPECT_DOUBLE_EQ(sc->verticalScrollPosition(), 0);
    drag({150, 100}, -100);
    // A viewport without height offers nothing to touch, so the drag leaves the position alone
    // although the range is not empty.
    EXPECT_DOUBLE_EQ(sc->verticalScrollPosition(), 0);
    sc->removeFromParent(true);
  }
}

TEST_F(ControlsTest, ScrollTextFollowsItsTextAndKeepsToTheViewport) {
  auto text = std::make_shared<controls::ScrollText>("korvelHd", 28, 0xFFFFFF);
  text->setViewSize(300, 200);
  text->setThumb(std::make_shared<Box>(10, 40));
  stage->addChild(text);
  text->setText(QString("A long line of words that wraps. ").repeated(40));
  // The text gives up the thumb's width: 300 - 10 = 290.
  EXPECT_NEAR(text->textField()->width(), 290, 0.5);
  EXPECT_GT(text->contentHeight(), 600);
  text->setVerticalScrollPosition(1e9);
  EXPECT_DOUBLE_EQ(text->verticalScrollPosition(), text->maxVerticalScrollPosition());
  text->setText("Short.");  // the position comes back into range
  EXPECT_DOUBLE_EQ(text->verticalScrollPosition(), 0);
  EXPECT_FALSE(text->thumb()->visible());
}

class ListTest : public ControlsTest {
 protected:
  void SetUp() override {
    // The base fixture has to run first, as it creates the stage that the list is added to.
    ControlsTest::SetUp();
    list = std::make_shared<controls::List>();
    list->setPosition(0, 200);
    list->setViewSize(640, 600);
    controls::TextFormat f;
    f.font = "korvelHd";
    f.size = 42;
    f.color = 0xFFFFFF;
    list->setRowFormat(f);
    list->setRowGap(30);
    list->addEventListener(controls::ListEvent::PICK, nullptr, "pick", [this](core::Event& e) {
      // The cast relies on PICK being sent as a ListEvent; index and text are copied out because
      // the event is used just during the call.
      auto& p = static_cast<controls::ListEvent&>(e);
      picks.push_back({p.index, p.text});
    });
    stage->addChild(list);
  }
  // The middle of row i on the stage.
  QPointF rowMiddle(int i) {
    // Bounds are read anew in stage coordinates, so the result follows the scroll position. A row
    // outside the viewport gives a point outside it too, so scroll to the row before tapping it.
    const QRectF b = list->rowField(i)->getBounds(stage.get());
    return b.center();
  }
  std::shared_ptr<controls::List> list;
  std::vector<std::pair<int, QString>> picks;
};

TEST_F(ListTest, ATapPicksTheRowUnderItADragPicksNothing) {
  QStringList names;
  for (int i = 0; i < 30; ++i) names << QString("Country %1").arg(i);
  names << "Other";
  list->setRows(names);
  // The rows have to overflow the 600 high view, or the drag below would have nothing to scroll.
  EXPECT_GT(list->maxVerticalScrollPosition(), 0);
  tap(rowMiddle(2));
  ASSERT_EQ(picks.size(), 1u);
  EXPECT_EQ(picks[0], std::make_pair(2, QString("Country 2")));
  // Between two rows: nothing.
  const double gapY = (list->rowField(3)->getBounds(stage.get()).bottom() + list->rowField(4)->getBounds(stage.get()).top()) / 2;
  // The y lies halfway between the bottom of row 3 and the top of row 4, inside the list but on
  // neither row.
  tap({100, gapY});
  EXPECT_EQ(picks.size(), 1u);
  // A drag that ends over a row picks nothing, and scrolls.
  drag(rowMiddle(5), -300);
  EXPECT_EQ(picks.size(), 1u);
  EXPECT_GT(list->verticalScrollPosition(), 0);
  EXPECT_EQ(menuTouches, 0);
  // After scrolling to the end the last row is reachable.
  list->setVerticalScrollPosition(1e9);
  // There are 31 rows, so "Other" has index 30.
  tap(rowMiddle(30));
  ASSERT_EQ(picks.size(), 2u);
  EXPECT_EQ(picks[1], std::make_pair(30, QString("Other")));
}

TEST_F(ListTest, LongRowsWrapAndAnEmptyListIsJustEmpty) {
  list->setRows({"A country with a very long name that needs more than one line on this screen", "B"});
  // The short second row gives the height of a single line to measure the wrapped row against.
  const double oneLine = list->rowField(1)->height();
  EXPECT_GT(list->rowField(0)->height(), 1.5 * oneLine);
  EXPECT_LE(list->rowField(0)->width(), 640);
  list->setRows({});
  EXPECT_EQ(list->numItems(), 0);
  EXPECT_DOUBLE_EQ(list->contentHeight(), 0);
  // The point is inside the list's area, which runs from y 200 to 800, so the tap tests a list
  // without rows and not a miss.
  tap({100, 300});
  EXPECT_TRUE(picks.empty());
}

TEST_F(ControlsTest, ToggleGroupNoticesEveryChangeFromTheFirstToggleOn) {
  controls::ToggleGroup group;
  std::vector<int> changes;
  // Stores the index as read during the event, so the selection must already be updated when the
  // change is announced.
  group.addEventListener(controls::ToggleGroup::CHANGE, nullptr, "c",
                         [&](core::Event&) { changes.push_back(group.selectedIndex()); });
  EXPECT_EQ(group.selectedIndex(), -1);
  std::shared_ptr<controls::Button> flags[2];
  for (int i = 0; i < 2; ++i) {
    flags[i] = std::make_shared<controls::Button>();
    flags[i]->setSkin(controls::Button::State::Up, std::make_shared<Box>(80, 50));
    // The buttons cover x 100 to 180 and 250 to 330, so the taps below at 290 and 140 hit the
    // second and the first.
    flags[i]->setPosition(100 + 150 * i, 100);
    stage->addChild(flags[i]);
    group.addItem(flags[i]);
  }
  EXPECT_EQ(changes, std::vector<int>({0}));  // the first toggle, as it joined
  EXPECT_TRUE(flags[0]->isSelected());
  group.setSelectedIndex(1);
  group.setSelectedIndex(1);
  group.setSelectedIndex(7);
  // Selecting 1 again and the index 7, which is out of range, add no change and leave the
  // selection where it was.
  EXPECT_EQ(changes, std::vector<int>({0, 1}));
  EXPECT_FALSE(flags[0]->isSelected());
  EXPECT_TRUE(flags[1]->isSelected());
  tap({290, 120});  // the selected one: no change
  tap({140, 120});
  EXPECT_EQ(changes, std::vector<int>({0, 1, 0}));
  EXPECT_TRUE(flags[0]->isSelected());
}

TEST_F(ControlsTest, CheckBoxFlipsOnEachTriggerUnlessItIsNotToggleable) {
  auto box = std::make_shared<controls::CheckBox>();
  box->setSkin(controls::Button::State::Up, std::make_shared<Box>(50, 50));
  stage->addChild(box);
  int changes = 0;
  box->addEventListener(controls::CheckBox::CHANGE, nullptr, "c", [&](core::Event&) { ++changes; });
  // The box lies at the stage's origin and is 50x50, so (25, 25) is its middle.
  tap({25, 25});
  EXPECT_TRUE(box->isChecked());
  tap({25, 25});
  EXPECT_FALSE(box->isChecked());
  EXPECT_EQ(changes, 2);
  box->setToggleable(false);
  tap({25, 25});
  EXPECT_FALSE(box->isChecked());
  // With toggling off, a tap changes neither the state nor the number of change events.
  EXPECT_EQ(changes, 2);
}

TEST_F(ControlsTest, LayoutGroupPlacesItsItemsInARowOrAColumn) {
  using G = controls::LayoutGroup;
  struct Case {
    G::Direction dir;
    G::Align align;
    // A size of -1 lets the group take that side from its items.
    double setW, setH;
    QPointF second;  // where the second (40x20) item goes after a 100x60 one
    double w, h;
  };
  // Along the direction, the second item follows the first plus the gap of 10: 60 + 10 = 70 down
  // or 100 + 10 = 110 across. Across it, the alignment uses the group's size: Center in 100 gives
  // (100 - 40) / 2 = 30, End in 200 gives 200 - 40 = 160, and Center in a set height of 100 gives
  // (100 - 20) / 2 = 40.
  const Case cases[] = {
      {G::Direction::Vertical, G::Align::Start, -1, -1, {0, 70}, 100, 90},
      {G::Direction::Vertical, G::Align::Center, -1, -1, {30, 70}, 100, 90},
      {G::Direction::Vertical, G::Align::End, 200, -1, {160, 70}, 200, 90},
      {G::Direction::Horizontal, G::Align::Start, -1, -1, {110, 0}, 150, 60},
      {G::Direction::Horizontal, G::Align::Center, -1, 100, {110, 40}, 150, 100},
      {G::Direction::Horizontal, G::Align::End, -1, -1, {110, 40}, 150, 60},
  };
  for (const Case& c : cases) {
    // The pointer difference is the index of the case, which tells in a failure which row of the
    // table was in use.
    SCOPED_TRACE(&c - cases);
    auto g = std::make_shared<G>(c.dir, 10, c.align);
    g->setGroupSize(c.setW, c.setH);
    auto first = std::make_shared<Box>(100, 60);
    auto second = std::make_shared<Box>(40, 20);
    second->setPivotX(20);  // placed by its bounds
    g->addItem(first);
    g->addItem(second);
    // The pivot separates the item's position from its left edge, so the check reads the bounds
    // within the group instead of x and y.
    const QRectF b = second->getBounds(g.get());
    EXPECT_EQ(b.topLeft(), c.second);
    EXPECT_DOUBLE_EQ(g->groupWidth(), c.w);
    EXPECT_DOUBLE_EQ(g->groupHeight(), c.h);
    EXPECT_DOUBLE_EQ(g->width(), c.w);
  }
}

}  // namespace
