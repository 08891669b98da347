/*
 * Picks the picture name from GlobalVars; sizes must match exactly and in this order, so 480 by
 * 320 gets the last name.
 */
#include "ui/LaunchPicture.h"

#include "globalvars/GlobalVars.h"

QString launchPictureName() {
  if (GlobalVars::OS == "IOS") {
    if (GlobalVars::DEVICE_RESOLUTION_X == 320 && GlobalVars::DEVICE_RESOLUTION_Y == 480)
      return "welcomeScreenCls_Default";
    if (GlobalVars::DEVICE_RESOLUTION_X == 640 && GlobalVars::DEVICE_RESOLUTION_Y == 960)
      return "welcomeScreenCls_Default_2x";
  }
  return "welcomeScreenCls_Default_568h_2x";
}
