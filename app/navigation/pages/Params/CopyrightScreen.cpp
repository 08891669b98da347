/*
 * Builds a screen that shows one of two long texts in a single scroll view, with two tab buttons
 * and a back button. initSpecificElement() creates the parts, addSpecificElement() attaches them
 * and shows the imprint, and layout() places them for either orientation; the later two use the
 * parts unchecked, so creation must come first. Going back only sends an event on the stage; the
 * screen does not remove itself here.
 */
#include "navigation/pages/Params/CopyrightScreen.h"

#include <algorithm>

#include "ColorHeader.h"
#include "button/KorvelCustomButton.h"
#include "button/PictureButton.h"
#include "controls/ScrollContainer.h"
#include "events/NavEvents.h"
#include "gestures/GestureEvent.h"
#include "gestures/TapGesture.h"
#include "locale/CatalogueText.h"
#include "vesto/Stage.h"

namespace {

void onTapOf(vesto::DisplayObject* target, const core::Lifetime* owner, std::function<void()> fn) {
  auto tap = gestures::TapGesture::create(target, owner);
  tap->addEventListener(gestures::GestureEvent::GESTURE_RECOGNIZED, owner, "tap", [fn](core::Event&) { fn(); });
}

}  // namespace

// The title, subtitle and colour arguments are ignored; only needLoad reaches the base. Both texts
// are read once here, and showText() later compares against these copies.
CopyrightScreen::CopyrightScreen(const QString&, const QString&, unsigned, bool needLoad)
    : BasicView(catalogueText("COPYRIGHT_TITLE"), catalogueText("COPYRIGHT_SUBTITLE"), 0x4D4D4D, needLoad),
      imprintText(catalogueText("COPYRIGHT_TEXT_IMPRINT")),
      privacyText(catalogueText("COPYRIGHT_TEXT_DATAPROTECTION")) {}

void CopyrightScreen::initSpecificElement() {
  // The font size is fixed here from the vertical scale; layout() changes only the view's place
  // and size.
  scroll = std::make_shared<controls::ScrollText>("korvelHd", GlobalVars::subtitleSize * GlobalVars::layoutScaleY(),
                                                  0xFFFFFF, vesto::HAlign::Left);
  scroll->setThumb(std::make_shared<vesto::Image>(
      GlobalVars::ASSETS_MANAGER_NAVIGATION ? GlobalVars::ASSETS_MANAGER_NAVIGATION->getTexture("cursore") : nullptr));
  imprintButton = std::make_shared<KorvelCustomButton>(catalogueText("COPYRIGHT_BUTTON_IMPRINT"));
  privacyButton = std::make_shared<KorvelCustomButton>(catalogueText("COPYRIGHT_BUTTON_DATAPROTECTION"));
  // Both tabs take the wider one's width, so 180 and 240 both become 240. layout() relies on this
  // when it measures only the imprint button.
  const double w = std::max(imprintButton->width(), privacyButton->width());
  imprintButton->setFixedSize(w, imprintButton->height());
  privacyButton->setFixedSize(w, privacyButton->height());
  onTapOf(imprintButton.get(), this, [this] { showText(imprintText); });
  onTapOf(privacyButton.get(), this, [this] { showText(privacyText); });
  backButton = std::make_shared<PictureButton>("back_passive", "back_active");
  backButton->onTap([this] {
    backButton->stopTaps();
    if (vesto::Stage* st = stage()) {
      NavEvents stop(NavEvents::NavEvent_COPYRIGHT_STOP);
      st->dispatchEvent(stop);
    }
  });
}

void CopyrightScreen::addSpecificElement() {
  addChild(scroll);
  addChild(imprintButton);
  addChild(privacyButton);
  addChild(backButton);
  showText(imprintText);
}

// The button is chosen by comparing contents: if both texts were equal the imprint button would be
// marked, and any other text leaves the marks as they were.
void CopyrightScreen::showText(const QString& text) {
  scroll->setText(text);
  if (text == imprintText) {
    imprintButton->setState(KorvelCustomButton::DOWN_STATE);
    privacyButton->setState(KorvelCustomButton::NORMAL_STATE);
  } else if (text == privacyText) {
    privacyButton->setState(KorvelCustomButton::DOWN_STATE);
    imprintButton->setState(KorvelCustomButton::NORMAL_STATE);
  }
  scroll->scrollToTop();
}

void CopyrightScreen::layout(bool landscape) {
  vesto::Stage* st = stage();
  if (!st) return;
  const double W = st->stageWidth(), H = st->stageHeight();
  const double sy = GlobalVars::layoutScaleY();
  // The back picture is drawn for the 640 by 1136 design: a smaller stage shrinks it with the
  // texts, which leaves the text its room.
  const double scale = std::min({1.0, GlobalVars::layoutScaleX(), sy});
  const double bottom = H - 0.03 * H;
  backButton->setScale(scale);
  backButton->setPosition(0.02 * W, bottom - backButton->height());
  // The tab buttons stand centred; where they would reach the back button they shrink until
  // they are clear of it.
  const double clear = backButton->x() + backButton->width() + 10;
  const double gap = 20;
  // Dividing by the current scale gives the unscaled width, so repeated layouts do not shrink the
  // tabs further each time.
  const double w = std::max(imprintButton->width() / imprintButton->scaleX(), 1.0);
  // Centred tabs need the same clearance on both sides. With clear 120 and w 500, a landscape
  // width of 1136 gives (1136 - 240 - 20) / 1000 = 0.876, and a portrait width of 640 gives 400 /
  // 500 = 0.8.
  const double tabScale =
      std::clamp(landscape ? (W - 2 * clear - gap) / (2 * w) : (W - 2 * clear) / w, 0.1, 1.0);
  imprintButton->setScale(tabScale);
  privacyButton->setScale(tabScale);
  const double lineY = backButton->y() + (backButton->height() - privacyButton->height()) / 2;
  double buttonsTop;
  if (landscape) {
    imprintButton->setPosition(W / 2 - gap / 2 - imprintButton->width(), lineY);
    privacyButton->setPosition(W / 2 + gap / 2, lineY);
    buttonsTop = std::min(lineY, backButton->y());
  } else {
    privacyButton->setPosition((W - privacyButton->width()) / 2, lineY);
    imprintButton->setPosition((W - imprintButton->width()) / 2, lineY - 10 * sy - imprintButton->height());
    buttonsTop = imprintButton->y();
  }
  const double margin = 40 * GlobalVars::layoutScaleX();
  // The text fills what is left between header and buttons: with sy 1, a header ending at 200 and
  // buttons starting at 900, it starts at 220 and is 660 high.
  const double top = header->y() + header->height() + 20 * sy;
  scroll->setPosition(margin, top);
  scroll->setViewSize(W - 2 * margin, buttonsTop - 20 * sy - top);
}
