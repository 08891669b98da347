/*
 * Builds a scrolling text and a back button, then places them from the stage size whenever the
 * orientation handlers run. The body text is fetched in the constructor and handed to the scroller
 * once that is a child. Leaving is left to whoever listens on the stage for the stop event.
 */
#include "safety/AboutScreen.h"

#include "ColorHeader.h"
#include "button/PictureButton.h"
#include "controls/ScrollContainer.h"
#include "events/NavEvents.h"
#include "locale/CatalogueText.h"
#include "vesto/Stage.h"

AboutScreen::AboutScreen(const QString& subtitleKey, const QString& bodyKey, std::string stopEvent, bool needLoad)
    : BasicView(catalogueText("SAFETY"), catalogueText(subtitleKey), 0xBB1B23, needLoad),
      bodyText(catalogueText(bodyKey)),
      stopEvent_(std::move(stopEvent)) {}

void AboutScreen::initSpecificElement() {
  scroll = std::make_shared<controls::ScrollText>("korvelHd", GlobalVars::subtitleSize * GlobalVars::layoutScaleY(),
                                                  0xFFFFFF, vesto::HAlign::Left);
  scroll->setThumb(std::make_shared<vesto::Image>(
      GlobalVars::ASSETS_MANAGER_NAVIGATION ? GlobalVars::ASSETS_MANAGER_NAVIGATION->getTexture("cursore") : nullptr));
  backButton = std::make_shared<PictureButton>("back_passive", "back_active");
  backButton->onTap([this] {
    // Taps end before the event goes out, so a quick second tap cannot send it again.
    backButton->stopTaps();
    if (vesto::Stage* st = stage()) {
      NavEvents stop(stopEvent_);
      st->dispatchEvent(stop);
    }
  });
}

void AboutScreen::addSpecificElement() {
  addChild(scroll);
  addChild(backButton);
  scroll->setText(bodyText);
}

void AboutScreen::layout() {
  vesto::Stage* st = stage();
  if (!st) return;
  const double W = st->stageWidth(), H = st->stageHeight();
  const double bottom = H - 0.03 * H;
  backButton->setPosition(0.02 * W, bottom - backButton->height());
  // With W = 1000 and a button 100 wide, the button starts at 20, the text at 150, and the view is
  // 820 wide.
  const double left = backButton->x() + backButton->width() + 0.03 * W;
  const double top = header->y() + header->height() + 30;
  scroll->setPosition(left, top);
  scroll->setViewSize(W - 0.03 * W - left, bottom - top);
}
