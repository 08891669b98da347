#include "ScreenRegistry.h"
#include "components/LoadingComponent.h"
#include "configuration/ConfigComponent.h"
#include "disclaimer/LegalDisclaimer.h"
#include "navigation/pages/Params/CopyrightScreen.h"
#include "safety/AboutAccident.h"
#include "safety/AboutCare.h"
#include "safety/CountryChooserForNumber.h"
#include "strokePokko/StrokePokko.h"

void registerAppScreens() {
  ScreenRegistry::add("LoadingComponent", [] { return std::make_shared<LoadingComponent>(); });
  ScreenRegistry::add("LegalDisclaimer", [] { return std::make_shared<LegalDisclaimer>(); });
  ScreenRegistry::add("ConfigComponent", [] { return std::make_shared<ConfigComponent>(); });
  ScreenRegistry::add("CopyrightScreen", [] { return std::make_shared<CopyrightScreen>(); });
  ScreenRegistry::add("CountryChooserForNumber", [] { return std::make_shared<CountryChooserForNumber>(); });
  ScreenRegistry::add("AboutCare", [] { return std::make_shared<AboutCare>(); });
  ScreenRegistry::add("AboutAccident", [] { return std::make_shared<AboutAccident>(); });
  ScreenRegistry::add("StrokePokko", [] { return std::make_shared<StrokePokko>(); });
}
