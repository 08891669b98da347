#pragma once

#include <QString>
#include <array>
#include <memory>
#include <vector>

#include "BasicView.h"
#include "synchro/rules/RulesXmlHelper.h"

class KorvelCustomButton2;
class PictureButton;
namespace controls {
class LayoutGroup;
class ScrollContainer;
}  // namespace controls

// The products screen: three tabs list the products, apps and services that the synchronised
// rules recommend for the user's language, phone system and country, sorted by label. A tap on
// an entry opens its recommendation in the list layout over this screen.
class ProductsList : public BasicView {
 public:
  enum Tab { Products = 0, Apps = 1, Services = 2 };

  ProductsList();
  ~ProductsList() override;

  // Selects a tab: its picture turns active and only its list shows.
  void selectTab(Tab tab);
  Tab selectedTab() const { return selected_; }

  // One entry of a list: the rule type it opens and the record id.
  struct Entry {
    QString type;
    int id;
    QString label;
  };
  // The three lists' entries from a rules vector: filtered by language, store and country,
  // sorted by lower-cased label (code unit by code unit), one entry per rule whose record exists.
  static std::array<std::vector<Entry>, 3> entriesOf(const std::shared_ptr<RuleList>& rules);

  std::shared_ptr<vesto::Image> mascot;
  std::shared_ptr<PictureButton> backButton;
  std::array<std::shared_ptr<PictureButton>, 3> tabs;
  std::shared_ptr<controls::LayoutGroup> tabRow;
  std::array<std::shared_ptr<controls::ScrollContainer>, 3> lists;
  std::array<std::vector<std::shared_ptr<KorvelCustomButton2>>, 3> rows;

 protected:
  void initSpecificElement() override;
  void addSpecificElement() override;
  void portraitHandler() override;
  void landscapeHandler() override;

 private:
  void layout(bool landscape);
  void fill();
  Tab selected_ = Products;
  std::array<QString, 3> types_;
};
