#pragma once

#include <memory>

#include "navigation/pages/CategoryPage.h"

// The safety zone's welcome page: a warning lamp on a red ground, drawn per orientation; it invites a swipe down.
class SafetyZoneWS : public CategoryPage {
 public:
  SafetyZoneWS(const QString& title = "", const QString& subtitle = "", unsigned color = 0xFFFFFF);

 protected:
  void initSpecificElement() override;
  void addSpecificElement() override;
  void portraitHandler() override;
  void landscapeHandler() override;

 private:
  void swap(bool landscape);
  std::shared_ptr<vesto::Image> backgroundPortrait, backgroundLandscape;
  std::shared_ptr<vesto::Image> lampPortrait, lampLandscape;
};
