#pragma once

#include <memory>

#include "controls/Button.h"
#include "navigation/pages/CategoryPage.h"
#include "vesto/TextField.h"

// The accident hotline page: a damaged car and a helper, the hotline button and an info button.
class SafetyZoneKorvelAccident : public CategoryPage {
 public:
  SafetyZoneKorvelAccident(const QString& title = "", const QString& subtitle = "", unsigned color = 0xFFFFFF);
  // Dials the accident hotline of the home country, chosen as for the assistance.
  static void call();

  std::shared_ptr<controls::Button> info;
  std::shared_ptr<controls::Button> accident;

  // The car, behind everything else, and the helper.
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
