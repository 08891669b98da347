#pragma once

#include <memory>

#include "navigation/pages/CategoryPage.h"

// The photo booth page: a camera lens; a tap opens the photo booth.
class FunZonePhotoBooth : public CategoryPage {
 public:
  FunZonePhotoBooth(const QString& title = "", const QString& subtitle = "", unsigned color = 0xFFFFFF);

 protected:
  void initSpecificElement() override;
  void addSpecificElement() override;
  void portraitHandler() override;
  void landscapeHandler() override;

 private:
  std::shared_ptr<vesto::Image> pic;
};
