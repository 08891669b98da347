/*
 * Shows a modal message in stages and asks for touch to be paused meanwhile. Arrival on the stage
 * fades in the veil; the end of that fade builds the panel, which slides up. A tap on the button,
 * or an automatic answer, leads to onOk, which resumes touch and sends CLOSE once.
 */
#include "KorvelPopup.h"

#include <cmath>

#include "button/KorvelCustomButton.h"
#include "core/Loop.h"
#include "device/Capabilities.h"
#include "device/Services.h"
#include "events/NavEvents.h"
#include "gestures/GestureEvent.h"
#include "gestures/TapGesture.h"
#include "globalvars/GlobalVars.h"
#include "tween/Tween.h"
#include "ui/vesto_ui/SizeUI_Vesto.h"
#include "vesto/Quad.h"
#include "vesto/Stage.h"
#include "vesto/TextField.h"

namespace {
// Share of the stage height the panel takes: on 640 by 1136 it is 568 high, on 1136 by 640 it is
// 448. A square stage counts as landscape.
double ratioFor(double w, double h) { return h > w ? 0.5 : 0.7; }
}  // namespace

KorvelPopup::KorvelPopup(const QString& text) : text_(text) {
  addEventListener(ADDED_TO_STAGE, this, &KorvelPopup::onAddedToStage, true);
}

// The tween callbacks capture this, so none may outlive the popup.
KorvelPopup::~KorvelPopup() { killTweens(); }

void KorvelPopup::onAddedToStage() {
  vesto::Stage* st = stage();
  SizeUI_Vesto::getInstance().addEventListener(SizeUIBase::DONE_RESIZE, this, "resize",
                                               [this](core::Event& e) { resizeEvent(&e); });
  NavEvents pauseTouch(NavEvents::NavEvent_PAUSE_TOUCH);
  st->dispatchEvent(pauseTouch);

  veil = std::make_shared<vesto::Quad>(st->stageWidth(), st->stageHeight(), 0x000000);
  veil->setAlpha(0);
  addChild(veil);
  tween::to(veil.get(), tween::seconds(0.25), {{"alpha", 0.7}}, tween::Options().onComplete([this] { onVeilShown(); }));
  // A headless simulator run answers the message at once, as a user pressing OK would.
  if (device::Services::capabilities().autoClosePopups()) core::Loop::post([this] { onOk(); }, this);
}

void KorvelPopup::onVeilShown() {
  vesto::Stage* st = stage();
  if (!st || closed_) return;
  const double w = st->stageWidth(), h = st->stageHeight();
  const double ratio = ratioFor(w, h);
  panelContainer = std::make_shared<vesto::Sprite>();
  // The container starts one stage height down and slides to 0, so its children are placed in
  // final stage coordinates.
  panelContainer->setY(h);
  panel = std::make_shared<vesto::Quad>(w, h * ratio, 0x000000);
  panel->setY(h * (1 - ratio));
  panelContainer->addChild(panel);

  message = std::make_shared<vesto::TextField>(0.7 * w, 10, text_, "korvelHd", GlobalVars::subtitleSize * GlobalVars::layoutScaleY(),
                                               0xFFFFFF);
  message->setAutoSize(vesto::AutoSize::Vertical);
  message->setHAlign(vesto::HAlign::Center);
  message->setVAlign(vesto::VAlign::Top);
  panelContainer->addChild(message);

  button = std::make_shared<KorvelCustomButton>("OK");
  panelContainer->addChild(button);
  placeMessageAndButton(w, h, ratio);
  tap_ = gestures::TapGesture::create(button.get(), this);
  tap_->addEventListener(gestures::GestureEvent::GESTURE_RECOGNIZED, this, &KorvelPopup::onOk);

  addChild(panelContainer);
  tween::to(panelContainer.get(), tween::seconds(0.25), {{"y", 0}}, tween::Options().onComplete([this] { resizeEvent(); }));
}

void KorvelPopup::placeMessageAndButton(double w, double h, double ratio) {
  const double panelH = h * ratio;
  message->setX((w - message->width()) / 2);
  // Centres the message in the panel; the button follows half its own height below. With h = 1136,
  // ratio 0.5, a message 100 high and a button 60 high, the message is at 568 + 284 - 50 = 802 and
  // the button at 932.
  message->setY(h * (1 - ratio) + panelH / 2 - message->height() / 2);
  button->setX((w - button->width()) / 2);
  button->setY(message->y() + message->height() + button->height() / 2);
}

void KorvelPopup::resizeEvent(core::Event*) {
  vesto::Stage* st = stage();
  if (!st || !veil) return;
  SizeUI_Vesto::getInstance().getSizeAbs(veil.get(), 0, 0, "both");
  // Until the fade ends only the veil exists. Panel, message and button are created in one call,
  // so checking the panel covers all three.
  if (!panel) return;
  const double w = st->stageWidth(), h = st->stageHeight();
  const double ratio = ratioFor(w, h);
  panel->setSize(w, h * ratio);
  panel->setScale(1);
  panel->setY(h * (1 - ratio));
  message->setBoxSize(0.7 * w, message->boxHeight());
  message->setFontSize(GlobalVars::subtitleSize * GlobalVars::layoutScaleY());
  placeMessageAndButton(w, h, ratio);
}

void KorvelPopup::onOk() {
  // A tap and the automatic answer can both arrive; only the first one counts.
  if (closed_) return;
  closed_ = true;
  killTweens();
  if (tap_) tap_->removeEventListenersOf(this);
  SizeUI_Vesto::getInstance().removeEventListener(SizeUIBase::DONE_RESIZE, this, "resize");
  // The owner may drop its last reference while handling CLOSE, so the popup holds itself until
  // the call returns. Touch is resumed first, while stage() still finds the stage.
  auto hold = sharedSelf();
  if (vesto::Stage* st = stage()) {
    NavEvents resumeTouch(NavEvents::NavEvent_RESUME_TOUCH);
    st->dispatchEvent(resumeTouch);
  }
  dispatchEventWith(CLOSE);
}

void KorvelPopup::killTweens() {
  if (veil) tween::killTweensOf(veil.get());
  if (panelContainer) tween::killTweensOf(panelContainer.get());
}

void KorvelPopup::dispose() {
  killTweens();
  // The gesture is bound to the button, so it is disposed before the base class tears the popup
  // down.
  if (tap_) {
    tap_->dispose();
    tap_.reset();
  }
  vesto::Sprite::dispose();
}
