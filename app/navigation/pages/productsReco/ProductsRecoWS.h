#pragma once

#include <memory>

#include "navigation/pages/CategoryPage.h"

// The products page: the mascot with products; a tap opens the products list.
class ProductsRecoWS : public CategoryPage {
 public:
  ProductsRecoWS(const QString& title = "", const QString& subtitle = "", unsigned color = 0xFFFFFF);

 protected:
  void initSpecificElement() override;
  void addSpecificElement() override;
  void portraitHandler() override;
  void landscapeHandler() override;

 private:
  std::shared_ptr<vesto::Image> pic;
};
