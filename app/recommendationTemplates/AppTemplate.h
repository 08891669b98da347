#pragma once

#include <memory>

#include "recommendationTemplates/RecoTemplate.h"

class AppRecVo;

// The recommendation screen of an app record (GlobalVars::CURRENT_APP_VO): its icon before the
// subtitle, its picture, and a get button to the store page of the app on this phone's system.
class AppTemplate : public RecoTemplate {
 public:
  AppTemplate();
  // Opens the app's page in the store of this phone's system (Android or iOS; others nothing).
  void getHandler() override;
  // True when the record has a package for this phone's system.
  static bool showsGetButton(const AppRecVo& record);

  const std::shared_ptr<AppRecVo> record;
};
