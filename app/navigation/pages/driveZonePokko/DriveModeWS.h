#pragma once

#include <memory>

#include "navigation/pages/CategoryPage.h"

// The drive zone page: the mascot riding in front of buildings; a tap opens drive mode.
class DriveModeWS : public CategoryPage {
 public:
  DriveModeWS(const QString& title = "", const QString& subtitle = "", unsigned color = 0xFFFFFF);

 protected:
  void initSpecificElement() override;
  void addSpecificElement() override;
  void portraitHandler() override;
  void landscapeHandler() override;

 private:
  std::shared_ptr<vesto::Image> buildings;
  std::shared_ptr<vesto::Image> pokko;
};
