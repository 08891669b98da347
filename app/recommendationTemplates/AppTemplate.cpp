/*
 * Fills the recommendation template from the app record that is current at construction, and keeps
 * that record so the get button opens the app shown, whatever CURRENT_APP_VO holds by then.
 */
#include "recommendationTemplates/AppTemplate.h"

#include "globalvars/GlobalVars.h"
#include "recommendationTemplates/RecoLinks.h"
#include "synchro/rules/AppRecVo.h"

namespace {

const AppRecVo& orEmpty(const std::shared_ptr<AppRecVo>& r) {
  // Static, because the returned reference must outlive the call; a null record thus gives empty
  // fields.
  static const AppRecVo empty;
  return r ? *r : empty;
}

}  // namespace

// Only the running system's package counts: on Android, a record with just an applePackage shows
// no button.
bool AppTemplate::showsGetButton(const AppRecVo& r) {
  return (GlobalVars::OS == QLatin1String("ANDROID") && !r.androidPackage.isEmpty()) ||
         (GlobalVars::OS == QLatin1String("IOS") && !r.applePackage.isEmpty());
}

AppTemplate::AppTemplate()
    : RecoTemplate({orEmpty(GlobalVars::CURRENT_APP_VO).title, orEmpty(GlobalVars::CURRENT_APP_VO).subtitle,
                    orEmpty(GlobalVars::CURRENT_APP_VO).description, orEmpty(GlobalVars::CURRENT_APP_VO).iconFile, -1,
                    orEmpty(GlobalVars::CURRENT_APP_VO).media},
                   showsGetButton(orEmpty(GlobalVars::CURRENT_APP_VO)), false),
      record(GlobalVars::CURRENT_APP_VO) {}

void AppTemplate::getHandler() {
  const AppRecVo& r = orEmpty(record);
  RecoLinks::openApp(GlobalVars::OS, r.androidPackage, r.applePackage);
}
