#pragma once

#include <QString>
#include <memory>
#include <string>

#include "BasicView.h"

namespace controls {
class ScrollText;
}
class PictureButton;

// What the two assistance info screens share: the safety header, one scrolling text in a column
// right of the back button, and the back button, whose first tap sends the screen's STOP event
// on the stage. The text is taken from the catalogue when the screen is created.
class AboutScreen : public BasicView {
 public:
  AboutScreen(const QString& subtitleKey, const QString& bodyKey, std::string stopEvent, bool needLoad);

  QString bodyText;
  std::shared_ptr<controls::ScrollText> scroll;
  std::shared_ptr<PictureButton> backButton;

 protected:
  void initSpecificElement() override;
  void addSpecificElement() override;
  void portraitHandler() override { layout(); }
  void landscapeHandler() override { layout(); }

 private:
  void layout();
  std::string stopEvent_;
};
