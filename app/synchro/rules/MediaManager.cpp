#include "synchro/rules/MediaManager.h"

#include "globalvars/GlobalVars.h"
#include "synchro/rules/MediaVo.h"

static const MediaVo* find(int id) {
  const auto it = GlobalVars::MEDIAS_DICT.find(id);
  return it == GlobalVars::MEDIAS_DICT.end() ? nullptr : it->second.get();
}

QString MediaManager::getMediaUrl(int id) {
  const MediaVo* m = find(id);
  return m ? m->storedFileName() : QString();
}

QString MediaManager::getMediaName(int id) {
  const MediaVo* m = find(id);
  return m ? m->fileId : QString();
}

bool MediaManager::isVideo(int id) {
  const MediaVo* m = find(id);
  return m && m->type == QLatin1String("Video");
}
