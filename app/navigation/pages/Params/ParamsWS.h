#pragma once

#include <memory>

#include "controls/Button.h"
#include "navigation/pages/CategoryPage.h"

// The settings page: the mascot with a tool; a tap opens the settings, its info button the imprint and privacy notices.
class ParamsWS : public CategoryPage {
 public:
  ParamsWS(const QString& title = "", const QString& subtitle = "", unsigned color = 0xFFFFFF);

 protected:
  void initSpecificElement() override;
  void addSpecificElement() override;
  void portraitHandler() override;
  void landscapeHandler() override;
  // The label keeps clear of the info button and of the mascot's visible pixels.
  std::vector<Keepout> labelKeepouts() const override { return {{pokko.get(), true}, {info.get(), false}}; }

 private:
  std::shared_ptr<vesto::Image> pokko;
  std::shared_ptr<controls::Button> info;
};
