#pragma once

#include <memory>

#include "navigation/pages/CategoryPage.h"

// The product video page: a tap plays the product video full screen.
class ProductsVideoWS : public CategoryPage {
 public:
  ProductsVideoWS(const QString& title = "", const QString& subtitle = "", unsigned color = 0xFFFFFF);

 protected:
  void initSpecificElement() override;
  void addSpecificElement() override;
  void portraitHandler() override;
  void landscapeHandler() override;

 private:
  std::shared_ptr<vesto::Image> pic;
};
