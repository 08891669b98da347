#pragma once

#include <QString>
#include <memory>

#include "BasicView.h"

namespace controls {
class LayoutGroup;
class ToggleGroup;
}  // namespace controls
namespace vesto {
class Quad;
class TextField;
}  // namespace vesto
class CountryComponent;
class CountryChooser;
class KorvelCustomButton;
class PictureButton;

// The settings screen: home country (box and full-screen chooser) and language (two flags), the
// installed version, and OK, which stores both in GlobalVars and the settings file and closes
// the screen. The back button, present only before any settings file exists, stores nothing.
class ConfigComponent : public BasicView {
 public:
  ConfigComponent(const QString& title = "", const QString& subtitle = "", unsigned color = 0);

  // The language the flags show (copied from GlobalVars when the elements are built).
  QString workingLanguage;

  std::shared_ptr<vesto::Image> pokko;
  std::shared_ptr<CountryComponent> countryComponent;
  // The hint under the country box.
  std::shared_ptr<vesto::TextField> countryText;
  std::shared_ptr<PictureButton> flagDe;
  std::shared_ptr<PictureButton> flagEn;
  std::shared_ptr<controls::ToggleGroup> flags;
  std::shared_ptr<KorvelCustomButton> okButton;
  std::shared_ptr<PictureButton> backButton;
  std::shared_ptr<vesto::TextField> versionText;
  // While the country list is open: the black layer and the list over it.
  std::shared_ptr<vesto::Quad> chooserLayer;
  std::shared_ptr<CountryChooser> chooser;

 protected:
  void initSpecificElement() override;
  void addSpecificElement() override;
  void portraitHandler() override { layout(false); }
  void landscapeHandler() override { layout(true); }

 private:
  void layout(bool landscape);
  void openChooser();
  void onPick(core::Event& e);
  void onOk();
  void sendStop();

  // The text of OTHER in the language the screen was built in.
  QString otherText_;
  std::shared_ptr<controls::LayoutGroup> countryGroup_;
  std::shared_ptr<controls::LayoutGroup> languageGroup_;
  std::shared_ptr<controls::LayoutGroup> flagRow_;
  std::shared_ptr<controls::LayoutGroup> groups_;
  bool closing_ = false;
};
