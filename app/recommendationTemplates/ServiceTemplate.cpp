/*
 * Feeds the current service record into the shared recommendation screen and hands its get action
 * to RecoLinks.
 */
#include "recommendationTemplates/ServiceTemplate.h"

#include "globalvars/GlobalVars.h"
#include "recommendationTemplates/RecoLinks.h"
#include "synchro/rules/ServiceRecVo.h"

namespace {

// Lets a missing record read as an empty one; being static, the empty record outlives the call
// that returns it.
const ServiceRecVo& orEmpty(const std::shared_ptr<ServiceRecVo>& r) {
  static const ServiceRecVo empty;
  return r ? *r : empty;
}

}  // namespace

// Reads the global because record is initialised after the base. The icon id is -1, and either a
// phone or a website brings up the get button.
ServiceTemplate::ServiceTemplate()
    : RecoTemplate({orEmpty(GlobalVars::CURRENT_SERVICE_VO).title, orEmpty(GlobalVars::CURRENT_SERVICE_VO).subtitle,
                    orEmpty(GlobalVars::CURRENT_SERVICE_VO).description, -1,
                    orEmpty(GlobalVars::CURRENT_SERVICE_VO).headerFile, orEmpty(GlobalVars::CURRENT_SERVICE_VO).media},
                   !orEmpty(GlobalVars::CURRENT_SERVICE_VO).phone.isEmpty() ||
                       !orEmpty(GlobalVars::CURRENT_SERVICE_VO).website.isEmpty(),
                   true),
      record(GlobalVars::CURRENT_SERVICE_VO) {}

// Works on the record kept at creation, whatever the global holds by the time of the tap.
void ServiceTemplate::getHandler() {
  const ServiceRecVo& r = orEmpty(record);
  RecoLinks::openProductOrService(r.website, r.phone);
}
