#pragma once

#include <memory>

#include "BasicView.h"

namespace controls {
class CheckBox;
class ScrollText;
}  // namespace controls
namespace vesto {
class TextField;
}
class KorvelCustomButton;

// The legal disclaimer: the warning not to use the app while driving and the privacy notice in
// one scrolling text, the don't-show-again box and the accept button, the only way out.
// Accepting writes the settings file and sends NavEvent_DISCLAIMER_STOP on the stage.
class LegalDisclaimer : public BasicView {
 public:
  LegalDisclaimer(const QString& title = "", const QString& subtitle = "", unsigned color = 0xFFFFFF,
                  bool needLoad = false);

  std::shared_ptr<controls::ScrollText> scroll;
  std::shared_ptr<KorvelCustomButton> acceptButton;
  std::shared_ptr<controls::CheckBox> checkBox;
  std::shared_ptr<vesto::TextField> checkLabel;
  std::shared_ptr<vesto::Image> pokkoPortrait;
  std::shared_ptr<vesto::Image> pokkoLandscape;

 protected:
  void initSpecificElement() override;
  void addSpecificElement() override;
  void portraitHandler() override;
  void landscapeHandler() override;

 private:
  void layout(bool landscape);
  void onAccept();
  void onBoxChange();

  bool accepted_ = false;
};
