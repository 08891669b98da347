/*
 * Shows load progress as a bar and text on a dark band, driven by events heard on the stage. The
 * parts are built at the first arrival on the stage; from then on begin, update and finish change
 * visibility, bar scale and the shared flag IS_LOADING_SUB_APP. Begin and update both end in
 * initReboot, which listens to the 2D layout again and lays the parts out, so they pick up what
 * finish had stopped.
 */
#include "components/LoadingComponent.h"

#include <cmath>

#include "InterfaceManager.h"
#include "events/LoadEvents.h"
#include "globalvars/GlobalVars.h"
#include "locale/LocaleManager.h"
#include "ui/EmbeddedPictures.h"
#include "ui/vesto_ui/SizeUI_Vesto.h"
#include "vesto/Image.h"
#include "vesto/Quad.h"
#include "vesto/Stage.h"
#include "vesto/TextField.h"

namespace {
// Pivots count in unscaled units: a 100 by 100 quad keeps its pivot at 50, 50 when stretched
// later, so setPosition places its centre.
void centrePivot(vesto::DisplayObject& o, double w, double h) {
  o.setPivotX(w / 2);
  o.setPivotY(h / 2);
}
}  // namespace

LoadingComponent::LoadingComponent() {
  addEventListener(ADDED_TO_STAGE, this, &LoadingComponent::onAddedToStage);
}

void LoadingComponent::onAddedToStage() {
  if (!built_) {
    built_ = true;
    shield = std::make_shared<vesto::Quad>(100, 100, 0x000000);
    shield->setAlpha(0);
    centrePivot(*shield, 100, 100);
    band = std::make_shared<vesto::Quad>(100, 100, 0x000000);
    band->setAlpha(0.5);
    centrePivot(*band, 100, 100);
    barTrack = std::make_shared<vesto::Image>(EmbeddedPictures::texture("loadingBarTrack"));
    centrePivot(*barTrack, barTrack->texture()->width(), barTrack->texture()->height());
    bar = std::make_shared<vesto::Image>(EmbeddedPictures::texture("loadingBar"));
    centrePivot(*bar, bar->texture()->width(), bar->texture()->height());
    // With the pivot in the middle, the bar grows from its centre to both sides; zero hides it
    // until progress arrives.
    bar->setScaleX(0);
    const double scaleY = GlobalVars::layoutScaleY();
    text = std::make_shared<vesto::TextField>(100, 100, catalogueText(), "korvelHd",
                                              GlobalVars::subtitleSize * scaleY, 0xFFFFFF);
    text->setHAlign(vesto::HAlign::Center);
    text->setAutoSize(vesto::AutoSize::BothDirections);
  }
  initReboot();
  addChild(shield);
  addChild(band);
  addChild(barTrack);
  addChild(bar);
  addChild(text);
}

void LoadingComponent::initReboot() {
  SizeUI_Vesto::getInstance().addEventListener(SizeUIBase::DONE_RESIZE, this, &LoadingComponent::layout);
  if (vesto::Stage* st = stage()) {
    st->addEventListener(LoadEvents::LoadEvent_BEGIN, this, &LoadingComponent::onBegin);
    st->addEventListener(LoadEvents::LoadEvent_UPDATE, this, &LoadingComponent::onUpdate);
    st->addEventListener(LoadEvents::LoadEvent_FINISHED, this, &LoadingComponent::onFinished);
  }
  layout();
}

// The stage listeners stay, so a later begin event can still bring the overlay back.
void LoadingComponent::removeEvents() {
  SizeUI_Vesto::getInstance().removeEventListener(SizeUIBase::DONE_RESIZE, this, &LoadingComponent::layout);
}

void LoadingComponent::layout() {
  if (!built_) return;
  const double X = SizeUI_Vesto::StageXMax, Y = SizeUI_Vesto::StageYMax;
  shield->setWidth(X);
  shield->setHeight(Y);
  shield->setPosition(X / 2, Y / 2);
  barTrack->setPosition(X / 2, 0.9 * Y);
  bar->setPosition(X / 2, 0.9 * Y);
  // The text sizes itself; its pivot follows its measured size.
  text->setPivotX(text->boxWidth() / 2);
  text->setPivotY(text->boxHeight() / 2);
  text->setPosition(X / 2, bar->y() + 20);
  band->setWidth(X);
  band->setHeight(bar->height() + text->height() + 30);
  // The sum comes to text->y(): with Y at 1000 the bar lies at 900, and the text and the band are
  // both centred at 920.
  band->setPosition(X / 2, bar->y() + (text->y() - bar->y()));
}

QString LoadingComponent::catalogueText() {
  return GlobalVars::locales ? GlobalVars::locales->getString("bundleName", "APP_LOADING") : QString();
}

void LoadingComponent::begin() {
  GlobalVars::IS_LOADING_SUB_APP = true;
  // Built at the root's set-up, the overlay may predate the catalogue of its language: it takes
  // its words at the first show that finds them, and keeps them (the layout pass below follows).
  if (text && text->text().isEmpty()) text->setText(catalogueText());
  // Auto-orientation is switched off just on the change from hidden to shown; repeated begins skip
  // it.
  if (!visible()) {
    setVisible(true);
    if (GlobalVars::OS == "ANDROID") InterfaceManager::getInstance().setAutoOrient(false);
  }
  initReboot();
}

void LoadingComponent::onBegin() { begin(); }

void LoadingComponent::onUpdate(LoadEvents& e) {
  // Progress can arrive without a begin, or after a finish has cleared the flag; the overlay then
  // opens itself here.
  if (!GlobalVars::IS_LOADING_SUB_APP) begin();
  // A ratio that is not a number, such as 0/0, shows an empty bar.
  if (bar) bar->setScaleX(std::isnan(e.loadRatio) ? 0 : e.loadRatio);
  initReboot();
}

void LoadingComponent::onFinished() { finish(); }

void LoadingComponent::kill() { finish(); }

void LoadingComponent::finish() {
  if (visible()) setVisible(false);
  removeEvents();
  if (GlobalVars::OS == "ANDROID") InterfaceManager::getInstance().setAutoOrient(true);
  // Clearing the flag makes the next progress event count as a new begin.
  GlobalVars::IS_LOADING_SUB_APP = false;
}
