// What a start reads from the data folder to complete an interrupted finish: the pending-deletions
// file, the staged lists, the stored lists and whatever files lie beside them, then a start
// without network. The input is sections separated by a line "--8<--": the pending-deletions
// file, the staged media list, the staged rules list, the stored media list, the stored rules
// list, and the names of files to lay in the folder (one a line; a name ending in ".download"
// gets bytes of its own). A missing section, or one that reads "absent", is a missing file. Whatever the input, the run
// delivers once; nothing outside the folder and none of the app's own files change; a file that
// the delivered media list lists is never deleted, and holds its committed download when the
// pending file moves one to it; no pending file, staged list or temporary file is left; every
// file the pending file does not name is left as it was (a temporary file of an atomic write is
// swept).
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <map>

#include "FuzzSupport.h"
#include "InterfaceManager.h"
#include "core/Files.h"
#include "core/Loop.h"
#include "core/XmlTree.h"
#include "device/DataStorage.h"
#include "device/Fakes.h"
#include "device/HttpFake.h"
#include "device/Services.h"
#include "events/SynchroEvents.h"
#include "globalvars/GlobalVars.h"
#include "synchro/MediaDownloadOperation.h"
#include "synchro/PendingFinish.h"
#include "synchro/SynchroManager.h"
#include "synchro/rules/MediaVo.h"
#include "synchro/rules/XmlFields.h"

namespace {

const QByteArray kSeparator = QByteArrayLiteral("\n--8<--\n");
const QString kDownload = MediaDownloadOperation::DONWLOAD_EXTENSION;

QString root;     // the data root
QString folder;   // the private data folder
QString outside;  // the folder that holds it, with files that a "../" would reach

QString priv(const QString& name) { return QDir(folder).filePath(name); }

QByteArray read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file in dir with its bytes.
std::map<QString, QByteArray> filesIn(const QString& dir) {
  std::map<QString, QByteArray> out;
  for (const QString& name : QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System))
    out[name] = read(QDir(dir).filePath(name));
  return out;
}

// A name the target may lay in the folder: one plain file name that the file system takes (its
// UTF-8 form well under the 255-byte limit of a name), none of the target's own. A leading ':'
// would make Qt read the path as one of its resources.
bool mayLay(const QString& name) {
  return !name.isEmpty() && name.toUtf8().size() <= 200 && !name.startsWith(QLatin1Char(':')) &&
         QFileInfo(name).fileName() == name && name != u"." && name != u".." && !name.contains(QLatin1Char('/')) &&
         !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0)) && !MediaVo::isReservedFileName(name) &&
         name != SynchroManager::PENDING_DELETIONS && !name.endsWith(SynchroManager::STAGED_SUFFIX);
}

// The stored file names the list names.
QSet<QString> listed(const core::xml::Tree* doc) {
  QSet<QString> out;
  if (!doc) return out;
  for (core::xml::Node e = doc->root().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
    const MediaVo m(rulesxml::text(e, "extension"), rulesxml::text(e, "fileID"));
    if (m.hasSafeNames()) out.insert(m.storedFileName());
  }
  return out;
}

void write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate), path);
  FUZZ_CHECK(f.write(bytes) == bytes.size(), path);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::init(argc, argv);
  root = fuzz::tempDir() + QStringLiteral("/data");
  device::Services::install<device::Folders>(std::make_shared<device::fake::FakeFolders>(root));
  device::Services::install<device::Extensions>(std::make_shared<device::fake::FakeExtensions>());
  GlobalVars::reset();
  GlobalVars::OS = QStringLiteral("ANDROID");
  DataStorage::init();
  folder = DataStorage::filePrivate();
  outside = QFileInfo(folder).absolutePath();
  if (!QDir().mkpath(folder) || !QDir().mkpath(outside)) fuzz::fail(__FILE__, __LINE__, "the data folders");
  write(QDir(outside).filePath(QStringLiteral("victim.txt")), "outside");
  write(QDir(outside).filePath(QStringLiteral("victim.txt") + kDownload), "outside download");
  GlobalVars::RULES_XML = priv(QStringLiteral("rules.xml"));
  GlobalVars::MEDIAS_XML = priv(QStringLiteral("medias.xml"));
  GlobalVars::CONFIG_FILE = priv(QStringLiteral("config.xml"));
  GlobalVars::SHARE_FILE = priv(QStringLiteral("share.jpg"));
  GlobalVars::SERVER_URL = QStringLiteral("https://content.invalid/wendrix/rest/");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QList<QByteArray> parts;
  {
    const QByteArray in = fuzz::bytes(data, size);
    qsizetype from = 0;
    while (parts.size() < 5) {
      const qsizetype at = in.indexOf(kSeparator, from);
      if (at < 0) break;
      parts << in.mid(from, at - from);
      from = at + kSeparator.size();
    }
    parts << in.mid(from);
  }

  // The folder as a kill and a hostile neighbour may leave it. The files outside were laid once
  // and must never change.
  for (const auto& [name, bytes] : filesIn(folder)) FUZZ_CHECK(QFile::remove(priv(name)), name);
  write(GlobalVars::CONFIG_FILE, "<data/>");
  write(GlobalVars::SHARE_FILE, "share");
  write(GlobalVars::CONFIG_FILE + kDownload, "not a media");
  const QStringList sectionFiles{
      priv(SynchroManager::PENDING_DELETIONS), GlobalVars::MEDIAS_XML + SynchroManager::STAGED_SUFFIX,
      GlobalVars::RULES_XML + SynchroManager::STAGED_SUFFIX, GlobalVars::MEDIAS_XML, GlobalVars::RULES_XML};
  const int sectionCount = static_cast<int>(parts.size());
  bool there[5] = {};
  for (int i = 0; i < 5 && i < sectionCount; ++i) {
    there[i] = parts[i] != "absent";
    if (there[i]) write(sectionFiles[i], parts[i]);
  }
  if (sectionCount > 5)
    for (const QByteArray& line : parts[5].split('\n')) {
      const QString name = QString::fromUtf8(line);
      if (!mayLay(name)) continue;
      write(priv(name), (name.endsWith(kDownload) ? "downloaded " : "stored ") + line);
    }
  const bool pendingThere = there[0], stagedMedias = there[1], mediasThere = there[3];
  const QByteArray mediasBefore = read(GlobalVars::MEDIAS_XML);
  const std::map<QString, QByteArray> before = filesIn(folder);

  // A start without network: every request fails.
  auto http = std::make_shared<device::fake::FakeHttp>();
  device::Services::install<device::Http>(http);
  SynchroManager::resetInstance();
  InterfaceManager::resetInstance();
  int completes = 0;
  std::shared_ptr<const core::xml::Tree> delivered;
  SynchroManager& manager = SynchroManager::instance();
  manager.addEventListener(SynchroEvents::SynchroEvents_COMPLETE, nullptr, "done", [&](core::Event& e) {
    ++completes;
    delivered = static_cast<SynchroEvents&>(e).medias;
  });
  manager.init();
  for (int turn = 0; turn < 100000 && !manager.finished(); ++turn) {
    QCoreApplication::processEvents();
    core::Loop::runPending();
    for (const auto& x : http->exchanges)
      if (x->live()) x->fail(device::HttpError::Connection, QStringLiteral("offline"));
    // Parses and the roll-forward run on the pool and hand their results to the loop as events:
    // wait for the next one rather than spin (a run that hangs is a libFuzzer timeout).
    if (!manager.finished() && !core::Loop::hasPending())
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  FUZZ_CHECK(manager.finished(), QStringLiteral("the run did not end"));
  // The sweep of temporary files runs on a later turn.
  core::Loop::runPending();
  FUZZ_CHECK(completes == 1, QString::number(completes));
  FUZZ_CHECK(http->exchanges.size() == 1, QString::number(http->exchanges.size()));

  const std::map<QString, QByteArray> after = filesIn(folder);
  FUZZ_CHECK(filesIn(outside) ==
             (std::map<QString, QByteArray>{{QStringLiteral("victim.txt"), "outside"},
                                            {QStringLiteral("victim.txt") + kDownload, "outside download"}}));
  FUZZ_CHECK(read(GlobalVars::CONFIG_FILE) == "<data/>");
  FUZZ_CHECK(read(GlobalVars::SHARE_FILE) == "share");

  // Committed lists went into place, uncommitted ones were dropped.
  FUZZ_CHECK(!after.count(SynchroManager::PENDING_DELETIONS));
  for (const QString& list : {QStringLiteral("medias.xml"), QStringLiteral("rules.xml")})
    FUZZ_CHECK(!after.count(list + SynchroManager::STAGED_SUFFIX), list);
  const QByteArray mediasAfter = read(GlobalVars::MEDIAS_XML);
  if (pendingThere && stagedMedias)
    FUZZ_CHECK(mediasAfter == parts[1]);
  else
    FUZZ_CHECK(mediasAfter == mediasBefore && QFileInfo::exists(GlobalVars::MEDIAS_XML) == mediasThere);

  const PendingFinish work = PendingFinish::parse(pendingThere ? parts[0] : QByteArray());
  const QSet<QString> inList = listed(delivered.get());
  const QSet<QString> moves(work.moves.begin(), work.moves.end());
  const QSet<QString> deletions(work.deletions.begin(), work.deletions.end());
  for (const auto& [name, bytes] : after)
    FUZZ_CHECK(!name.endsWith(kDownload) && !core::files::isWriteTemporary(name), name + QStringLiteral(" was left"));
  for (const auto& [name, bytes] : before) {
    if (name.endsWith(kDownload) || core::files::isWriteTemporary(name) || name == SynchroManager::PENDING_DELETIONS ||
        name.endsWith(SynchroManager::STAGED_SUFFIX) || name == u"medias.xml" || name == u"rules.xml")
      continue;
    const bool movedTo = delivered && moves.contains(name) && inList.contains(name) && before.count(name + kDownload);
    const bool mayGo = delivered && deletions.contains(name) && !inList.contains(name);
    if (movedTo)
      FUZZ_CHECK(after.count(name) && after.at(name) == before.at(name + kDownload), name);
    else if (!mayGo)
      FUZZ_CHECK(after.count(name) && after.at(name) == bytes, name + QStringLiteral(" changed"));
  }
  // A committed download of a listed media stands under its final name.
  for (const QString& name : moves)
    if (delivered && inList.contains(name) && before.count(name + kDownload))
      FUZZ_CHECK(after.count(name) && after.at(name) == before.at(name + kDownload), name);
  // Nothing appeared that was not moved there.
  for (const auto& [name, bytes] : after)
    FUZZ_CHECK(before.count(name) || name == u"medias.xml" || name == u"rules.xml" ||
                   (moves.contains(name) && inList.contains(name) && before.count(name + kDownload)),
               name + QStringLiteral(" appeared"));

  SynchroManager::resetInstance();
  InterfaceManager::resetInstance();
  return 0;
}
