#pragma once

#include <memory>
#include <vector>

#include "navigation/pages/CategoryPage.h"

namespace controls {
class Button;
}
class KorvelCustomLabel;

// The emergency services page: police, fire brigade and ambulance buttons, each with its label,
// in a column in portrait and a row in landscape, and the mascot looking up at them.
class SafetyZoneServices : public CategoryPage {
 public:
  SafetyZoneServices(const QString& title = "", const QString& subtitle = "", unsigned color = 0xFFFFFF);

  // The three service buttons: police, fire brigade, ambulance.
  std::vector<std::shared_ptr<controls::Button>> buttons;
  std::vector<std::shared_ptr<KorvelCustomLabel>> labels;

 protected:
  void initSpecificElement() override;
  void addSpecificElement() override;
  void portraitHandler() override;
  void landscapeHandler() override;

 private:
  void layoutButtons(bool landscape);
  std::shared_ptr<vesto::Image> pokko;
};
