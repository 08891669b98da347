/*
 * Fills the screen registry with one factory for each screen class, under the name that is later
 * passed to ScreenRegistry::create(). Nothing is built at registration: a factory makes a new
 * object at each call, so two requests for a name give two separate screens. It has to run before
 * the first of these screens is asked for, because create() returns null for an unknown name.
 * Running it again merely replaces the entries.
 */
#include "ScreenRegistry.h"
#include "components/LoadingComponent.h"
#include "configuration/ConfigComponent.h"
#include "dashBoard/DashBoard.h"
#include "disclaimer/LegalDisclaimer.h"
#include "drivemode/DriveMode.h"
#include "navigation/pages/Params/CopyrightScreen.h"
#include "photobooth/PhotoBooth.h"
#include "products/ProductsList.h"
#include "recommendationTemplates/AppTemplate.h"
#include "recommendationTemplates/ProductTemplate.h"
#include "recommendationTemplates/ServiceTemplate.h"
#include "safety/AboutAccident.h"
#include "safety/AboutCare.h"
#include "safety/CountryChooserForNumber.h"
#include "strokePokko/StrokePokko.h"

void registerAppScreens() {
  // The text must equal the requested name exactly, including case. A misspelling still compiles
  // and shows up as a null screen at run time.
  ScreenRegistry::add("LoadingComponent", [] { return std::make_shared<LoadingComponent>(); });
  ScreenRegistry::add("LegalDisclaimer", [] { return std::make_shared<LegalDisclaimer>(); });
  ScreenRegistry::add("ConfigComponent", [] { return std::make_shared<ConfigComponent>(); });
  ScreenRegistry::add("CopyrightScreen", [] { return std::make_shared<CopyrightScreen>(); });
  ScreenRegistry::add("CountryChooserForNumber", [] { return std::make_shared<CountryChooserForNumber>(); });
  ScreenRegistry::add("AboutCare", [] { return std::make_shared<AboutCare>(); });
  ScreenRegistry::add("AboutAccident", [] { return std::make_shared<AboutAccident>(); });
  ScreenRegistry::add("PhotoBooth", [] { return std::make_shared<PhotoBooth>(); });
  ScreenRegistry::add("DashBoard", [] { return std::make_shared<DashBoard>(); });
  ScreenRegistry::add("DriveMode", [] { return std::make_shared<DriveMode>(); });
  ScreenRegistry::add("ProductsList", [] { return std::make_shared<ProductsList>(); });
  ScreenRegistry::add("AppTemplate", [] { return std::make_shared<AppTemplate>(); });
  ScreenRegistry::add("ProductTemplate", [] { return std::make_shared<ProductTemplate>(); });
  ScreenRegistry::add("ServiceTemplate", [] { return std::make_shared<ServiceTemplate>(); });
  ScreenRegistry::add("StrokePokko", [] { return std::make_shared<StrokePokko>(); });
}
