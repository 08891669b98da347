#include "ScreenRegistry.h"
#include "components/LoadingComponent.h"

void registerAppScreens() {
  ScreenRegistry::add("LoadingComponent", [] { return std::make_shared<LoadingComponent>(); });
}
