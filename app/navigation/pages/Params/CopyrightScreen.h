#pragma once

#include <QString>
#include <memory>

#include "BasicView.h"

namespace controls {
class ScrollText;
}
class KorvelCustomButton;
class PictureButton;

// The imprint and the privacy notice, one at a time in one scrolling text; two buttons switch
// between them (the one shown is marked down), the back button closes the screen.
class CopyrightScreen : public BasicView {
 public:
  CopyrightScreen(const QString& title = "", const QString& subtitle = "", unsigned color = 0xFFFFFF,
                  bool needLoad = false);

  // Shows text from its top and marks the button of the text shown.
  void showText(const QString& text);

  QString imprintText;
  QString privacyText;
  std::shared_ptr<controls::ScrollText> scroll;
  std::shared_ptr<KorvelCustomButton> imprintButton;
  std::shared_ptr<KorvelCustomButton> privacyButton;
  std::shared_ptr<PictureButton> backButton;

 protected:
  void initSpecificElement() override;
  void addSpecificElement() override;
  void portraitHandler() override { layout(false); }
  void landscapeHandler() override { layout(true); }

 private:
  void layout(bool landscape);
};
