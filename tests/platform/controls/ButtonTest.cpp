/*
 * Drives a button through raw touches on a stage and checks which state, skin and label colour it
 * ends up with, and how often it reports a trigger. The fixture gives the states distinct skins
 * and colours, so a wrong look shows up as a wrong pointer or number. Touches enter at the stage
 * in stage coordinates and reach the button by hit testing, which is why the positions in the
 * tests depend on where the button sits and how large its skin is. Two further tests need no
 * stage: one for borrowed looks, one for label sizing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "controls/Button.h"
#include "controls/Label.h"
#include "core/Clock.h"
#include "vesto/Stage.h"

namespace {

using controls::Button;
using State = controls::Button::State;
using vesto::TouchPhase;

// Checks the look the fixture's button shows; a failure names the line of the check.
#define EXPECT_LOOK(state)    \
  do {                        \
    SCOPED_TRACE("the look"); \
    expectLook(state);        \
  } while (0)

// A touchable rectangle without pixels, standing in for a skin picture.
class Box : public vesto::DisplayObject {
 public:
  Box(double w, double h) : w_(w), h_(h) {}

 protected:
  // The rectangle starts at the local origin, so under the fixture's button a 100x40 box covers x
  // 100 to 200 and y 100 to 140 on the stage.
  QRectF localRect() const override { return {0, 0, w_, h_}; }

 private:
  double w_, h_;
};

// Size and alignment stay the same for each caller, so the colour alone tells which state's format
// is in use.
controls::TextFormat colored(unsigned color) {
  controls::TextFormat f;
  f.size = 20;
  f.color = color;
  f.align = vesto::HAlign::Center;
  return f;
}

// A 100x40 button at (100, 100) with a skin and a label colour of its own in every state.
class ButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::Clock::install(std::make_shared<core::ManualClock>());
    stage = std::make_shared<vesto::Stage>(640, 1136);
    button = std::make_shared<Button>("OK");
    button->setPosition(100, 100);
    // The state's numeric value indexes skins, so these five states must have the values 0 to 4.
    for (State s : {State::Up, State::Down, State::Disabled, State::SelectedUp, State::SelectedDown}) {
      skins[static_cast<int>(s)] = std::make_shared<Box>(100, 40);
      button->setSkin(s, skins[static_cast<int>(s)]);
      // Adding 1 keeps the colour of state 0 from being plain 0: state 0 gets 0x100000, state 1
      // gets 0x200000.
      button->setLabelFormat(s, colored(0x100000 * (static_cast<unsigned>(s) + 1)));
    }
    button->addEventListener(Button::TRIGGERED, nullptr, "count", [this](core::Event&) { ++triggered; });
    stage->addChild(button);
  }
  // The stage goes while the test clock is still installed; the clock is taken away last.
  void TearDown() override {
    stage->dispose();
    core::Clock::install(nullptr);
  }

  // The time stamp is 0 throughout, so these tests must not depend on how long a press lasts.
  void touch(TouchPhase phase, double x, double y) { stage->processTouch({0, phase, QPointF(x, y), 0}); }
  // The state whose skin and label colour the button shows.
  // Use through EXPECT_LOOK, whose trace names the line of the check.
  void expectLook(State s) {
    // State, skin and label colour are compared separately, since one could change without the
    // others.
    EXPECT_EQ(button->currentState(), s);
    EXPECT_EQ(button->currentSkin(), skins[static_cast<int>(s)].get());
    EXPECT_EQ(button->labelDisplay()->textField()->color(), 0x100000 * (static_cast<unsigned>(s) + 1));
  }

  std::shared_ptr<vesto::Stage> stage;
  std::shared_ptr<Button> button;
  // Holding the skins here keeps them alive after the button lets them go, so tests can still ask
  // for their parent or disposed flag.
  std::shared_ptr<Box> skins[5];
  int triggered = 0;
};

// One finger leaves the button and comes back before lifting: (190, 135) is near the far corner
// but still inside, so the press resumes and counts once.
TEST_F(ButtonTest, PressShowsTheDownLookAndTriggersOnlyWhenLiftedOnIt) {
  EXPECT_LOOK(State::Up);
  touch(TouchPhase::Began, 120, 120);
  EXPECT_LOOK(State::Down);
  touch(TouchPhase::Moved, 400, 600);
  EXPECT_LOOK(State::Up);
  touch(TouchPhase::Moved, 190, 135);
  EXPECT_LOOK(State::Down);
  EXPECT_EQ(button->numChildren(), 2);  // one skin at a time, and the label
  touch(TouchPhase::Ended, 190, 135);
  EXPECT_LOOK(State::Up);
  EXPECT_EQ(triggered, 1);

  touch(TouchPhase::Began, 120, 120);
  touch(TouchPhase::Ended, 400, 600);
  EXPECT_LOOK(State::Up);
  EXPECT_EQ(triggered, 1);

  touch(TouchPhase::Began, 400, 600);  // began elsewhere, lifted on the button
  touch(TouchPhase::Ended, 120, 120);
  EXPECT_EQ(triggered, 1);
}

// A trigger leaves the selection as it was, and being disabled hides the selected look without
// clearing it.
TEST_F(ButtonTest, SelectedAndDisabledLooks) {
  button->setSelected(true);
  EXPECT_LOOK(State::SelectedUp);
  touch(TouchPhase::Began, 120, 120);
  EXPECT_LOOK(State::SelectedDown);
  touch(TouchPhase::Ended, 120, 120);
  EXPECT_LOOK(State::SelectedUp);
  EXPECT_EQ(triggered, 1);

  button->setEnabled(false);
  EXPECT_LOOK(State::Disabled);
  touch(TouchPhase::Began, 120, 120);
  EXPECT_LOOK(State::Disabled);
  touch(TouchPhase::Ended, 120, 120);
  EXPECT_EQ(triggered, 1);

  // Disabled while pressed: the press is dropped.
  button->setEnabled(true);
  touch(TouchPhase::Began, 120, 120);
  button->setEnabled(false);
  // Enabling again before the finger lifts matters: the lift then meets an enabled button, so an
  // unchanged count shows that the press itself was forgotten.
  button->setEnabled(true);
  touch(TouchPhase::Ended, 120, 120);
  EXPECT_EQ(triggered, 1);
  EXPECT_LOOK(State::SelectedUp);
}

TEST(ButtonLooks, StatesWithoutALookBorrowOne) {
  Button b("x");
  auto up = std::make_shared<Box>(10, 10), selected = std::make_shared<Box>(10, 10);
  b.setSkin(State::Up, up);
  b.setLabelFormat(State::Up, colored(1));
  b.setEnabled(false);
  // Disabled has no skin of its own here, so the Up skin is shown; the selected state below falls
  // back the same way until it gets its own.
  EXPECT_EQ(b.currentSkin(), up.get());
  b.setEnabled(true);
  b.setSelected(true);
  EXPECT_EQ(b.currentSkin(), up.get());
  b.setSkin(State::SelectedUp, selected);
  b.setLabelFormat(State::SelectedUp, colored(2));
  EXPECT_EQ(b.currentSkin(), selected.get());
  // SelectedDown borrows from SelectedUp (2), while Down and Disabled borrow from Up (1), even
  // though the button is selected at this point.
  EXPECT_EQ(b.labelFormat(State::SelectedDown).color, 2u);
  EXPECT_EQ(b.labelFormat(State::Down).color, 1u);
  EXPECT_EQ(b.labelFormat(State::Disabled).color, 1u);
  // The getter for a single state reports what was set for it, without the fallback that
  // currentSkin() applies.
  EXPECT_EQ(b.skin(State::Down), nullptr);
}

TEST_F(ButtonTest, SkinsSwapAtRunTime) {
  auto fresh = std::make_shared<Box>(100, 40);
  button->setSkin(State::Up, fresh);
  EXPECT_EQ(button->currentSkin(), fresh.get());
  EXPECT_EQ(fresh->parent(), button.get());
  // Index 0 is the Up skin that was replaced; it must be detached and not just hidden.
  EXPECT_EQ(skins[0]->parent(), nullptr);
  button->setSkin(State::Up, nullptr);
  EXPECT_EQ(button->currentSkin(), nullptr);
  // With the Up skin cleared there is nothing to borrow, so the label is the one child left.
  EXPECT_EQ(button->numChildren(), 1);
}

TEST_F(ButtonTest, FixedSizeStretchesTheSkinAndPlacesTheLabel) {
  EXPECT_DOUBLE_EQ(button->width(), 100);  // the skin's own size
  button->setSnapToPixels(true);
  button->setFixedSize(278, 67);
  auto* skin = button->currentSkin();
  EXPECT_DOUBLE_EQ(skin->width(), 278);
  EXPECT_DOUBLE_EQ(skin->height(), 67);
  EXPECT_DOUBLE_EQ(button->width(), 278);
  const auto& label = button->labelDisplay();
  // Snapping rounds the centred position to a whole pixel, which can shift it by up to half a
  // pixel; hence the tolerance here and the exact whole number checks after it.
  EXPECT_NEAR(label->x(), (278 - label->width()) / 2, 0.5);
  EXPECT_NEAR(label->y(), (67 - label->height()) / 2, 0.5);
  EXPECT_EQ(label->x(), std::round(label->x()));
  EXPECT_EQ(label->y(), std::round(label->y()));

  // The stretched skin is where touches land.
  touch(TouchPhase::Began, 370, 160);
  // The button now reaches to (378, 167), so (370, 160) is inside it, though it lies outside the
  // original 100x40 area.
  EXPECT_EQ(button->currentState(), State::Down);
  touch(TouchPhase::Ended, 370, 160);
  EXPECT_EQ(triggered, 1);
}

TEST_F(ButtonTest, LabelWrapsAtTheSetWidth) {
  const auto& label = button->labelDisplay();
  button->setLabel("a label long enough to need three or four lines at this width");
  const double oneLine = label->height();
  EXPECT_GT(label->width(), 150);
  button->setFixedSize(200, 120);
  button->setLabelWrapWidth(150);
  EXPECT_LE(label->width(), 150.5);
  EXPECT_GT(label->height(), 2 * oneLine);
  // A 150 wide label centred in 200 leaves (200 - 150) / 2 = 25 on the left.
  EXPECT_DOUBLE_EQ(label->x(), 25);
  // A wrap width of 0 turns wrapping off, so the height returns to that of one line.
  button->setLabelWrapWidth(0);
  EXPECT_NEAR(label->height(), oneLine, 0.5);
}

// Just one skin is a child of the button at a time, so disposing children would miss the other
// four; the button has to release those itself. The listener does this in the middle of the
// trigger's dispatch.
TEST_F(ButtonTest, DisposeReleasesHiddenSkinsAndTriggerMayDisposeTheButton) {
  button->addEventListener(Button::TRIGGERED, nullptr, "close",
                           [this](core::Event&) { button->removeFromParent(true); });
  touch(TouchPhase::Began, 120, 120);
  touch(TouchPhase::Ended, 120, 120);
  EXPECT_EQ(triggered, 1);
  EXPECT_TRUE(button->isDisposed());
  for (const auto& s : skins) EXPECT_TRUE(s->isDisposed());
}

TEST(Label, SizesFollowTheTextUnlessFixed) {
  controls::TextFormat f = colored(0xFFFFFF);
  f.bold = true;
  controls::Label label("short", f);
  const auto& field = *label.textField();
  EXPECT_EQ(field.fontSize(), 20);
  EXPECT_TRUE(field.bold());
  EXPECT_EQ(field.hAlign(), vesto::HAlign::Center);
  const double shortW = label.width();
  EXPECT_GT(shortW, 0);
  label.setText("a much longer text than that");
  const double longW = label.width(), lineH = label.height();
  EXPECT_GT(longW, shortW);

  // A negative size leaves that side to the text: with the width held at 120 the text wraps and
  // the height grows.
  label.setFixedSize(120, -1);
  EXPECT_DOUBLE_EQ(label.width(), 120);
  EXPECT_GT(label.height(), 1.5 * lineH);

  label.setFixedSize(120, 30);
  EXPECT_DOUBLE_EQ(label.width(), 120);
  EXPECT_DOUBLE_EQ(label.height(), 30);

  label.setFixedSize(-1, -1);
  EXPECT_NEAR(label.width(), longW, 0.5);

  f.size = 40;
  label.setTextFormat(f);
  // Doubling the font size should about double the width; 1.5 leaves room for font metrics.
  EXPECT_GT(label.width(), 1.5 * longW);
}

}  // namespace
