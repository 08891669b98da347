#include "ShareFixture.h"
#include "controls/TextInput.h"
#include "vesto/Image.h"
#include "vesto/Quad.h"
#include "vesto/TextField.h"

namespace {

using SharePanelTest = ShareTest;

vesto::TexturePtr square(int side) {
  QImage img(side, side, QImage::Format_ARGB32);
  img.fill(Qt::red);
  return vesto::Texture::fromImage(img);
}

// A 100 x 100 profile picture and an 800 x 800 picture to share: the name at x = 230, the band
// at y = 260, the picture at y = 280 shown 303 x 303, the text input 30 px right of it.
TEST_F(SharePanelTest, LayoutOfTheEdgeCases) {
  auto panel = std::make_shared<SharePanel>(square(100), "korvel_driver", square(800), "text");
  stage2D().addChild(panel);
  EXPECT_DOUBLE_EQ(panel->nameField->x(), 230);
  EXPECT_DOUBLE_EQ(panel->nameField->y(), 0);
  EXPECT_DOUBLE_EQ(panel->profile->width(), 200);
  EXPECT_DOUBLE_EQ(panel->band->y(), 260);
  EXPECT_DOUBLE_EQ(panel->band->width(), stage2D().stageWidth());
  EXPECT_DOUBLE_EQ(panel->band->height(), 343);
  EXPECT_DOUBLE_EQ(panel->media->x(), 20);
  EXPECT_DOUBLE_EQ(panel->media->y(), 280);
  EXPECT_DOUBLE_EQ(panel->media->width(), 303);
  EXPECT_DOUBLE_EQ(panel->media->height(), 303);
  EXPECT_DOUBLE_EQ(panel->text->x(), 20 + 303 + 30);
  EXPECT_DOUBLE_EQ(panel->text->y(), 280);
  EXPECT_EQ(panel->text->text(), "text");
  // Laid out once: a second arrival changes nothing.
  panel->removeFromParent();
  stage2D().addChild(panel);
  EXPECT_EQ(panel->numChildren(), 6);
  panel->removeFromParent();
}

// kill releases the shared picture's texture but not the profile picture's, so the
// navigation logo that stood in for it stays whole.
TEST_F(SharePanelTest, KillKeepsTheLogoTexture) {
  auto logo = GlobalVars::ASSETS_MANAGER_NAVIGATION->getTexture("logo");
  ASSERT_TRUE(logo);
  const QImage before = logo->toImage();
  std::weak_ptr<vesto::Texture> media;
  {
    auto m = square(800);
    media = m;
    auto panel = std::make_shared<SharePanel>(logo, "n", m, "t");
    stage2D().addChild(panel);
    m.reset();
    panel->kill();
    EXPECT_TRUE(media.expired());
    EXPECT_EQ(panel->profile->texture(), logo);
    panel->removeFromParent();
    panel->dispose();
  }
  EXPECT_EQ(GlobalVars::ASSETS_MANAGER_NAVIGATION->getTexture("logo"), logo);
  EXPECT_EQ(logo->toImage(), before);
}

// The screen's layout on a 640-wide stage: the first row's gap is (640 - 465) / 4 and the
// busy layer is the top child.
TEST_F(SharePanelTest, FirstRowGap) {
  openShare();
  ASSERT_EQ(stage2D().stageWidth(), 640);
  EXPECT_DOUBLE_EQ(share->firstRow->gap(), 43.75);
  const QRectF mailBox = share->mailButton->getBounds(share->firstRow.get());
  const QRectF fbBox = share->facebookButton->getBounds(share->firstRow.get());
  EXPECT_DOUBLE_EQ(fbBox.left() - mailBox.right(), 43.75);
  EXPECT_DOUBLE_EQ(mailBox.left() + (fbBox.right() - mailBox.left()) / 2, 320);
  EXPECT_EQ(share->getChildAt(share->numChildren() - 1), share->busyLayer);
  EXPECT_FALSE(share->busyLayer->visible());
  EXPECT_FALSE(share->shareButton->visible());
}

}  // namespace
