/*
 * Builds and lays out the common part of a screen. Arrival on the stage hooks up the resize event
 * and then either waits for the end of an asset load or goes straight on to start, which builds
 * once and lays out. Later resizes repeat only the layout, which includes the portrait or
 * landscape hook.
 */
#include "BasicView.h"

#include <cmath>

#include "ColorHeader.h"
#include "events/LoadEvents.h"
#include "globalvars/GlobalVars.h"
#include "ui/vesto_ui/SizeUI_Vesto.h"
#include "vesto/Quad.h"
#include "vesto/Stage.h"

BasicView::BasicView(const QString& title, const QString& subTitle, unsigned color, bool needLoad)
    : _title(title), _subTitle(subTitle), _color(color), _needLoad(needLoad) {
  addEventListener(ADDED_TO_STAGE, this, "onAddedToStage", [this](core::Event& e) { onAddedToStage(&e); }, true);
}

BasicView::~BasicView() = default;

void BasicView::onAddedToStage(core::Event*) {
  _stage = stage();
  if (!_stage) return;
  _stage->addEventListener(vesto::ResizeEvent::RESIZE, this, "onResize", [this](core::Event& e) { onResize(&e); });
  if (_needLoad)
    _stage->addEventListener(LoadEvents::LoadEvent_FINISHED, this, "start", [this](core::Event& e) { start(&e); });
  else
    start();
}

void BasicView::start(core::Event*) {
  // InterfaceManager sends LoadEvent_FINISHED for other screens' loads and purges too, so the view
  // stops listening once started.
  if (_stage) _stage->removeEventListener(LoadEvents::LoadEvent_FINISHED, this, "start");
  if (!built_) build();
  onResize();
}

void BasicView::build() {
  header = std::make_shared<ColorHeader>(_title, _subTitle, _color);
  auto logoTexture = GlobalVars::ASSETS_MANAGER_NAVIGATION ? GlobalVars::ASSETS_MANAGER_NAVIGATION->getTexture("logo")
                                                           : nullptr;
  logo = std::make_shared<vesto::Image>(logoTexture);
  background_ = std::make_shared<vesto::Quad>(1, 1, 0x000000);
  background_->setAlpha(0);
  background_->setBlendMode(vesto::BlendMode::None);
  initSpecificElement();
  addChild(background_);
  addChild(header);
  addChild(logo);
  // Set before addSpecificElement, so a layout pass asked for from that hook gets past the check
  // in onResize.
  built_ = true;
  addedToStage = true;
  addSpecificElement();
}

void BasicView::onResize(core::Event*) {
  if (!stage() || !built_) return;
  auto& layout = SizeUI_Vesto::getInstance();
  header->onResize();
  layout.getSizeAbs(logo.get(), 0.26, 0.26, "keepRatio");
  logo->setPosition(0, 0);
  const double sy = GlobalVars::layoutScaleY();
  // Needs the logo's new height, so the logo is sized first: with a height of 100 and a scale of 1
  // the header starts at 130.
  header->setY(logo->height() + 30 * sy);
  if (GlobalVars::deviceOrientation == "LANDSCAPE")
    landscapeHandler();
  else
    portraitHandler();
  if (vesto::Stage* st = stage()) {
    background_->setWidth(st->stageWidth());
    background_->setHeight(st->stageHeight());
  }
}

// Call this while the view is still on the stage, because the stage listeners are reached through
// stage(). InterfaceManager::closeApp does so before it disposes and removes the screen.
void BasicView::removeEvents() {
  removeEventListener(ADDED_TO_STAGE, this, "onAddedToStage");
  if (vesto::Stage* st = stage()) {
    st->removeEventListener(vesto::ResizeEvent::RESIZE, this, "onResize");
    st->removeEventListener(LoadEvents::LoadEvent_FINISHED, this, "start");
  }
}
