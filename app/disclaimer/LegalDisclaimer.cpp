/*
 * Builds the parts of the disclaimer screen once and places them anew whenever the orientation
 * handlers run. The box writes straight into GlobalVars::disclaimerDontShowAgainValue, and
 * accepting saves that value with the other settings through WriteXmlConfig before the stage is
 * told. Both orientations share one layout routine, which measures the parts, so
 * initSpecificElement must have created them first.
 */
#include "disclaimer/LegalDisclaimer.h"

#include <algorithm>

#include "ColorHeader.h"
#include "button/KorvelCustomButton.h"
#include "configuration/WriteXmlConfig.h"
#include "controls/ScrollContainer.h"
#include "controls/ToggleGroup.h"
#include "events/NavEvents.h"
#include "gestures/GestureEvent.h"
#include "gestures/TapGesture.h"
#include "globalvars/GlobalVars.h"
#include "locale/CatalogueText.h"
#include "vesto/Stage.h"
#include "vesto/TextField.h"

namespace {

// While the navigation assets are not there, the picture is made from a null texture, so callers
// still get an object they can place.
std::shared_ptr<vesto::Image> navPicture(const QString& name) {
  auto t = GlobalVars::ASSETS_MANAGER_NAVIGATION ? GlobalVars::ASSETS_MANAGER_NAVIGATION->getTexture(name) : nullptr;
  return std::make_shared<vesto::Image>(t);
}

}  // namespace

// Title, subtitle and colour passed by the caller are ignored in favour of the catalogue texts and
// a fixed grey; only needLoad counts.
LegalDisclaimer::LegalDisclaimer(const QString&, const QString&, unsigned, bool needLoad)
    : BasicView(catalogueText("LEGAL_DISCLAIMER_TITLE"), catalogueText("LEGAL_DISCLAIMER_SUBTITLE"), 0x4D4D4D,
                needLoad) {}

void LegalDisclaimer::initSpecificElement() {
  const double textSize = GlobalVars::subtitleSize * GlobalVars::layoutScaleY();
  scroll = std::make_shared<controls::ScrollText>("korvelHd", textSize, 0xFFFFFF, vesto::HAlign::Left);
  scroll->setThumb(navPicture("cursore"));
  scroll->setText(catalogueText("LEGAL_DISCLAIMER_TEXT") + "\n\n" + catalogueText("COPYRIGHT_TEXT_DATAPROTECTION"));

  acceptButton = std::make_shared<KorvelCustomButton>(catalogueText("LEGAL_DISCLAIMER_BUTTON"));
  auto tap = gestures::TapGesture::create(acceptButton.get(), this);
  tap->addEventListener(gestures::GestureEvent::GESTURE_RECOGNIZED, this, &LegalDisclaimer::onAccept, true);

  // Ticked means "true": do not show again. A stored value that is neither keeps the box
  // unticked and deaf to taps, and goes back to the file unchanged.
  const QString flag = GlobalVars::disclaimerDontShowAgainValue;
  checkBox = std::make_shared<controls::CheckBox>();
  checkBox->setSkin(controls::Button::State::Up, navPicture("ckeckBox_passive"));
  // A pressed box previews the result of the tap: unticked shows the active picture, ticked
  // (SelectedDown) the passive one.
  checkBox->setSkin(controls::Button::State::Down, navPicture("ckeckBox_active"));
  checkBox->setSkin(controls::Button::State::SelectedUp, navPicture("ckeckBox_active"));
  checkBox->setSkin(controls::Button::State::SelectedDown, navPicture("ckeckBox_passive"));
  checkBox->setChecked(flag == "true");
  checkBox->setToggleable(flag == "true" || flag == "false");
  // Attached after the stored state is set, so that restoring it cannot reach onBoxChange and
  // overwrite a value that is neither "true" nor "false".
  checkBox->addEventListener(controls::CheckBox::CHANGE, this, &LegalDisclaimer::onBoxChange);

  checkLabel = std::make_shared<vesto::TextField>(10, GlobalVars::buttonHeight, catalogueText("LEGAL_DISCLAIMER_SHOW_BOOL"),
                                                  "korvelHd", textSize, 0xFFFFFF);
  // The width of 10 is only a start; the field takes its width from the text, which layout then
  // measures.
  checkLabel->setAutoSize(vesto::AutoSize::Horizontal);
  checkLabel->setHAlign(vesto::HAlign::Center);
  checkLabel->setTouchable(false);

  pokkoPortrait = navPicture("pokkoDisclaimerPortrait");
  pokkoLandscape = navPicture("pokkoDisclaimerLandscape");
}

// The two mascot pictures are not added here, because layout adds the one that fits the
// orientation.
void LegalDisclaimer::addSpecificElement() {
  addChild(scroll);
  addChild(acceptButton);
  addChild(checkBox);
  addChild(checkLabel);
}

// Changes memory only; the file follows in onAccept.
void LegalDisclaimer::onBoxChange() {
  GlobalVars::disclaimerDontShowAgainValue = checkBox->isChecked() ? "true" : "false";
}

// The flag is never cleared, so a second tap neither writes nor dispatches again. The stop event
// goes out even when saving failed, since writeXml reports that itself.
void LegalDisclaimer::onAccept() {
  if (accepted_) return;
  accepted_ = true;
  WriteXmlConfig::writeXml();
  if (vesto::Stage* st = stage()) {
    NavEvents stop(NavEvents::NavEvent_DISCLAIMER_STOP);
    st->dispatchEvent(stop);
  }
}

void LegalDisclaimer::layout(bool landscape) {
  vesto::Stage* st = stage();
  if (!st) return;
  const double W = st->stageWidth(), H = st->stageHeight();
  const double sy = GlobalVars::layoutScaleY();
  const double margin = GlobalVars::subtitleSize * sy;

  // The mascot of this orientation only, at the right edge near the top.
  const auto& shown = landscape ? pokkoLandscape : pokkoPortrait;
  const auto& hidden = landscape ? pokkoPortrait : pokkoLandscape;
  if (hidden->parent() == this) removeChild(hidden.get());
  // Inserted at the index of the scroll text, so the mascot lies behind it.
  if (shown->parent() != this) addChildAt(shown, std::max(0, getChildIndex(scroll.get())));
  // Back to full size before measuring, as width() includes the scale. A picture 400 wide with a
  // target of 200 gets 0.5; measured at that scale next time, it would get 1 and double in size.
  shown->setScale(1);
  const double mascotSide = (landscape ? 0.22 : 0.2) * std::min(W, H);
  if (shown->width() > 0) shown->setScale(mascotSide / shown->width());
  shown->setPosition(W - shown->width() - 0.02 * W, 0.02 * H);

  const double rowH = std::max(checkBox->height(), checkLabel->height());
  const double bottom = H - 0.03 * H;
  double controlsTop;
  if (landscape) {
    // The taller of button and row stands on the bottom line. With H 1000, a button 80 high and a
    // row of 60, y is 970 - 80 = 890.
    const double y = bottom - std::max(rowH, acceptButton->height());
    acceptButton->setPosition(W / 4 - acceptButton->width() / 2, y);
    const double rowX = W / 2 + margin;
    checkBox->setPosition(rowX, y + (acceptButton->height() - checkBox->height()) / 2);
    checkLabel->setPosition(rowX + checkBox->width() + 10, y + (acceptButton->height() - checkLabel->height()) / 2);
    controlsTop = y;
  } else {
    const double rowY = bottom - rowH;
    // Box, gap and label are centred as one: with W 1000, a box of 60 and a label of 330, the row
    // is 400 wide and starts at 300.
    const double rowW = checkBox->width() + 10 + checkLabel->width();
    checkBox->setPosition((W - rowW) / 2, rowY + (rowH - checkBox->height()) / 2);
    checkLabel->setPosition(checkBox->x() + checkBox->width() + 10, rowY + (rowH - checkLabel->height()) / 2);
    acceptButton->setPosition((W - acceptButton->width()) / 2, rowY - 20 * sy - acceptButton->height());
    controlsTop = acceptButton->y();
  }
  // 50 px below the header on the design stage; a lower stage shrinks the gap with the texts, so
  // the text keeps room for its scroll bar.
  const double top = header->y() + header->height() + 50 * std::min(1.0, sy);
  scroll->setPosition(margin, top);
  // The text gets what is left between header and controls, so controlsTop must be settled by
  // then.
  scroll->setViewSize(W - 2 * margin, controlsTop - 20 * sy - top);
}

void LegalDisclaimer::portraitHandler() { layout(false); }

void LegalDisclaimer::landscapeHandler() { layout(true); }
