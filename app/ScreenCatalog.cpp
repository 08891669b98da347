#include "ScreenRegistry.h"
#include "components/LoadingComponent.h"
#include "configuration/ConfigComponent.h"
#include "disclaimer/LegalDisclaimer.h"
#include "navigation/pages/Params/CopyrightScreen.h"

void registerAppScreens() {
  ScreenRegistry::add("LoadingComponent", [] { return std::make_shared<LoadingComponent>(); });
  ScreenRegistry::add("LegalDisclaimer", [] { return std::make_shared<LegalDisclaimer>(); });
  ScreenRegistry::add("ConfigComponent", [] { return std::make_shared<ConfigComponent>(); });
  ScreenRegistry::add("CopyrightScreen", [] { return std::make_shared<CopyrightScreen>(); });
}
