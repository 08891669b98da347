/*
 * Turns a recommendation type and a record id into a screen launch, and undoes it again. Launching
 * by rule reduces the rule to that pair and ends in launchTemplate, which finds the record in the
 * type's table, makes it the current one and then calls the screen manager with the screen class
 * and pictures. The result is kept in GlobalVars, so closeTemplate takes no argument: it reads
 * back the type and launch type stored by the last launch. A new type needs a branch in the class
 * mapping, the rule dispatch, the picture list and the launch.
 */
#include "recommendationTemplates/TemplateGenerator.h"

#include "BasicView.h"
#include "InterfaceManager.h"
#include "device/DataStorage.h"
#include "globalvars/GlobalVars.h"
#include "recommendationTemplates/RecoLaunchTypeEnum.h"
#include "recommendationTemplates/RecoTypeEnum.h"
#include "synchro/rules/MediaManager.h"
#include "synchro/rules/RuleVo.h"

namespace {

template <class Record>
std::shared_ptr<Record> lookUp(const std::map<int, std::shared_ptr<Record>>& dict, int id) {
  // An id without an entry and an entry holding null both come back as null, so callers need to
  // test just the pointer.
  const auto it = dict.find(id);
  return it == dict.end() ? nullptr : it->second;
}

void addPicture(QStringList& files, int mediaId) {
  const QString url = MediaManager::getMediaUrl(mediaId);
  // A null name is skipped, so the list may be shorter than two and a position does not tell which
  // picture it holds.
  if (!url.isNull()) files << url;
}

}  // namespace

QString TemplateGenerator::screenClassOf(const QString& recoType) {
  if (recoType == RecoTypeEnum::APP_REC) return QStringLiteral("AppTemplate");
  if (recoType == RecoTypeEnum::PRODUCT_REC) return QStringLiteral("ProductTemplate");
  if (recoType == RecoTypeEnum::SERVICE_REC) return QStringLiteral("ServiceTemplate");
  return {};
}

bool TemplateGenerator::launchTemplateByRule(const QString& launchType, const std::shared_ptr<RuleVo>& rule) {
  return rule && launchTemplateByRule(launchType, *rule);
}

bool TemplateGenerator::launchTemplateByRule(const QString& launchType, const RuleVo& rule) {
  // Type and payload must agree: an APP_REC rule that carries just a productRec falls through to
  // false.
  if (rule.type == RecoTypeEnum::APP_REC && rule.appRec) return launchTemplate(launchType, rule.type, rule.appRec->id);
  if (rule.type == RecoTypeEnum::PRODUCT_REC && rule.productRec)
    return launchTemplate(launchType, rule.type, rule.productRec->id);
  if (rule.type == RecoTypeEnum::SERVICE_REC && rule.serviceRec)
    return launchTemplate(launchType, rule.type, rule.serviceRec->id);
  return false;
}

QStringList TemplateGenerator::pictureFiles(const QString& recoType, int id) {
  QStringList files;
  if (recoType == RecoTypeEnum::APP_REC) {
    if (auto r = lookUp(GlobalVars::APP_VO_DICT, id)) {
      addPicture(files, r->iconFile);
      addPicture(files, r->media);
    }
  } else if (recoType == RecoTypeEnum::PRODUCT_REC) {
    if (auto r = lookUp(GlobalVars::PRODUCT_VO_DICT, id)) {
      addPicture(files, r->headerFile);
      addPicture(files, r->media);
    }
  } else if (recoType == RecoTypeEnum::SERVICE_REC) {
    if (auto r = lookUp(GlobalVars::SERVICE_VO_DICT, id)) {
      addPicture(files, r->headerFile);
      addPicture(files, r->media);
    }
  }
  return files;
}

bool TemplateGenerator::launchTemplate(const QString& launchType, const QString& recoType, int id) {
  if (recoType == RecoTypeEnum::APP_REC) {
    auto r = lookUp(GlobalVars::APP_VO_DICT, id);
    if (!r) return false;
    GlobalVars::CURRENT_APP_VO = r;
  } else if (recoType == RecoTypeEnum::PRODUCT_REC) {
    auto r = lookUp(GlobalVars::PRODUCT_VO_DICT, id);
    if (!r) return false;
    GlobalVars::CURRENT_PRODUCT_VO = r;
  } else if (recoType == RecoTypeEnum::SERVICE_REC) {
    auto r = lookUp(GlobalVars::SERVICE_VO_DICT, id);
    if (!r) return false;
    GlobalVars::CURRENT_SERVICE_VO = r;
  } else {
    return false;
  }
  // Reached once the record is found and stored. The state is complete before the manager is
  // called, so code running inside launchReco already sees this recommendation.
  GlobalVars::RECO_DISPLAYED = true;
  GlobalVars::RECO_LAUNCH_TYPE = launchType;
  GlobalVars::CURRENT_RECO_TYPE = recoType;
  InterfaceManager::getInstance().launchReco(screenClassOf(recoType), pictureFiles(recoType, id),
                                             GlobalVars::ASSETS_MANAGER_MEDIAS_SYNC, DataStorage::filePrivate());
  return true;
}

void TemplateGenerator::closeTemplate() {
  const QString screenClass = screenClassOf(GlobalVars::CURRENT_RECO_TYPE);
  auto& manager = InterfaceManager::getInstance();
  // A null class means the stored type is none of the three; the flag and the manager are then
  // left alone.
  if (!screenClass.isNull()) {
    GlobalVars::RECO_DISPLAYED = false;
    manager.closeApp(screenClass, GlobalVars::ASSETS_MANAGER_MEDIAS_SYNC, false);
  }
  if (GlobalVars::RECO_LAUNCH_TYPE == RecoLaunchTypeEnum::productFamily) {
    const vesto::DisplayObjectPtr list = manager.getObjClass(QStringLiteral("ProductsList"));
    // The cast of a null pointer gives null, so a products list that is not there is skipped as
    // well.
    if (auto* view = dynamic_cast<BasicView*>(list.get())) view->onResize();
  }
}
