#pragma once

#include <memory>

#include "navigation/pages/CategoryPage.h"

// The stroke game page: the mascot and a stroking hand; a tap opens the game.
class FunZoneStrokePokko : public CategoryPage {
 public:
  FunZoneStrokePokko(const QString& title = "", const QString& subtitle = "", unsigned color = 0xFFFFFF);

 protected:
  void initSpecificElement() override;
  void addSpecificElement() override;
  void portraitHandler() override;
  void landscapeHandler() override;

 private:
  std::shared_ptr<vesto::Image> pokko;
  std::shared_ptr<vesto::Image> hand;
};
