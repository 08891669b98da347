#pragma once

#include <memory>

#include "controls/Button.h"
#include "navigation/pages/CategoryPage.h"
#include "safety/CareButton.h"

// The breakdown assistance page: a car and a mechanic, the call button with the assistance's name and an info button.
class SafetyZoneKorvelCare : public CategoryPage {
 public:
  SafetyZoneKorvelCare(const QString& title = "", const QString& subtitle = "", unsigned color = 0xFFFFFF);
  // The call button's text: "CALL " and the assistance's name for the home country.
  QString callText() const;
  // Dials the assistance of the home country: the local number inside it, the international one
  // elsewhere or while the position is unknown.
  static void call();

  std::shared_ptr<controls::Button> info;
  std::shared_ptr<CareButton> careButton;

  // The car, behind everything else, and the mechanic.
  std::shared_ptr<vesto::Image> car;
  std::shared_ptr<vesto::Image> man;

 protected:
  void initSpecificElement() override;
  void addSpecificElement() override;
  void portraitHandler() override;
  void landscapeHandler() override;

 private:
  void layout(bool landscape);
};
