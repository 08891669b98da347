/*
 * Feeds the current product record into the shared recommendation screen and hands its get action
 * to RecoLinks.
 */
#include "recommendationTemplates/ProductTemplate.h"

#include "globalvars/GlobalVars.h"
#include "recommendationTemplates/RecoLinks.h"
#include "synchro/rules/ProductRecVo.h"

namespace {

// Lets a missing record read as an empty one. The static object keeps the returned reference valid
// after the call.
const ProductRecVo& orEmpty(const std::shared_ptr<ProductRecVo>& r) {
  static const ProductRecVo empty;
  return r ? *r : empty;
}

}  // namespace

// Reads the global because the base is initialised before record. The icon id is -1, and a phone
// or a website is enough for a get button.
ProductTemplate::ProductTemplate()
    : RecoTemplate({orEmpty(GlobalVars::CURRENT_PRODUCT_VO).title, orEmpty(GlobalVars::CURRENT_PRODUCT_VO).subtitle,
                    orEmpty(GlobalVars::CURRENT_PRODUCT_VO).description, -1,
                    orEmpty(GlobalVars::CURRENT_PRODUCT_VO).headerFile, orEmpty(GlobalVars::CURRENT_PRODUCT_VO).media},
                   !orEmpty(GlobalVars::CURRENT_PRODUCT_VO).phone.isEmpty() ||
                       !orEmpty(GlobalVars::CURRENT_PRODUCT_VO).website.isEmpty(),
                   true),
      record(GlobalVars::CURRENT_PRODUCT_VO) {}

// Uses the record kept at creation, so a later change of the global does not affect the tap.
void ProductTemplate::getHandler() {
  const ProductRecVo& r = orEmpty(record);
  RecoLinks::openProductOrService(r.website, r.phone);
}
