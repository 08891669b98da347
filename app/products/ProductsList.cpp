/*
 * Turns the synchronised rules into three lists of tappable rows and shows one list at a time.
 * initSpecificElement() creates the views and has fill() make the rows from entriesOf(); both
 * orientation handlers end in layout(). Tab pictures, tabs, lists, rows and rule types are
 * parallel arrays indexed by the Tab value, so their order must stay the same everywhere.
 */
#include "products/ProductsList.h"

#include <algorithm>

#include "ColorHeader.h"
#include "button/KorvelCustomButton2.h"
#include "button/PictureButton.h"
#include "controls/LayoutGroup.h"
#include "controls/ScrollContainer.h"
#include "events/NavEvents.h"
#include "gestures/GestureEvent.h"
#include "gestures/TapGesture.h"
#include "globalvars/GlobalVars.h"
#include "locale/CatalogueText.h"
#include "recommendationTemplates/RecoLaunchTypeEnum.h"
#include "recommendationTemplates/RecoTypeEnum.h"
#include "recommendationTemplates/TemplateGenerator.h"
#include "synchro/rules/SME_Helper.h"
#include "ui/vesto_ui/SizeUI_Vesto.h"
#include "vesto/Image.h"
#include "vesto/Stage.h"
#include "vesto/Texture.h"

namespace {

// Stems of the picture names, in Tab order; "_passive" or "_active" is appended to each.
const char* const kTabPictures[3] = {"product", "app", "service"};

// The rule's own payload supplies only the id; the record itself comes from the dictionary. A
// missing payload, an unknown id and a null dictionary entry all give nullptr, and the caller then
// skips the rule. The dictionary keeps ownership of the result.
template <class Record>
const Record* lookUp(const std::map<int, std::shared_ptr<Record>>& dict, const std::shared_ptr<Record>& payload) {
  if (!payload) return nullptr;
  const auto it = dict.find(payload->id);
  return it == dict.end() || !it->second ? nullptr : it->second.get();
}

}  // namespace

ProductsList::ProductsList()
    : BasicView(catalogueText("PRODUCTS_RECO_WS_TITLE"), catalogueText("PRODUCTS_RECO_WS_SUBTITLE"), 0xFFFFFF, false),
      types_{RecoTypeEnum::PRODUCT_REC, RecoTypeEnum::APP_REC, RecoTypeEnum::SERVICE_REC} {}

ProductsList::~ProductsList() = default;

std::array<std::vector<ProductsList::Entry>, 3> ProductsList::entriesOf(const std::shared_ptr<RuleList>& rules) {
  RuleList kept = SME_Helper::basicFilter(rules);
  // The raw rule pointers stay valid because kept holds the rules until the function returns. Each
  // label is lower-cased once here instead of at every comparison.
  std::vector<std::pair<QString, const RuleVo*>> sorted;
  sorted.reserve(kept.size());
  for (const auto& r : kept) sorted.emplace_back(r->label.toLower(), r.get());
  // The stable sort leaves rules with equal labels in the order the filter gave them.
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::array<std::vector<Entry>, 3> out;
  // One pass over the sorted rules keeps each list sorted as well. The order follows the rule's
  // label while the text shown is the record's title, so the visible titles need not be
  // alphabetical. Rules of other types are left out.
  for (const auto& [key, rule] : sorted) {
    if (rule->type == RecoTypeEnum::PRODUCT_REC) {
      if (const auto* r = lookUp(GlobalVars::PRODUCT_VO_DICT, rule->productRec))
        out[Products].push_back({rule->type, r->id, "> " + r->title});
    } else if (rule->type == RecoTypeEnum::APP_REC) {
      if (const auto* r = lookUp(GlobalVars::APP_VO_DICT, rule->appRec))
        out[Apps].push_back({rule->type, r->id, "> " + r->title});
    } else if (rule->type == RecoTypeEnum::SERVICE_REC) {
      if (const auto* r = lookUp(GlobalVars::SERVICE_VO_DICT, rule->serviceRec))
        out[Services].push_back({rule->type, r->id, "> " + r->title});
    }
  }
  return out;
}

void ProductsList::initSpecificElement() {
  const auto& nav = GlobalVars::ASSETS_MANAGER_NAVIGATION;
  // Without the navigation assets the picture has no texture, a case layout() checks for.
  mascot = std::make_shared<vesto::Image>(nav ? nav->getTexture("pokkoProducts") : nullptr);
  mascot->setSmoothing(true);
  backButton = std::make_shared<PictureButton>("back_passive", "back_active");
  backButton->onTap([this] {
    // Taps end with the first one, so the stop event is not sent again while the screen is
    // closing.
    backButton->stopTaps();
    if (vesto::Stage* st = stage()) {
      NavEvents stop(NavEvents::NavEvent_PRODUCTLIST_STOP);
      st->dispatchEvent(stop);
    }
  });
  tabRow = std::make_shared<controls::LayoutGroup>(controls::LayoutGroup::Direction::Horizontal);
  for (int i = 0; i < 3; ++i) {
    tabs[i] =
        std::make_shared<PictureButton>(QString(kTabPictures[i]) + "_passive", QString(kTabPictures[i]) + "_active");
    tabs[i]->onTap([this, i] { selectTab(static_cast<Tab>(i)); });
    tabRow->addItem(tabs[i]);
    lists[i] = std::make_shared<controls::ScrollContainer>();
    lists[i]->setLayout(controls::ScrollContainer::Layout::Vertical, 0, vesto::HAlign::Left);
    lists[i]->setThumb(std::make_shared<vesto::Image>(nav ? nav->getTexture("cursore") : nullptr));
  }
  fill();
  selectTab(Products);
}

void ProductsList::fill() {
  const auto entries = entriesOf(GlobalVars::RULES);
  for (int i = 0; i < 3; ++i) {
    rows[i].reserve(entries[i].size());
    std::vector<vesto::DisplayObjectPtr> items;
    items.reserve(entries[i].size());
    for (const Entry& e : entries[i]) {
      auto row = std::make_shared<KorvelCustomButton2>(e.label, e.id);
      items.push_back(row);
      // rows keeps the same order as the items of the list; the tap handler below depends on it.
      rows[i].push_back(std::move(row));
    }
    lists[i]->addItems(items);
    // One tap gesture for the whole list, told which entry it landed on: a list of thousands
    // of entries then costs the gesture package one gesture, not thousands. A drag of the list
    // fails it, as it would fail a gesture on an entry.
    auto tap = gestures::TapGesture::create(lists[i].get(), this);
    tap->addEventListener(gestures::GestureEvent::GESTURE_RECOGNIZED, this, {}, [this, i](core::Event& ev) {
      // The rows' bounds are read at the time of the tap, so they reflect how far the list has
      // been scrolled.
      const QPointF at = static_cast<gestures::GestureEvent&>(ev).location;
      const auto& list = rows[i];
      // The entries are stacked top to bottom: the first whose bottom lies below the point.
      const auto it = std::partition_point(
          list.begin(), list.end(), [&at](const auto& row) { return row->getBounds(nullptr).bottom() <= at.y(); });
      // A tap below the last row gives end(), and one beside a row or in a gap fails the bounds
      // test; neither opens anything.
      if (it == list.end() || !(*it)->getBounds(nullptr).contains(at)) return;
      TemplateGenerator::launchTemplate(RecoLaunchTypeEnum::productFamily, types_[i], (*it)->_id);
    });
  }
}

// The selected tab has its two pictures exchanged, so it rests on the active one. All three tabs
// are set each time, which also resets the one selected before.
void ProductsList::selectTab(Tab tab) {
  selected_ = tab;
  for (int i = 0; i < 3; ++i) {
    const QString passive = QString(kTabPictures[i]) + "_passive", active = QString(kTabPictures[i]) + "_active";
    if (i == tab)
      tabs[i]->setPictures(active, passive);
    else
      tabs[i]->setPictures(passive, active);
    lists[i]->setVisible(i == tab);
  }
}

// The mascot goes in first so that the lists lie over it, and the tab row last.
void ProductsList::addSpecificElement() {
  addChild(mascot);
  addChild(backButton);
  for (const auto& list : lists) addChild(list);
  addChild(tabRow);
}

void ProductsList::portraitHandler() { layout(false); }
void ProductsList::landscapeHandler() { layout(true); }

// The back button has to be sized and placed first: its height limits the lists, and the tab row
// takes both its height and its position from it.
void ProductsList::layout(bool landscape) {
  auto& sizer = SizeUI_Vesto::getInstance();
  const double W = SizeUI_Vesto::StageXMax, H = SizeUI_Vesto::StageYMax;
  const double sx = GlobalVars::layoutScaleX();

  if (mascot->texture()) {
    mascot->setPivotX(mascot->texture()->width());
    mascot->setPivotY(0);
  }
  sizer.getSizeAbs(mascot.get(), 0.75, 0.75, "keepRatio");
  sizer.getPosition("UR", mascot.get(), (landscape ? 0.2 : 0.25) * mascot->width(), 0.4 * mascot->height());

  auto sizeButton = [&](PictureButton& b) { sizer.getSizeAbs(&b, 0.94 * W, 0.94 * H, "specialRatio"); };
  sizeButton(*backButton);
  // Pivots are in unscaled units, so the scale is divided out: a width of 120 at scale 2 gives a
  // pivot of 30. A scale of 0 would mean dividing by zero and gives 0 instead.
  backButton->setPivotX(backButton->scaleX() != 0 ? backButton->width() / backButton->scaleX() / 2 : 0);
  backButton->setPivotY(backButton->scaleY() != 0 ? backButton->height() / backButton->scaleY() / 2 : 0);
  sizer.getPosition("DL", backButton.get(), 0.75 * backButton->width(), -0.75 * backButton->height());
  for (const auto& t : tabs) sizeButton(*t);

  const double listX = 40 * sx;
  const double top = header->y() + header->height() + 35;
  // The 70 is the 35 above the list and another 35 below it. With H 1000, a header from 0 to 150
  // and a button 80 high, the list starts at 185, is 700 high and ends at 885. On a very low stage
  // the height stops at 0.
  const double height = std::max(0.0, H - header->y() - header->height() - backButton->height() - 70);
  for (const auto& list : lists) {
    list->setPosition(listX, top);
    list->setViewSize(std::max(0.0, W - 2 * listX), height);
    list->updateLayout();
  }

  tabRow->setGap(0.05 * W);
  tabRow->setGroupSize(-1, backButton->height());
  tabRow->updateLayout();
  // groupWidth() is read only after updateLayout() has arranged the tabs. The button's pivot is at
  // its middle, so subtracting half its height gives its top edge, with which the row lines up.
  tabRow->setPosition((W - tabRow->groupWidth()) / 2, backButton->y() - backButton->height() / 2);
}
