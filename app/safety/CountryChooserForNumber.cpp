#include "safety/CountryChooserForNumber.h"

#include <algorithm>

#include "ColorHeader.h"
#include "button/PictureButton.h"
#include "configuration/CountryChooser.h"
#include "controls/List.h"
#include "events/MoodEvents.h"
#include "events/NavEvents.h"
#include "locale/CatalogueText.h"
#include "locale/LanguageValue.h"
#include "vesto/Stage.h"

CountryChooserForNumber::CountryChooserForNumber(const QString&, const QString&, unsigned, bool needLoad)
    : BasicView(catalogueText("CONFIGURATION_TITLE"), catalogueText("WICH"), 0xFFFFFF, needLoad),
      names(GlobalVars::languageValue == LanguageValue::de ? GlobalVars::countryDe : GlobalVars::countryUs) {}

void CountryChooserForNumber::initSpecificElement() {
  list = CountryChooser::makeList(names);
  list->addEventListener(controls::ListEvent::PICK, this, "pick", [this](core::Event& e) {
    // A further pick while the screen is closing is dropped, so it cannot send a second country.
    if (closing_) return;
    vesto::Stage* st = stage();
    if (!st) return;
    MoodEvents pick(MoodEvents::MoodEvents_CLOSE);
    pick.mood = static_cast<controls::ListEvent&>(e).text;
    // The country goes out before close sends the stop event, so listeners have the choice before
    // the screen is told to end.
    st->dispatchEvent(pick);
    close();
  });
  backButton = std::make_shared<PictureButton>("back_passive", "back_active");
  backButton->onTap([this] { close(); });
}

void CountryChooserForNumber::addSpecificElement() {
  addChild(list);
  addChild(backButton);
}

void CountryChooserForNumber::close() {
  if (closing_) return;
  closing_ = true;
  backButton->stopTaps();
  if (vesto::Stage* st = stage()) {
    NavEvents stop(NavEvents::NavEvent_CHOOSE_STOP);
    st->dispatchEvent(stop);
  }
}

void CountryChooserForNumber::layout() {
  vesto::Stage* st = stage();
  if (!st) return;
  const double W = st->stageWidth(), H = st->stageHeight();
  const double bottom = H - 0.03 * H;
  // The back picture is drawn for the 640 by 1136 design: a smaller stage shrinks it with the
  // names.
  backButton->setScale(std::min({1.0, GlobalVars::layoutScaleX(), GlobalVars::layoutScaleY()}));
  backButton->setPosition(0.02 * W, bottom - backButton->height());
  const double top = header->y() + header->height() + 30;
  const double margin = 40 * GlobalVars::layoutScaleX();
  // Where the room above the back button holds fewer than three names (a low, turned stage), the
  // list runs down beside the button to the bottom margin instead.
  const double row = list->rowFormat().size * 1.25 + 30;
  if (backButton->y() - 20 - top >= 3 * row) {
    list->setPosition(margin, top);
    list->setViewSize(W - 2 * margin, backButton->y() - 20 - top);
  } else {
    const double left = std::max(margin, backButton->x() + backButton->width() + 20);
    list->setPosition(left, top);
    list->setViewSize(W - margin - left, bottom - top);
  }
}
