#include "ScreenRegistry.h"
#include "components/LoadingComponent.h"
#include "disclaimer/LegalDisclaimer.h"

void registerAppScreens() {
  ScreenRegistry::add("LoadingComponent", [] { return std::make_shared<LoadingComponent>(); });
  ScreenRegistry::add("LegalDisclaimer", [] { return std::make_shared<LegalDisclaimer>(); });
}
