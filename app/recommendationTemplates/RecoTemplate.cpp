/*
 * Holds back the body of a recommendation screen until its pictures can be looked up, then keeps
 * it fitted to the screen size. Arrival on the stage leads to build, at once or on the load event,
 * and build starts the layout listening.
 */
#include "recommendationTemplates/RecoTemplate.h"

#include "events/LoadEvents.h"
#include "globalvars/GlobalVars.h"
#include "recommendationTemplates/BasicViewReco.h"
#include "recommendationTemplates/ColorHeaderReco.h"
#include "synchro/rules/MediaManager.h"
#include "ui/vesto_ui/SizeUI_Vesto.h"
#include "vesto/Stage.h"

RecoTemplate::RecoTemplate(Content content, bool showGetButton, bool relayoutHeader)
    : launchType(GlobalVars::RECO_LAUNCH_TYPE),
      content_(std::move(content)),
      showGet_(showGetButton),
      relayoutHeader_(relayoutHeader) {
  addEventListener(ADDED_TO_STAGE, this, &RecoTemplate::onAddedToStage, true);
}

RecoTemplate::~RecoTemplate() = default;

void RecoTemplate::onAddedToStage() {
  stage_ = stage();
  if (!stage_) return;
  stage_->setColor(0x000000);
  // The header picture's id counts only when there is no icon: icon 5 with header 9 checks 5.
  const int first = content_.iconId != -1 ? content_.iconId : content_.headerFileId;
  const bool waits =
      !MediaManager::getMediaName(first).isNull() || !MediaManager::getMediaName(content_.mediaId).isNull();
  if (waits)
    stage_->addEventListener(LoadEvents::LoadEvent_FINISHED, this, &RecoTemplate::build, true);
  else
    build();
}

void RecoTemplate::build() {
  // Keeps a repeated call from building a second body.
  if (body) return;
  if (stage_) stage_->removeEventListener(LoadEvents::LoadEvent_FINISHED, this, &RecoTemplate::build);
  // The body looks up its textures in its constructor, so loading has to be finished by now.
  body = std::make_shared<BasicViewReco>(content_.title, content_.subtitle, content_.description, launchType,
                                         content_.iconId, content_.headerFileId, content_.mediaId, showGet_);
  addChild(body);
  initReboot();
}

void RecoTemplate::initReboot() {
  SizeUI_Vesto& layout = SizeUI_Vesto::getInstance();
  // Registered before UpdateSize so that the pass it forces reaches relayout.
  layout.addEventListener(SizeUIBase::DONE_RESIZE, this, &RecoTemplate::relayout);
  layout.UpdateSize();
}

void RecoTemplate::relayout() {
  if (!body) return;
  body->onResize();
  // The second header pass picks up the y and button height that the body's pass has just set.
  if (relayoutHeader_) body->header->onResize();
}

void RecoTemplate::removeEvents() {
  if (stage_) stage_->removeEventListener(LoadEvents::LoadEvent_FINISHED, this, &RecoTemplate::build);
  SizeUI_Vesto::getInstance().removeEventListener(SizeUIBase::DONE_RESIZE, this, &RecoTemplate::relayout);
  if (body) body->removeEvents();
}
