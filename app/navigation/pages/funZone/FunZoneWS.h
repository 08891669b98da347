#pragma once

#include <memory>

#include "navigation/pages/CategoryPage.h"

// The fun zone's welcome page: the mascot in sunglasses invites a swipe down.
class FunZoneWS : public CategoryPage {
 public:
  FunZoneWS(const QString& title = "", const QString& subtitle = "", unsigned color = 0xFFFFFF);

 protected:
  void initSpecificElement() override;
  void addSpecificElement() override;
  void portraitHandler() override;
  void landscapeHandler() override;

 private:
  std::shared_ptr<vesto::Image> pic;
};
