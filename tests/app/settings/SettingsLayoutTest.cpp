/*
 * Boots the app once per combination of stage size, language and turn, opens one screen, and
 * measures its controls and texts in stage coordinates. allStages() supplies the combinations, and
 * open() writes the config, boots, navigates and turns the stage where the case asks for it.
 * box(), drawn() and view() bring measurements into the one coordinate system, and check() and
 * checkNames() judge them. Each pass through a test's loop ends by tearing the fixture down and
 * setting it up again, so no pass sees the previous app. The last test pins exact sizes and
 * distances where the others ask for fit and clearance.
 */
#include <sstream>

#include "ColorHeader.h"
#include "SettingsFixture.h"
#include "button/KorvelCustomButton.h"
#include "button/PictureButton.h"
#include "configuration/ConfigComponent.h"
#include "configuration/CountryChooser.h"
#include "configuration/CountryComponent.h"
#include "controls/List.h"
#include "controls/ScrollContainer.h"
#include "events/NavEvents.h"
#include "navigation/pages/Params/CopyrightScreen.h"
#include "safety/CountryChooserForNumber.h"

namespace {

// A control and the stage area it takes. The name goes into failure messages, and check() also
// compares it: a part named "mascot" is excused from the header test, so renaming it changes what
// is checked.
struct Part {
  std::string name;
  QRectF box;
};

// A text, where it is drawn, and the frame it must stay in.
struct Text {
  // The drawn area is that of the text itself, not of its field. A text with no box of its own
  // around it gets stageBox() as its frame.
  std::string name;
  QRectF drawn;
  QRectF frame;
};

struct StageCase {
  // The size the stage has in the end. A turned case boots with the two swapped: 640 by 1136 with
  // turned set starts at 1136 by 640 and is then resized.
  double w, h;
  const char* language;
  bool turned;  // opened in the other orientation, then turned
};

// Two languages, two ways of opening and four sizes make 16 cases. The first size has to spell out
// std::pair, since the bare braces after it take their type from it.
std::vector<StageCase> allStages() {
  std::vector<StageCase> out;
  for (const char* language : {"en_US", "de_DE"})
    for (bool turned : {false, true})
      for (auto [w, h] : {std::pair{640.0, 1136.0}, {1136.0, 640.0}, {480.0, 800.0}, {800.0, 480.0}})
        out.push_back({w, h, language, turned});
  return out;
}

// Gives left and top, then the size, so a box at 10,20 that is 30 wide and 40 high reads "[10,20
// 30x40]".
std::string text(const Part& p) {
  std::ostringstream s;
  s << p.name << " [" << p.box.left() << "," << p.box.top() << " " << p.box.width() << "x" << p.box.height() << "]";
  return s.str();
}

// The shared area must be more than half a unit both ways to count, so neighbours that touch or
// differ by rounding pass. A box ending at 100 and one starting at 99.6 share 0.4 and do not
// overlap, however tall they are.
bool overlap(const QRectF& a, const QRectF& b) {
  const QRectF both = a.intersected(b);
  return both.width() > 0.5 && both.height() > 0.5;
}

// Allows the same half unit on each side: on a stage 640 wide, a box may reach from -0.5 to 640.5.
bool inside(const QRectF& outer, const QRectF& inner) { return outer.adjusted(-0.5, -0.5, 0.5, 0.5).contains(inner); }

// The settings screen, its country list and the imprint screen on the large and the small
// stages, upright and turned, in both languages: every control and text on the stage, every
// text inside its frame, nothing on top of anything else.
class SettingsLayoutTest : public SettingsTest {
 protected:
  // Leaves the wanted screen open at the case's final size. A failed ASSERT in here returns from
  // this helper alone and the calling test runs on, which is why the callers assert the screen
  // pointer before using it.
  void open(const StageCase& c, const std::string& type, bool withoutFile = false) {
    // Written before the boot, so that the app starts with the case's language.
    writeConfig(KORVEL_APP_VERSION, "true", "DE", c.language);
    if (c.turned)
      boot(c.h, c.w);
    else
      boot(c.w, c.h);
    pump();
    // The file goes after the boot and before the navigation, so the app is already running when
    // the settings screen opens without a config. SettingsScreenFitsEveryStage expects a back
    // button in just this situation.
    if (withoutFile) {
      ASSERT_TRUE(QFile::remove(GlobalVars::CONFIG_FILE));
    }
    NavEvents start(type);
    stage2D().dispatchEvent(start);
    pump();
    // The turn comes after the screen is up, so the screen has to rearrange what it already shows.
    // Resizing before the event would test a fresh layout a second time.
    if (c.turned) {
      native->resize(c.w, c.h);
      pump();
    }
    // Guards the measurements that follow: had the resize not arrived, they would be taken at the
    // wrong size and could still pass. No case is square, so comparing width with height settles
    // the orientation.
    ASSERT_EQ(stage2D().stageWidth(), c.w);
    ASSERT_EQ(GlobalVars::deviceOrientation, c.w < c.h ? "PORTRAIT" : "LANDSCAPE");
  }

  // Bounds are asked for relative to the stage, because the objects compared sit under different
  // parents and their own coordinates do not match.
  QRectF box(const vesto::DisplayObject* o) { return o->getBounds(&stage2D()); }
  // Maps the extent of the text, not of the field, so a line running out of its field shows up as
  // larger than box() of the same object.
  QRectF drawn(const vesto::TextField* f) { return f->transformTo(&stage2D()).mapRect(f->textBounds()); }
  // The visible window, built from the view size at the container's own origin. Content scrolled
  // out of sight adds nothing to it.
  QRectF view(const controls::ScrollContainer* s) {
    return s->transformTo(&stage2D()).mapRect(QRectF(0, 0, s->viewWidth(), s->viewHeight()));
  }
  QRectF stageBox() { return {0, 0, stage2D().stageWidth(), stage2D().stageHeight()}; }
  // Pairs a button's caption with the button's own box as its frame, so a translation too long for
  // the button fails.
  Text label(const std::string& name, const controls::Button* b) {
    return {name + " label", drawn(b->labelDisplay()->textField().get()), box(b)};
  }

  // A country list: its scroll bar shows inside it, no name runs under the bar or out at the
  // left, and at least three names show whole.
  void checkNames(const controls::List& list) {
    const QRectF shown = view(&list);
    ASSERT_TRUE(list.thumb());
    EXPECT_TRUE(list.thumb()->visible());
    EXPECT_TRUE(inside(shown, box(list.thumb()))) << text({"thumb", box(list.thumb())});
    int whole = 0;
    // Goes through all rows, including those scrolled out of view, because a long name further
    // down must clear the thumb as well. The left and right limits apply to each row, while being
    // vertically in view matters just for the count.
    for (int row = 0; row < list.rows().size(); ++row) {
      const QRectF r = drawn(list.rowField(row));
      EXPECT_LT(r.right(), box(list.thumb()).left()) << list.rows()[row].toStdString() << " runs under the thumb";
      EXPECT_GE(r.left(), shown.left() - 0.5) << list.rows()[row].toStdString();
      // A name cut by the upper or lower edge of the view is not inside it and does not count.
      if (inside(shown, r)) ++whole;
    }
    EXPECT_GE(whole, 3) << "names shown whole";
  }

  // Each part on the stage and clear of the others and of the screen's header and logo (the
  // mascot alone may stand on the header's frame); each text inside its frame.
  void check(const BasicView& screen, const std::vector<Part>& parts, const std::vector<Text>& texts) {
    for (const Part& p : parts) {
      // A part without width could never overlap anything and would slip through the comparisons
      // below.
      EXPECT_GT(p.box.width(), 0) << text(p);
      EXPECT_TRUE(inside(stageBox(), p.box)) << text(p) << " leaves the stage";
    }
    for (const Text& t : texts) {
      // Catches a text that is missing altogether, before its position is judged.
      EXPECT_FALSE(t.drawn.isEmpty()) << t.name;
      EXPECT_TRUE(inside(stageBox(), t.drawn)) << text({t.name, t.drawn}) << " leaves the stage";
      EXPECT_TRUE(inside(t.frame, t.drawn)) << text({t.name, t.drawn}) << " leaves " << text({"its frame", t.frame});
    }
    const Part header{"header", box(screen.header.get())}, logo{"logo", box(screen.logo.get())};
    // Starting j after i compares each pair once and no part with itself. Ten parts give 45 pairs.
    for (std::size_t i = 0; i < parts.size(); ++i) {
      for (std::size_t j = i + 1; j < parts.size(); ++j)
        EXPECT_FALSE(overlap(parts[i].box, parts[j].box)) << text(parts[i]) << " on " << text(parts[j]);
      EXPECT_FALSE(overlap(parts[i].box, logo.box)) << text(parts[i]) << " on " << text(logo);
      // The logo test above has no such exception, so the mascot must still stay off the logo.
      if (parts[i].name != "mascot") {
        EXPECT_FALSE(overlap(parts[i].box, header.box)) << text(parts[i]) << " on " << text(header);
      }
    }
  }
};

// Runs each of the 16 cases with and without the config file, 32 boots in all, because the back
// button adds an eleventh part that needs room.
TEST_F(SettingsLayoutTest, SettingsScreenFitsEveryStage) {
  for (const StageCase& c : allStages()) {
    for (bool withoutFile : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " " << c.language << (c.turned ? " turned" : "")
                                      << (withoutFile ? " with back button" : ""));
      open(c, NavEvents::NavEvent_CONFIG_START, withoutFile);
      auto config = screen<ConfigComponent>("ConfigComponent");
      ASSERT_TRUE(config);
      ASSERT_EQ(config->backButton != nullptr, withoutFile);
      const CountryComponent& country = *config->countryComponent;
      // The titles are the first items of their groups.
      auto* countryTitle = dynamic_cast<vesto::TextField*>(country.parent()->children().front().get());
      // The language group is two levels above the flag, while the country group is the direct
      // parent of the country component. If the first child is not a text field the cast gives
      // null, and the next line stops the test.
      auto* languageTitle = dynamic_cast<vesto::TextField*>(config->flagDe->parent()->parent()->children().front().get());
      ASSERT_TRUE(countryTitle && languageTitle);
      std::vector<Part> parts{{"mascot", box(config->pokko.get())},
                              {"country title", box(countryTitle)},
                              {"country box", box(country.box.get())},
                              {"arrow", box(country.arrow.get())},
                              {"hint", box(config->countryText.get())},
                              {"language title", box(languageTitle)},
                              {"German flag", box(config->flagDe.get())},
                              {"English flag", box(config->flagEn.get())},
                              {"OK", box(config->okButton.get())},
                              {"version", box(config->versionText.get())}};
      if (config->backButton) parts.push_back({"back", box(config->backButton.get())});
      // The titles and the version are held to the stage alone. The country name must fit the box
      // behind it, and the hint its own field, so a translation that needs more lines than the
      // field holds fails here.
      const std::vector<Text> texts{{"country title", drawn(countryTitle), stageBox()},
                                    {"country name", drawn(country.countryText.get()), box(country.box.get())},
                                    {"hint", drawn(config->countryText.get()), box(config->countryText.get())},
                                    {"language title", drawn(languageTitle), stageBox()},
                                    {"version", drawn(config->versionText.get()), stageBox()},
                                    label("OK", config->okButton.get())};
      check(*config, parts, texts);
      // The framework calls these once per test, not once per pass, so the loop does it by hand.
      // The order leaves a fixture that is set up after the last pass, ready for the framework's
      // own TearDown.
      TearDown();
      SetUp();
    }
  }
}

TEST_F(SettingsLayoutTest, CountryListFitsEveryStage) {
  for (const StageCase& c : allStages()) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " " << c.language << (c.turned ? " turned" : ""));
    writeConfig(KORVEL_APP_VERSION, "true", "DE", c.language);
    // Done without open(), because the turn has to wait until the country list is showing, which
    // takes a tap after the navigation.
    boot(c.turned ? c.h : c.w, c.turned ? c.w : c.h);
    pump();
    NavEvents start(NavEvents::NavEvent_CONFIG_START);
    stage2D().dispatchEvent(start);
    pump();
    auto config = screen<ConfigComponent>("ConfigComponent");
    ASSERT_TRUE(config);
    tapOn(config->countryComponent->arrow.get());
    ASSERT_TRUE(config->chooser);
    if (c.turned) {
      native->resize(c.w, c.h);
      pump();
    }
    const controls::List& list = *config->chooser->list;
    // With a single part there are no pairs to compare, so this tests the list against the stage,
    // the logo and the header.
    check(*config->chooser, {{"list", view(&list)}}, {});
    checkNames(list);
    TearDown();
    SetUp();
  }
}

// The safety zone's country list: the same room for its names, beside its back button.
TEST_F(SettingsLayoutTest, SafetyCountryListFitsEveryStage) {
  for (const StageCase& c : allStages()) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " " << c.language << (c.turned ? " turned" : ""));
    // This list is a screen of its own with its own event, so open() can do the turning, unlike in
    // the test above.
    open(c, NavEvents::NavEvent_CHOOSE_START);
    auto chooser = screen<CountryChooserForNumber>("CountryChooserForNumber");
    ASSERT_TRUE(chooser);
    const controls::List& list = *chooser->list;
    check(*chooser, {{"list", view(&list)}, {"back button", box(chooser->backButton.get())}}, {});
    checkNames(list);
    TearDown();
    SetUp();
  }
}

TEST_F(SettingsLayoutTest, ImprintScreenFitsEveryStage) {
  for (const StageCase& c : allStages()) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " " << c.language << (c.turned ? " turned" : ""));
    open(c, NavEvents::NavEvent_COPYRIGHT_START);
    auto cs = screen<CopyrightScreen>("CopyrightScreen");
    ASSERT_TRUE(cs);
    const QRectF shown = view(cs->scroll.get());
    check(*cs,
          {{"text", shown},
           {"back", box(cs->backButton.get())},
           {"imprint button", box(cs->imprintButton.get())},
           {"privacy button", box(cs->privacyButton.get())}},
          {label("imprint", cs->imprintButton.get()), label("privacy", cs->privacyButton.get())});
    // The two captions differ in length, yet the buttons must come out equally wide.
    EXPECT_NEAR(box(cs->imprintButton.get()).width(), box(cs->privacyButton.get()).width(), 0.5);
    // The text scrolls, and the thumb shows it, beside the lines.
    ASSERT_GT(cs->scroll->maxVerticalScrollPosition(), 0);
    ASSERT_TRUE(cs->scroll->thumb());
    EXPECT_TRUE(cs->scroll->thumb()->visible());
    const QRectF thumb = box(cs->scroll->thumb());
    EXPECT_TRUE(inside(shown, thumb)) << text({"thumb", thumb});
    // Strictly left of the thumb, with no half unit allowed, so that the bar never covers the ends
    // of lines.
    EXPECT_LT(drawn(cs->scroll->textField().get()).right(), thumb.left());
    TearDown();
    SetUp();
  }
}

// At the sizes the pictures are drawn for, the screens keep their arrangement: pictures at
// their own size, the fixed distances between them, the groups centred.
TEST_F(SettingsLayoutTest, DesignStagesKeepTheArrangement) {
  // Each of the two sizes comes once opened directly and once turned, with the language swapped
  // between the two.
  for (const StageCase& c : {StageCase{640, 1136, "en_US", false}, StageCase{1136, 640, "de_DE", false},
                             StageCase{640, 1136, "de_DE", true}, StageCase{1136, 640, "en_US", true}}) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " " << c.language << (c.turned ? " turned" : ""));
    const bool landscape = c.w > c.h;
    // Opened without the config file, since the back button is measured too.
    open(c, NavEvents::NavEvent_CONFIG_START, true);
    auto config = screen<ConfigComponent>("ConfigComponent");
    ASSERT_TRUE(config && config->backButton);
    const CountryComponent& country = *config->countryComponent;
    const QRectF boxAt = box(country.box.get()), arrow = box(country.arrow.get());
    const QRectF de = box(config->flagDe.get()), en = box(config->flagEn.get());
    const QRectF hint = box(config->countryText.get());
    EXPECT_EQ(boxAt.size(), QSizeF(420, 80));
    EXPECT_EQ(arrow.size(), QSizeF(80, 80));
    EXPECT_EQ(de.size(), QSizeF(120, 80));
    EXPECT_EQ(en.size(), QSizeF(120, 80));
    EXPECT_EQ(box(config->backButton.get()).size(), QSizeF(96, 96));
    // The box and the arrow form a row of 420 + 5 + 80 = 505 units, and the flags one of 120 + 50
    // + 120 = 290.
    EXPECT_DOUBLE_EQ(arrow.left(), boxAt.right() + 5);
    EXPECT_DOUBLE_EQ(en.left(), de.right() + 50);
    EXPECT_DOUBLE_EQ(hint.top(), boxAt.bottom() + 30);
    EXPECT_DOUBLE_EQ(hint.width(), boxAt.width());
    EXPECT_DOUBLE_EQ(hint.left(), boxAt.left());
    auto* countryTitle = country.parent()->children().front().get();
    auto* languageTitle = config->flagDe->parent()->parent()->children().front().get();
    EXPECT_DOUBLE_EQ(boxAt.top(), box(countryTitle).bottom() + 30);
    EXPECT_DOUBLE_EQ(de.top(), box(languageTitle).bottom() + 30);
    const QRectF countryGroup = box(country.parent()), languageGroup = box(languageTitle->parent());
    if (landscape) {
      EXPECT_DOUBLE_EQ(languageGroup.left(), countryGroup.right() + 30);
    } else {
      EXPECT_DOUBLE_EQ(languageGroup.top(), countryGroup.bottom() + 30);
    }
    // The groups are centred as a pair. Side by side in landscape, neither has to be centred
    // alone.
    EXPECT_NEAR(countryGroup.united(languageGroup).center().x(), c.w / 2, 0.5);
    const QRectF mascot = box(config->pokko.get()), header = box(config->header.get());
    EXPECT_DOUBLE_EQ(mascot.right(), c.w);
    // The mascot's middle lies on the header's lower edge, so half of it stands on the header.
    // This is the overlap that check() permits.
    EXPECT_NEAR(mascot.center().y(), config->header->y() + config->header->height(), 0.5);
    EXPECT_LT(header.bottom(), de.top());
    const QRectF ok = box(config->okButton.get()), back = box(config->backButton.get());
    EXPECT_NEAR(ok.center().x(), c.w / 2, 0.5);
    EXPECT_NEAR(ok.center().y(), back.center().y(), 0.5);
    // The bottom edge sits at 97% of the height: 1101.92 on a stage 1136 high, 620.8 on one 640
    // high.
    EXPECT_NEAR(back.bottom(), 0.97 * c.h, 0.5);
    // The second screen is opened by another open(), which boots again and needs a fresh fixture.
    TearDown();
    SetUp();

    open(c, NavEvents::NavEvent_COPYRIGHT_START);
    auto cs = screen<CopyrightScreen>("CopyrightScreen");
    ASSERT_TRUE(cs);
    const QRectF csBack = box(cs->backButton.get());
    const QRectF imprint = box(cs->imprintButton.get()), privacy = box(cs->privacyButton.get());
    EXPECT_EQ(csBack.size(), QSizeF(96, 96));
    EXPECT_EQ(cs->imprintButton->scaleX(), 1);
    // A lower bound, unlike the exact sizes above. Together with the scale of 1 it lets a button
    // be wider, but not by stretching its picture.
    EXPECT_GE(imprint.width(), 278);
    EXPECT_NEAR(privacy.center().y(), csBack.center().y(), 0.5);
    // In landscape both buttons share the back button's row, with the gap between them centred on
    // the stage, at 568 for a width of 1136. Upright they are stacked, and just the lower one,
    // privacy, is level with the back button.
    if (landscape) {
      EXPECT_NEAR(imprint.center().y(), csBack.center().y(), 0.5);
      EXPECT_NEAR((imprint.right() + privacy.left()) / 2, c.w / 2, 0.5);
    } else {
      EXPECT_NEAR(imprint.center().x(), c.w / 2, 0.5);
      EXPECT_NEAR(privacy.center().x(), c.w / 2, 0.5);
      EXPECT_LT(imprint.bottom(), privacy.top());
    }
    TearDown();
    SetUp();
  }
}

}  // namespace
