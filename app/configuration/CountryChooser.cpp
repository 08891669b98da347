/*
 * Lets the user pick one country name from a list and reports the pick as a close event. The
 * constructor settles which names are shown, the init step builds the list around them, and the
 * add step puts it on display. layout() then fits it under the header, and both orientation
 * handlers share it.
 */
#include "configuration/CountryChooser.h"

#include "ColorHeader.h"
#include "controls/List.h"
#include "events/MoodEvents.h"
#include "locale/CatalogueText.h"
#include "locale/LanguageValue.h"
#include "vesto/Stage.h"

// The title, subtitle and colour arguments are ignored in favour of catalogue texts and a fixed
// grey. A language other than de gets the US names.
CountryChooser::CountryChooser(const QString&, const QString&, unsigned, bool needLoad)
    : BasicView(catalogueText("CONFIGURATION_TITLE"), catalogueText("CONFIGURATION_SUBTITLE"), 0x747474, needLoad),
      names(GlobalVars::languageValue == LanguageValue::de ? GlobalVars::countryDe : GlobalVars::countryUs) {
  // Without a table there would be no way out of the list: "Other" lets the user leave.
  if (names.isEmpty()) names << catalogueText("OTHER");
}

std::shared_ptr<controls::List> CountryChooser::makeList(const QStringList& names) {
  auto list = std::make_shared<controls::List>();
  controls::TextFormat f;
  f.font = "korvelHd";
  f.size = 42 * GlobalVars::layoutScaleX();
  f.color = 0xFFFFFF;
  f.align = vesto::HAlign::Left;
  list->setRowFormat(f);
  list->setRowGap(30);
  list->setThumb(std::make_shared<vesto::Image>(
      GlobalVars::ASSETS_MANAGER_NAVIGATION ? GlobalVars::ASSETS_MANAGER_NAVIGATION->getTexture("cursore") : nullptr));
  list->setRows(names);
  return list;
}

void CountryChooser::initSpecificElement() {
  list = makeList(names);
  list->addEventListener(controls::ListEvent::PICK, this, "pick", [this](core::Event& e) {
    auto& pick = static_cast<controls::ListEvent&>(e);
    MoodEvents close(MoodEvents::MoodEvents_CLOSE);
    close.mood = pick.text;
    dispatchEvent(close);
  });
}

void CountryChooser::addSpecificElement() { addChild(list); }

void CountryChooser::layout() {
  vesto::Stage* st = stage();
  if (!st) return;
  const double W = st->stageWidth(), H = st->stageHeight();
  const double top = header->y() + header->height() + 30;
  const double margin = 40 * GlobalVars::layoutScaleX();
  list->setPosition(margin, top);
  // With H 1000 and top 200 the list is 770 high, which leaves 3% of the stage free at the bottom.
  list->setViewSize(W - 2 * margin, H - top - 0.03 * H);
}
