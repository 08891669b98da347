#pragma once

#include <memory>

#include "navigation/pages/CategoryPage.h"

// The start page: the mascot welcomes the user and invites a swipe.
class SwipeScreen : public CategoryPage {
 public:
  SwipeScreen(const QString& title = "", const QString& subtitle = "", unsigned color = 0xFFFFFF);

 protected:
  void initSpecificElement() override;
  void addSpecificElement() override;
  void portraitHandler() override;
  void landscapeHandler() override;

 private:
  std::shared_ptr<vesto::Image> pic;
};
