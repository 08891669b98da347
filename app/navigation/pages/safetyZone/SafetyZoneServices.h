#pragma once

#include <memory>
#include <vector>

#include "navigation/pages/CategoryPage.h"

namespace controls {
class Button;
}
class KorvelCustomLabel;

// The emergency services page: police, fire brigade and ambulance buttons, each with its label,
// in a column in portrait and a row in landscape, and the mascot looking up at them. A button
// dials the service of the position's country; while that country gives no number (unknown
// position, no record, no number for the service) it opens the country chooser and waits for
// its pick: one pending call at most, ended by the pick or the chooser's close.
class SafetyZoneServices : public CategoryPage {
 public:
  SafetyZoneServices(const QString& title = "", const QString& subtitle = "", unsigned color = 0xFFFFFF);

  // The three service buttons: police, fire brigade, ambulance.
  std::vector<std::shared_ptr<controls::Button>> buttons;
  std::vector<std::shared_ptr<KorvelCustomLabel>> labels;
  // The mascot in the bottom-right corner.
  std::shared_ptr<vesto::Image> pokko;

  enum class Service { None, Police, FireBrigade, Ambulance };
  // Dials service for the position's country, or asks for a country.
  void call(Service service);
  // The service waiting for the chooser's pick, or None.
  Service pendingCall() const { return pending_; }

 protected:
  void initSpecificElement() override;
  void addSpecificElement() override;
  void portraitHandler() override;
  void landscapeHandler() override;

 private:
  void layoutButtons(bool landscape);
  void layoutMascot(bool landscape);
  static QString numberOf(Service service, const QString& code);
  void onPick(core::Event& e);
  void endPending();

  Service pending_ = Service::None;
  std::weak_ptr<vesto::DisplayObject> pendingStage_;
};
