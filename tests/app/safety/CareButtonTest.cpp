#include "../navigation/MenuFixture.h"
#include "configuration/CountryTableLoader.h"
#include "device/Fakes.h"
#include "safety/CareButton.h"
#include "ui/vesto_ui/SizeUI_Vesto.h"

namespace {

const char* kTable =
    "id;countryCode;countryDe;countryUs;amabulance;police;fireBrigade;lokalCare;interCare;namingCare;lokalHotline;"
    "interHotline;\r\n"
    "1;DE;Deutschland;Germany;112;110;112;0800 1;+49 800 1;KORVEL CARE;0800 2;+49 800 2;\r\n";

class CareButtonTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    opener = std::make_shared<device::fake::FakeUrlOpener>();
    device::Services::install<device::UrlOpener>(opener);
  }
  // The text sits right after the picture, centred on the picture's middle; the picture is a
  // quarter of the stage's shorter side wide, its aspect kept; the text half the stage wide.
  void expectLaidOut(const CareButton& b) {
    ASSERT_TRUE(b.button && b.text);
    const QRectF pic = b.button->getBounds(nullptr);
    const QRectF txt = b.text->getBounds(nullptr);
    const double w = stage2D().stageWidth(), h = stage2D().stageHeight();
    const auto* skin = b.button->currentSkin();
    ASSERT_NE(skin, nullptr);
    EXPECT_NEAR(pic.width(), std::min(w, h) * 0.25, 1e-6);
    EXPECT_NEAR(pic.width() / pic.height(), skin->width() / skin->height(), 1e-6);
    EXPECT_NEAR(txt.left(), pic.right(), 1e-6);
    EXPECT_NEAR(txt.center().y(), pic.center().y(), 1e-6);
    EXPECT_NEAR(txt.width(), w / 2, 1e-6);
  }
  std::shared_ptr<device::fake::FakeUrlOpener> opener;
};

TEST_F(CareButtonTest, SizedAndPlacedOnEveryLayoutChangeAndTapsCall) {
  bootMenu();
  CountryTableLoader::fill(kTable);
  GlobalVars::countryValue = "DE";
  GlobalVars::currentCountrieFromGps = "DE";

  // On its own on the stage: built and laid out on arrival, laid out anew after a layout
  // change, and left alone once off the stage.
  auto texture = GlobalVars::ASSETS_MANAGER_NAVIGATION->getTexture("care");
  ASSERT_TRUE(texture);
  auto lone = std::make_shared<CareButton>(texture, "CALL KORVEL CARE");
  EXPECT_FALSE(lone->button);
  stage2D().addChild(lone);
  expectLaidOut(*lone);
  EXPECT_EQ(lone->text->text(), "CALL KORVEL CARE");
  stage2D().resize(480, 800);
  {
    SCOPED_TRACE("after a layout change");
    expectLaidOut(*lone);
  }
  stage2D().removeChild(lone.get());
  const double width = lone->button->width();
  stage2D().resize(640, 1136);
  EXPECT_DOUBLE_EQ(lone->button->width(), width);
  frames(2);

  // On the assistance page: centred near the bottom, and a tap on the picture or on the text
  // dials the home country's local number.
  goTo(4, 2);
  auto page = std::dynamic_pointer_cast<SafetyZoneKorvelCare>(grid->currentPage());
  ASSERT_TRUE(page && page->careButton);
  const CareButton& b = *page->careButton;
  expectLaidOut(b);
  EXPECT_EQ(b.text->text(), "CALL KORVEL CARE");
  const QRectF row = b.button->getBounds(nullptr).united(b.text->getBounds(nullptr));
  EXPECT_NEAR(row.center().x(), stage2D().stageWidth() / 2, 1e-6);
  EXPECT_GT(row.top(), stage2D().stageHeight() / 2);
  EXPECT_LT(row.bottom(), stage2D().stageHeight());
  for (vesto::DisplayObject* part : {static_cast<vesto::DisplayObject*>(b.button.get()),
                                     static_cast<vesto::DisplayObject*>(b.text.get())}) {
    opener->opened.clear();
    tap(part->getBounds(nullptr).center());
    core::Loop::runPending();
    EXPECT_EQ(opener->opened, std::vector<QString>({"tel:0800 1"}));
  }
}

}  // namespace
