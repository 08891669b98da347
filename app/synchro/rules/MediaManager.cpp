#include "synchro/rules/MediaManager.h"

#include "globalvars/GlobalVars.h"
#include "synchro/rules/MediaVo.h"

// A record whose names are not plain file names is never looked up: nothing the server names
// outside the private folder can be shown or played.
static const MediaVo* find(int id) {
  const auto it = GlobalVars::MEDIAS_DICT.find(id);
  if (it == GlobalVars::MEDIAS_DICT.end() || !it->second || !it->second->hasSafeNames()) return nullptr;
  return it->second.get();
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
