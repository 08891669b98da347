#include "configuration/ConfigComponent.h"

#include <algorithm>

#include "ColorHeader.h"
#include "button/KorvelCustomButton.h"
#include "button/PictureButton.h"
#include "configuration/ConfigHelper.h"
#include "configuration/CountryChooser.h"
#include "configuration/CountryComponent.h"
#include "configuration/WriteXmlConfig.h"
#include "controls/LayoutGroup.h"
#include "controls/ToggleGroup.h"
#include "core/Files.h"
#include "events/CommonEvents.h"
#include "events/MoodEvents.h"
#include "events/NavEvents.h"
#include "gestures/GestureEvent.h"
#include "gestures/TapGesture.h"
#include "globalvars/GlobalFcts.h"
#include "locale/CatalogueText.h"
#include "locale/LanguageValue.h"
#include "vesto/Quad.h"
#include "vesto/Stage.h"
#include "vesto/TextField.h"

namespace {

// The 10 by 10 box is a mere start, as the field sizes itself to its text. Labels made here take
// no touches.
std::shared_ptr<vesto::TextField> text(const QString& t, double size, unsigned colour) {
  auto f = std::make_shared<vesto::TextField>(10, 10, t, "korvelHd", size, colour);
  f->setAutoSize(vesto::AutoSize::BothDirections);
  f->setHAlign(vesto::HAlign::Left);
  f->setTouchable(false);
  return f;
}

// A flag: the passive picture unselected, the active one selected, the other one while pressed.
std::shared_ptr<PictureButton> flag(const QString& passive, const QString& active) {
  auto b = std::make_shared<PictureButton>(passive, active, GlobalVars::ASSETS_MANAGER_CONFIG);
  auto picture = [](const QString& name) {
    auto& a = GlobalVars::ASSETS_MANAGER_CONFIG;
    return std::make_shared<vesto::Image>(a ? a->getTexture(name) : nullptr);
  };
  // PictureButton fills just the Up and Down skins; the selected states use the same two pictures
  // the other way round.
  b->setSkin(controls::Button::State::SelectedUp, picture(active));
  b->setSkin(controls::Button::State::SelectedDown, picture(passive));
  return b;
}

}  // namespace

ConfigComponent::ConfigComponent(const QString&, const QString&, unsigned)
    : BasicView(catalogueText("CONFIGURATION_TITLE"), catalogueText("CONFIGURATION_SUBTITLE"), 0x747474, true) {}

void ConfigComponent::initSpecificElement() {
  // A working copy: tapping a flag leaves the global language alone, so going back changes
  // nothing.
  workingLanguage = GlobalVars::languageValue;
  otherText_ = catalogueText("OTHER");
  const double sy = GlobalVars::layoutScaleY();
  auto& assets = GlobalVars::ASSETS_MANAGER_CONFIG;

  pokko = std::make_shared<vesto::Image>(assets ? assets->getTexture("pokko") : nullptr);
  pokko->setTouchable(false);

  // "Other" is stored as a fixed word but shown translated. A code the table lacks gives an empty
  // box.
  const QString shown = GlobalVars::countryValue == "Other" ? otherText_
                                                            : ConfigHelper::getCountryNameFromCode(GlobalVars::countryValue);
  countryComponent = std::make_shared<CountryComponent>(shown);
  countryComponent->addEventListener(CommonEvents::CommonEvents_TAP, this, &ConfigComponent::openChooser);
  // The hint wraps at the width of the country box; the lower limit of 1 keeps the field from
  // getting a zero width.
  countryText = std::make_shared<vesto::TextField>(std::max(1.0, countryComponent->box->width()), 10,
                                                   catalogueText("CONFIGURATION_COUNTRY_TEXT"), "korvelHd",
                                                   GlobalVars::country_text * sy, 0x747474);
  countryText->setAutoSize(vesto::AutoSize::Vertical);
  countryText->setWordWrap(true);
  countryText->setHAlign(vesto::HAlign::Left);
  countryText->setTouchable(false);
  countryGroup_ = std::make_shared<controls::LayoutGroup>(controls::LayoutGroup::Direction::Vertical, 30);
  countryGroup_->addItem(text(catalogueText("CONFIGURATION_COUNTRY_TITLE"), GlobalVars::subtitleSize * sy, 0xFFFFFF));
  countryGroup_->addItem(countryComponent);
  countryGroup_->addItem(countryText);

  // English joins the group first (index 0), German second (index 1); the row shows German
  // first. The listener is there before the flags join, so the working language follows every
  // selection, the first one included.
  flagDe = flag("dePassif", "deActif");
  flagEn = flag("enPassif", "enActif");
  flags = std::make_shared<controls::ToggleGroup>();
  flags->addEventListener(controls::ToggleGroup::CHANGE, this, "language", [this](core::Event&) {
    workingLanguage = flags->selectedIndex() == 1 ? LanguageValue::de : LanguageValue::en;
  });
  // Kept apart because a flag joining the group can fire CHANGE and overwrite workingLanguage:
  // with German stored, a selection of index 0 sets English, and the stored value must still be
  // known to select index 1 below.
  const QString language = workingLanguage;
  flags->addItem(flagEn);
  flags->addItem(flagDe);
  flags->setSelectedIndex(language == LanguageValue::de ? 1 : 0);
  flagRow_ = std::make_shared<controls::LayoutGroup>(controls::LayoutGroup::Direction::Horizontal, 50);
  flagRow_->addItem(flagDe);
  flagRow_->addItem(flagEn);
  languageGroup_ = std::make_shared<controls::LayoutGroup>(controls::LayoutGroup::Direction::Vertical, 30);
  languageGroup_->addItem(text(catalogueText("CONFIGURATION_LANGUAGE_TITLE"), GlobalVars::subtitleSize * sy, 0xFFFFFF));
  languageGroup_->addItem(flagRow_);

  groups_ = std::make_shared<controls::LayoutGroup>(controls::LayoutGroup::Direction::Vertical, 30);
  groups_->addItem(countryGroup_);
  groups_->addItem(languageGroup_);

  okButton = std::make_shared<KorvelCustomButton>("OK");
  auto tap = gestures::TapGesture::create(okButton.get(), this);
  tap->addEventListener(gestures::GestureEvent::GESTURE_RECOGNIZED, this, &ConfigComponent::onOk);

  versionText = text("V " + GlobalFcts::getAppVersion(), GlobalVars::subtitleSize * sy, 0xFFFFFF);
}

void ConfigComponent::addSpecificElement() {
  addChild(pokko);
  addChild(groups_);
  addChild(okButton);
  addChild(versionText);
  // backButton stays null when a settings file exists, so layout has to test it.
  if (!core::files::exists(GlobalVars::CONFIG_FILE)) {
    backButton = std::make_shared<PictureButton>("back_passive", "back_active");
    backButton->onTap([this] { sendStop(); });
    addChild(backButton);
  }
}

void ConfigComponent::layout(bool landscape) {
  vesto::Stage* st = stage();
  if (!st) return;
  const double W = st->stageWidth(), H = st->stageHeight();
  const double headerBottom = header->y() + header->height();

  pokko->setScale(1);
  if (pokko->width() > 0) pokko->setScale(0.3 * std::min(W, H) / pokko->width());
  pokko->setPosition(W - pokko->width(), headerBottom - pokko->height() / 2);

  const double bottom = H - 0.03 * H;
  if (backButton) {
    // The back picture is drawn for the 640 by 1136 design; a smaller stage shrinks it with the
    // texts, so that it stays clear of the OK button.
    backButton->setScale(std::min({1.0, GlobalVars::layoutScaleX(), GlobalVars::layoutScaleY()}));
    backButton->setPosition(0.02 * W, bottom - backButton->height());
    okButton->setPosition((W - okButton->width()) / 2, backButton->y() + (backButton->height() - okButton->height()) / 2);
  } else {
    okButton->setPosition((W - okButton->width()) / 2, bottom - okButton->height());
  }

  groups_->setDirection(landscape ? controls::LayoutGroup::Direction::Horizontal
                                  : controls::LayoutGroup::Direction::Vertical);
  // The box, its arrow and the flags keep the size of their pictures, which fit the 640 wide
  // design. Where the groups do not fit between the side margins, below the header and above
  // the OK button, they are scaled down as one, still centred.
  const double gw = groups_->groupWidth(), gh = groups_->groupHeight();
  const double top = headerBottom + 10, last = okButton->y() - 20;
  const double margin = 40 * GlobalVars::layoutScaleX();
  double scale = 1;
  if (gw > 0) scale = std::min(scale, (W - 2 * margin) / gw);
  if (gh > 0) scale = std::min(scale, (last - top) / gh);
  scale = std::max(scale, 0.1);
  groups_->setScale(scale);
  // Below the header (and the mascot's lower half in portrait), above the OK button.
  const double free = okButton->y() - headerBottom, h = gh * scale;
  double y = headerBottom + (landscape ? (free - h) / 2 : std::max(pokko->height() / 2, (free - h) / 4));
  y = std::max(top, std::min(y, last - h));
  groups_->setPosition((W - gw * scale) / 2, y);

  // Where a short stage brings the groups up beside the mascot, the mascot shrinks so that its
  // lower half ends above them.
  double lowest = pokko->height() / 2;
  for (const auto* group : {countryGroup_.get(), languageGroup_.get(), flagRow_.get()})
    for (const auto& item : group->children()) {
      if (item.get() == flagRow_.get()) continue;
      const QRectF b = item->getBounds(this);
      if (b.right() > pokko->x() + 0.5) lowest = std::min(lowest, b.top() - headerBottom);
    }
  if (lowest < pokko->height() / 2 && pokko->height() > 0) {
    pokko->setScale(pokko->scaleX() * std::max(lowest, 1.0) / (pokko->height() / 2));
    pokko->setPosition(W - pokko->width(), headerBottom - pokko->height() / 2);
  }

  versionText->setPosition(W - versionText->width() - 0.02 * W, bottom - versionText->height());
  if (chooserLayer) {
    chooserLayer->setWidth(W);
    chooserLayer->setHeight(H);
  }
}

void ConfigComponent::openChooser() {
  vesto::Stage* st = stage();
  // A set chooser means the list is already open, so further taps on the box do nothing.
  if (!st || chooser) return;
  chooserLayer = std::make_shared<vesto::Quad>(st->stageWidth(), st->stageHeight(), 0x000000);
  // Added before the chooser so that it lies beneath the list.
  addChild(chooserLayer);
  chooser = std::make_shared<CountryChooser>();
  chooser->addEventListener(MoodEvents::MoodEvents_CLOSE, this, &ConfigComponent::onPick);
  addChild(chooser);
}

void ConfigComponent::onPick(core::Event& e) {
  auto* pick = dynamic_cast<MoodEvents*>(&e);
  if (!pick) return;
  // The pick goes on bubbling to the stage; the chooser leaves once the dispatch is over.
  if (chooser) {
    chooser->removeEventListenersOf(this);
    chooser->removeEvents();
    removeChild(chooser.get(), true);
  }
  if (chooserLayer) removeChild(chooserLayer.get(), true);
  // Clearing both pointers allows openChooser to run again and stops layout from resizing a
  // removed layer.
  chooser.reset();
  chooserLayer.reset();
  countryComponent->update(pick->mood);
}

void ConfigComponent::onOk() {
  // The flag is never reset, so a second tap on OK cannot save and close twice.
  if (closing_) return;
  closing_ = true;
  // Set before the lookup below, which works just for German and English. The lookup compares
  // names in both languages, so "Deutschland", shown on a German screen, is still found after a
  // switch to English.
  GlobalVars::languageValue = workingLanguage;
  const QString shown = countryComponent->countryText->text();
  // Compared with the text from when the screen was built, because the box still shows that
  // language even if another flag is now selected.
  if (shown == otherText_) {
    GlobalVars::countryValue = QStringLiteral("Other");
  } else {
    // A name without a record (an empty box after a stored code the table lacks) keeps the
    // stored country.
    const QString code = ConfigHelper::getcountryCodeFromName(shown);
    if (!code.isEmpty()) GlobalVars::countryValue = code;
  }
  // Sent after both globals are set, so listeners read the new language and country.
  CommonEvents update(CommonEvents::CommonEvents_UPDATE_LANG);
  dispatchEvent(update);
  WriteXmlConfig::writeXml();
  sendStop();
}

void ConfigComponent::sendStop() {
  NavEvents stop(NavEvents::NavEvent_CONFIG_STOP);
  dispatchEvent(stop);
}
