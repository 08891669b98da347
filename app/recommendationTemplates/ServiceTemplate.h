#pragma once

#include <memory>

#include "recommendationTemplates/RecoTemplate.h"

class ServiceRecVo;

// The recommendation screen of a service record (GlobalVars::CURRENT_SERVICE_VO): its header picture and
// picture, and a get button to its website or, without one, a call to its number.
class ServiceTemplate : public RecoTemplate {
 public:
  ServiceTemplate();
  // Opens the website, or calls the number.
  void getHandler() override;

  const std::shared_ptr<ServiceRecVo> record;
};
