#pragma once

#include <memory>

#include "navigation/pages/CategoryPage.h"

// The dashboard page: the instrument drawn for the current orientation; a tap opens the dashboard.
class DriveModeInstruWS : public CategoryPage {
 public:
  DriveModeInstruWS(const QString& title = "", const QString& subtitle = "", unsigned color = 0xFFFFFF);

 protected:
  void initSpecificElement() override;
  void addSpecificElement() override;
  void portraitHandler() override;
  void landscapeHandler() override;

 private:
  // Shows pic in place of other and brings the label back on top.
  void swap(const std::shared_ptr<vesto::Image>& pic, const std::shared_ptr<vesto::Image>& other);
  std::shared_ptr<vesto::Image> dashboardPortrait;
  std::shared_ptr<vesto::Image> dashboardLandscape;
};
