/*
 * Builds both layouts of a recommendation body, shows the one the launch kind picks and fits it to
 * the stage. The constructor makes the parts and looks up their pictures, arrival on the stage
 * adds them as children, and onResize sizes and places them. The header's own pass reads its y and
 * the back button's height before onResize sets them, so a further pass is needed for the header
 * to agree with both. removeEvents must run before the body is let go, because the stage holds a
 * callback that uses it.
 */
#include "recommendationTemplates/BasicViewReco.h"

#include "button/PictureButton.h"
#include "globalvars/GlobalFcts.h"
#include "globalvars/GlobalVars.h"
#include "locale/CatalogueText.h"
#include "recommendationTemplates/ColorHeaderReco.h"
#include "recommendationTemplates/RecoLaunchTypeEnum.h"
#include "recommendationTemplates/RecoTemplate.h"
#include "recommendationTemplates/TemplateGenerator.h"
#include "synchro/rules/MediaManager.h"
#include "ui/vesto_ui/SizeUI_Vesto.h"
#include "vesto/Image.h"
#include "vesto/Quad.h"
#include "vesto/Stage.h"
#include "vesto/TextField.h"
#include "vesto/Texture.h"

BasicViewReco::BasicViewReco(const QString& title, const QString& subtitle, const QString& description,
                             const QString& launchType, int iconId, int headerFileId, int mediaId, bool showGetButton)
    : drive_(launchType == RecoLaunchTypeEnum::drive) {
  const unsigned color = GlobalFcts::getColorTemplate(launchType);
  const auto& nav = GlobalVars::ASSETS_MANAGER_NAVIGATION;
  background = std::make_shared<vesto::Quad>(1, 1, 0x000000);
  logo = std::make_shared<vesto::Image>(nav ? nav->getTexture("logo") : nullptr);
  logo->setSmoothing(true);

  listLayout = std::make_shared<vesto::Sprite>();
  // A null description becomes an empty one, so the list header still gets its description area.
  header = std::make_shared<ColorHeaderReco>(title, subtitle, description.isNull() ? QStringLiteral("") : description,
                                             color, iconId, headerFileId);
  backButton = std::make_shared<PictureButton>("back_passive", "back_active");
  backButton->onTap([] { TemplateGenerator::closeTemplate(); });
  listLayout->addChild(header);
  listLayout->addChild(backButton);
  if (showGetButton) {
    getButton = std::make_shared<PictureButton>("download2_passive", "download2_active");
    // The parent is looked up at the tap because the body has none while it is being constructed.
    // The screen must be the body's direct parent, or the tap does nothing.
    getButton->onTap([this] {
      if (auto* screen = dynamic_cast<RecoTemplate*>(parent())) screen->getHandler();
    });
    listLayout->addChild(getButton);
  }

  driveLayout = std::make_shared<vesto::Sprite>();
  specialHeader = std::make_shared<ColorHeaderReco>(title, subtitle, QStringLiteral(""), color, iconId, -1);
  driveLayout->addChild(specialHeader);
  const QString mediaName = MediaManager::getMediaName(mediaId);
  if (!mediaName.isNull() && GlobalVars::ASSETS_MANAGER_MEDIAS_SYNC)
    if (auto texture = GlobalVars::ASSETS_MANAGER_MEDIAS_SYNC->getTexture(mediaName)) {
      media = std::make_shared<vesto::Image>(texture);
      media->setSmoothing(true);
      driveLayout->addChild(media);
    }
  claim = std::make_shared<vesto::TextField>(100, 10, catalogueText("DRIVE_MODE_RECO_CLAIM"), "korvelHd",
                                             28 * GlobalVars::layoutScaleY(), 0xFFFFFF);
  claim->setAutoSize(vesto::AutoSize::Vertical);
  claim->setWordWrap(true);
  claim->setHAlign(vesto::HAlign::Center);
  claim->setVAlign(vesto::VAlign::Center);
  driveLayout->addChild(claim);

  addEventListener(ADDED_TO_STAGE, this, &BasicViewReco::onAddedToStage);
}

BasicViewReco::~BasicViewReco() = default;

void BasicViewReco::onAddedToStage() {
  // Kept so that removeEvents can still reach the stage when stage() no longer returns it.
  stage_ = stage();
  if (!stage_) return;
  stage_->addEventListener(vesto::ResizeEvent::RESIZE, this, "onResize", [this](core::Event& e) { onResize(&e); });
  // A second arrival must not add the children again; built_ also holds back onResize until they
  // are in place.
  if (!built_) {
    built_ = true;
    addChild(background);
    addChild(logo);
    addChild(listLayout);
    addChild(driveLayout);
    listLayout->setVisible(!drive_);
    driveLayout->setVisible(drive_);
  }
  onResize();
}

void BasicViewReco::removeEvents() {
  removeEventListener(ADDED_TO_STAGE, this, &BasicViewReco::onAddedToStage);
  if (stage_) stage_->removeEventListener(vesto::ResizeEvent::RESIZE, this, "onResize");
  backButton->stopTaps();
  if (getButton) getButton->stopTaps();
  header->removeEvents();
  specialHeader->removeEvents();
}

// Sizes first, because the pivot is worked out from the resulting scale. A button 120 wide at
// scale 0.5 is 240 units wide unscaled, so its pivot goes to 120; a zero scale gives pivot 0
// instead of a division by zero.
void BasicViewReco::layoutButton(PictureButton& button) {
  auto& layout = SizeUI_Vesto::getInstance();
  const double W = SizeUI_Vesto::StageXMax, H = SizeUI_Vesto::StageYMax;
  layout.getSizeAbs(&button, 0.94 * W, 0.94 * H, "specialRatio");
  // The pivot is in the button's own units: half its unscaled size.
  button.setPivotX(button.scaleX() != 0 ? button.width() / button.scaleX() / 2 : 0);
  button.setPivotY(button.scaleY() != 0 ? button.height() / button.scaleY() / 2 : 0);
}

void BasicViewReco::onResize(core::Event*) {
  if (!stage() || !built_) return;
  auto& layout = SizeUI_Vesto::getInstance();
  const double W = SizeUI_Vesto::StageXMax, H = SizeUI_Vesto::StageYMax;
  const bool portrait = W < H;
  const double sy = GlobalVars::layoutScaleY();

  header->onResize();
  specialHeader->onResize();
  layout.getSizeAbs(logo.get(), 0.33, 0.33, "keepRatio");
  logo->setPosition(0, 0);
  header->setY(logo->height() + 30 * sy);
  specialHeader->setY(logo->height() + 30 * sy);

  if (media && media->texture()) {
    // With the pivot on the texture's lower right corner, the positions set below are those of
    // that corner.
    media->setPivotX(media->texture()->width());
    media->setPivotY(media->texture()->height());
    if (portrait) {
      layout.getPosition("DR", media.get(), 0, 0.2 * media->height());
      layout.getSizeAbs(media.get(), 0.7, 0.7, "keepRatio");
    } else {
      layout.getPosition("DR", media.get());
      layout.getSizeAbs(media.get(), 0.5, 0.5, "keepRatio");
    }
  }

  background->setWidth(W);
  background->setHeight(H);

  layoutButton(*backButton);
  // The pivot is the button's middle, so 0.75 of its size leaves a quarter of it clear: at width
  // 80 the middle sits 60 from the anchor and the near edge 20.
  layout.getPosition("DL", backButton.get(), 0.75 * backButton->width(), -0.75 * backButton->height());
  if (getButton) {
    layoutButton(*getButton);
    getButton->setPosition(0.5 * W, backButton->y());
  }

  layout.getPosition("Dcenter", claim.get(), -0.5 * claim->width(), -2 * claim->height());
  claim->setFontSize(28 * sy);
  // A stage 1080 wide gives a claim 980 wide; below 100 the width stops at 0 rather than going
  // negative.
  claim->setBoxSize(std::max(0.0, W - 100), 0);
}
