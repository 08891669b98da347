// The media list as the app takes a reply: parsed into the compact tree with the lists' bounds, records with unsafe names
// left out, compared with a fixed stored list, and the lookups the pages make by media id.
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include "FuzzSupport.h"
#include "core/XmlTree.h"
#include "globalvars/GlobalVars.h"
#include "synchro/SynchroManager.h"
#include "synchro/rules/MediaManager.h"
#include "synchro/rules/MediaXmlHelper.h"

namespace {

const char kStored[] =
    "<medias>"
    "<media><extension>png</extension><fileID>app_icon</fileID><fileName>a.png</fileName><version>1</version>"
    "<id>1</id><type>Picture</type></media>"
    "<media><extension>mp4</extension><fileID>clip</fileID><fileName>c.mp4</fileName><version>1</version>"
    "<id>7</id><type>Video</type></media>"
    "<media><extension>jpg</extension><fileID>header-2</fileID><fileName>h.jpg</fileName><version>3</version>"
    "<id>4</id><type>Picture</type></media>"
    "</medias>";

MediaList stored;

MediaList safeOnly(const MediaList& list) {
  MediaList out;
  for (const auto& m : list)
    if (m && m->hasSafeNames()) out.push_back(m);
  return out;
}

QSet<QString> idsOf(const MediaList& list) {
  QSet<QString> ids;
  for (const auto& m : list) ids.insert(m->fileId);
  return ids;
}

// A name that passed the checks names a file directly inside the private folder, and only that.
void checkStaysInside(const MediaVo& m) {
  const QString name = m.storedFileName();
  FUZZ_CHECK(!name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0)), name);
  FUZZ_CHECK(!name.startsWith(QLatin1Char('.')) && name.size() <= 129, name);
  const QString path = QDir(fuzz::tempDir()).filePath(name);
  FUZZ_CHECK(QFileInfo(path).absolutePath() == fuzz::tempDir(), name);
  FUZZ_CHECK(QDir::cleanPath(path) == path, name);
  FUZZ_CHECK(!MediaVo::isReservedFileName(name), name);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::init(argc, argv);
  GlobalVars::RULES_XML = fuzz::tempDir() + QStringLiteral("/rules.xml");
  GlobalVars::MEDIAS_XML = fuzz::tempDir() + QStringLiteral("/medias.xml");
  GlobalVars::CONFIG_FILE = fuzz::tempDir() + QStringLiteral("/config.xml");
  GlobalVars::SHARE_FILE = fuzz::tempDir() + QStringLiteral("/share.jpg");
  const core::xml::TreeParsed doc = core::xml::parseTree(QByteArray(kStored), SynchroManager::listLimits());
  if (!doc.ok()) fuzz::fail(__FILE__, __LINE__, "the stored list parses");
  stored = safeOnly(MediaXmlHelper::parse(*doc.tree));
  GlobalVars::MEDIAS_DICT.clear();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const core::xml::TreeParsed doc = core::xml::parseTree(fuzz::bytes(data, size), SynchroManager::listLimits());
  if (!doc.ok()) return 0;
  const MediaList all = MediaXmlHelper::parse(*doc.tree);
  const MediaList received = safeOnly(all);
  for (const auto& m : received) checkStaysInside(*m);

  // The comparison: new records are those whose fileId the stored list lacks, in list order,
  // and the records to delete are the stored ones the new list lacks.
  const QSet<QString> storedIds = idsOf(stored), receivedIds = idsOf(received);
  const MediaList toDownload = MediaXmlHelper::mediaToDownload(stored, received);
  const MediaList toDelete = MediaXmlHelper::mediaToDelete(stored, received);
  MediaList expectDownload, expectDelete;
  for (const auto& m : received)
    if (!storedIds.contains(m->fileId)) expectDownload.push_back(m);
  for (const auto& m : stored)
    if (!receivedIds.contains(m->fileId)) expectDelete.push_back(m);
  FUZZ_CHECK(toDownload == expectDownload);
  FUZZ_CHECK(toDelete == expectDelete);

  // Lookups by id answer only for records with safe names, with the last record of that id.
  for (const auto& m : all) {
    const auto it = GlobalVars::MEDIAS_DICT.find(m->id);
    FUZZ_CHECK(it != GlobalVars::MEDIAS_DICT.end());
    const MediaVo& last = *it->second;
    const QString url = MediaManager::getMediaUrl(m->id);
    const QString name = MediaManager::getMediaName(m->id);
    if (last.hasSafeNames()) {
      FUZZ_CHECK(url == last.storedFileName() && name == last.fileId);
      checkStaysInside(last);
    } else {
      FUZZ_CHECK(url.isNull() && name.isNull(), url);
      FUZZ_CHECK(!MediaManager::isVideo(m->id));
    }
  }
  GlobalVars::MEDIAS_DICT.clear();
  return 0;
}
