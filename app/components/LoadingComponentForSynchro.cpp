/*
 * Draws the synchronisation progress on a band with a bar and a counter text. The parts are built
 * once, at the first arrival on the stage, and update may come earlier, since it checks each part
 * before use. Each update ends in a new layout pass, because the changed text has a new size and
 * must be centred again.
 */
#include "components/LoadingComponentForSynchro.h"

#include <algorithm>
#include <cmath>

#include "globalvars/GlobalVars.h"
#include "locale/LocaleManager.h"
#include "ui/EmbeddedPictures.h"
#include "ui/vesto_ui/SizeUI_Vesto.h"
#include "vesto/Image.h"
#include "vesto/Quad.h"
#include "vesto/TextField.h"

namespace {

// Without a loaded catalogue the text is null and the line shows no words.
QString catalogue(const QString& key) {
  return GlobalVars::locales ? GlobalVars::locales->getString(QStringLiteral("bundleName"), key) : QString();
}

// Numbers of files as plain decimals.
QString decimal(double v) {
  // The check comes first because casting NaN or infinity to an integer is undefined. Fractions
  // are cut off: 3.9 gives "3".
  return std::isfinite(v) ? QString::number(static_cast<long long>(v)) : QStringLiteral("0");
}

}  // namespace

LoadingComponentForSynchro::LoadingComponentForSynchro() {
  addEventListener(ADDED_TO_STAGE, this, &LoadingComponentForSynchro::onAddedToStage);
}

void LoadingComponentForSynchro::onAddedToStage() {
  // A return to the stage keeps the existing parts and does not register for layout again.
  if (built_) return;
  built_ = true;
  band = std::make_shared<vesto::Quad>(100, 100, 0x000000);
  band->setAlpha(0.5);
  barBackground = std::make_shared<vesto::Image>(EmbeddedPictures::texture("loadingBarTrack"));
  barFill = std::make_shared<vesto::Image>(EmbeddedPictures::texture("loadingBar"));
  barFill->setScaleX(0);
  const double scaleY = GlobalVars::layoutScaleY();
  text = std::make_shared<vesto::TextField>(100, 100, catalogue(QStringLiteral("INITIALIZE")), FontCls,
                                            GlobalVars::subtitleSize * scaleY, 0xFFFFFF);
  text->setHAlign(vesto::HAlign::Center);
  text->setVAlign(vesto::VAlign::Top);
  text->setAutoSize(vesto::AutoSize::BothDirections);
  addChild(band);
  addChild(barBackground);
  addChild(barFill);
  addChild(text);
  initReboot();
}

void LoadingComponentForSynchro::initReboot() {
  auto& layoutService = SizeUI_Vesto::getInstance();
  // Registered before the size update is requested, so that a pass it triggers already reaches
  // layout.
  layoutService.addEventListener(SizeUIBase::DONE_RESIZE, this, &LoadingComponentForSynchro::layout);
  layoutService.UpdateSize();
}

void LoadingComponentForSynchro::removeEvents() {
  SizeUI_Vesto::getInstance().removeEventListener(SizeUIBase::DONE_RESIZE, this, &LoadingComponentForSynchro::layout);
}

void LoadingComponentForSynchro::update(double ratio, double current, double total) {
  if (!visible()) setVisible(true);
  // NaN is handled apart because std::clamp would let it through; 1.2 becomes 1 and -0.5 becomes
  // 0.
  const double shown = std::isnan(ratio) ? 0.0 : std::clamp(ratio, 0.0, 1.0);
  if (barFill) barFill->setScaleX(shown);
  if (text)
    text->setText(catalogue(QStringLiteral("SYNCHRO_PROGRESS")) + " " + decimal(current) + "/" + decimal(total));
  initReboot();
}

void LoadingComponentForSynchro::layout() {
  if (!built_) return;
  auto& ui = SizeUI_Vesto::getInstance();
  const double Y = SizeUI_Vesto::StageYMax;
  for (vesto::Image* bar : {barBackground.get(), barFill.get()}) {
    bar->setPivotX(bar->texture()->width() / 2.0);
    bar->setPivotY(bar->texture()->height() / 2.0);
    ui.getPosition("Ucenter", bar, 0, 0.9 * Y);
  }
  text->setPivotX(text->boxWidth() / 2);
  text->setPivotY(text->boxHeight() / 2);
  ui.getPosition("Ucenter", text.get(), 0, 0);
  // Replaces the y set by getPosition: the text, and below also the band, sit 20 under the bar's
  // y, so the band is centred on the text.
  text->setY(barFill->y() + 20);
  // Half of the quad's unscaled 100 by 100 size, whatever width and height it is stretched to.
  band->setPivotX(50);
  band->setPivotY(50);
  band->setWidth(SizeUI_Vesto::StageXMax);
  band->setHeight(barFill->height() + text->height() + 30);
  ui.getPosition("Ucenter", band.get(), 0, 0.9 * Y);
  band->setY(barFill->y() + 20);
}
