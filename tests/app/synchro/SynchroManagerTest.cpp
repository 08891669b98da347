#include <QFileInfo>
#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

#include "SynchroFixture.h"
#include "WarningLog.h"
#include "core/Files.h"
#include "core/Xml.h"
#include "core/XmlTree.h"
#include "nativeExtensions/MyQuabrioANE.h"
#include "synchro/MediaDownloadOperation.h"
#include "synchro/rules/ClauseVo.h"
#include "synchro/rules/RuleVo.h"
#include "synchro/rules/RulesXmlHelper.h"
#include "synchro/rules/SensorVo.h"

namespace {

using Failure = ContentStandin::Failure;
using Route = ContentStandin::Route;

// Child elements of the root; -1 for an absent list.
int children(const std::shared_ptr<const core::xml::Tree>& doc) {
  // Only the root's direct children count, so a list of three media gives 3 however many fields
  // each media has. The -1 keeps an absent list apart from an empty one, which gives 0.
  return doc ? static_cast<int>(doc->root().children().size()) : -1;
}

// Folders and hidden files are left out. The names come back sorted, so an expected list must be
// sorted as well before it is compared.
QStringList filesIn(const QString& dir) { return QDir(dir).entryList(QDir::Files, QDir::Name); }

// Builds a chain of count-many elements with one text at the bottom: nested(2) gives
// <e><e>x</e></e>. The levels add to those of the elements around it, so inside medias and media,
// nested(63) reaches a depth of 2 + 63 = 65.
QByteArray nested(int levels) {
  QByteArray out;
  for (int i = 0; i < levels; ++i) out += "<e>";
  out += "x";
  for (int i = 0; i < levels; ++i) out += "</e>";
  return out;
}

// Puts count copies of child under one root: repeated("rules", "<r/>", 2) gives
// <rules><r/><r/></rules>.
QByteArray repeated(const QByteArray& root, const QByteArray& child, int count) {
  QByteArray out = "<" + root + ">";
  for (int i = 0; i < count; ++i) out += child;
  return out + "</" + root + ">";
}

// The instance is dropped first, so the test does not depend on one made earlier. instance() must
// then return the same object twice, and a direct construction beside it must throw.
TEST(SynchroManagerSingletonTest, ASecondConstructionRaisesSingletonError) {
  SynchroManager::resetInstance();
  SynchroManager& first = SynchroManager::instance();
  EXPECT_EQ(&first, &SynchroManager::instance());
  try {
    SynchroManager second;
    // FAIL() returns from the test at once, so the reset at the end is reached only when the
    // constructor has thrown.
    FAIL() << "constructed a second synchroniser";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Singleton error");
  }
  SynchroManager::resetInstance();
}

TEST_F(SynchroTest, FirstStartDownloadsEveryMediaAfterTheWifiMessageAndStoresBothLists) {
  // The three sizes differ, down to a file of a single byte, so a mix-up of contents or a lost
  // short file shows in the comparisons below.
  server.setMedia({media(1, "a1"), media(2, "b2", "mp4", 70000), media(3, "c3", "jpg", 1)});
  RunResult r = run();

  EXPECT_EQ(popups, std::vector<QString>{wifi()});
  ASSERT_FALSE(r.progress.empty());
  // A progress pair holds the number of the current file and the number of files to load, so three
  // new media go from (1, 3) to (3, 3).
  EXPECT_EQ(r.progress.front(), std::make_pair(1.0, 3.0));
  EXPECT_EQ(r.progress.back(), std::make_pair(3.0, 3.0));
  // The first and last reports alone would not show that the second file was reported too.
  EXPECT_TRUE(std::any_of(r.progress.begin(), r.progress.end(), [](auto p) { return p.first == 2; }));
  EXPECT_EQ(r.ratios.back(), 1.0);
  EXPECT_EQ(read(priv("a1.png")), contentOf(1, 30000));
  EXPECT_EQ(read(priv("b2.mp4")), contentOf(2, 70000));
  EXPECT_EQ(read(priv("c3.jpg")), contentOf(3, 1));
  // The comparison is exact, so it also proves that no .download file, staged list or
  // pending-deletions file is left behind by a good run.
  EXPECT_EQ(filesIn(DataStorage::filePrivate()),
            (QStringList{"a1.png", "b2.mp4", "c3.jpg", "medias.xml", "rules.xml"}));

  // Stored as the received documents: the root element alone, UTF-8 without a byte-order mark.
  for (const QString& name : {QString("medias.xml"), QString("rules.xml")}) {
    const QByteArray stored = read(priv(name));
    EXPECT_TRUE(stored.startsWith('<') && !stored.startsWith("<?xml")) << name.toStdString();
  }
  const core::xml::TreeParsed storedMedias = core::xml::parseTree(read(priv("medias.xml")));
  ASSERT_TRUE(storedMedias.ok());
  EXPECT_EQ(children(storedMedias.tree), 3);
  EXPECT_EQ(read(priv("rules.xml")), kRules);

  ASSERT_TRUE(r.completed);
  EXPECT_EQ(children(r.medias), 3);
  EXPECT_EQ(children(r.rules), 1);
  // The run also fills the global dictionary, whose keys are the media ids.
  EXPECT_EQ(GlobalVars::MEDIAS_DICT.count(2), 1u);
}

TEST_F(SynchroTest, RunsOnceAndNothingIsDownloadedBeforeThePopupCloses) {
  server.setMedia({media(1, "a1")});
  // The popup now stays open until the test dispatches the closing itself, which holds the run at
  // the point between the lists and the downloads.
  autoClose = false;
  RunResult r;
  start(r);
  ASSERT_TRUE(spinUntil([&] { return !popups.empty(); }));
  SynchroManager::instance().init();  // a second call starts nothing
  // Some turns of the event loop give a download started too early the chance to reach the server.
  // Without them the count of 0 would prove little.
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(dataRequests(), 0);
  // One rules request for two init() calls shows that the second call did not begin another run.
  EXPECT_EQ(server.count("secured/rules"), 1);
  InterfaceManager::getInstance().dispatchKorvelPopupClosed();
  ASSERT_TRUE(spinUntil([&] { return r.completed; }));
  EXPECT_EQ(dataRequests(), 1);
}

// A second start against a changed server: what is fetched, deleted and shown.
struct ChangeCase {
  const char* name;
  std::vector<ContentStandin::Media> next;
  // When empty, the second start must send no data request at all.
  std::vector<int> fetchedIds;
  // The media files expected afterwards. The two list files are added by the test, as they are
  // there in each case, even with an emptied list.
  QStringList files;
  // Whether the second start shows a popup. A removal alone shows none, since there is nothing to
  // download.
  bool message;
};

// Each case begins with a full run on a1 and b2 in an emptied folder, then serves the list of the
// case and runs again. The differences between the two runs are what is checked.
TEST_F(SynchroTest, ASecondStartFetchesOnlyWhatIsNewAndDeletesWhatIsGone) {
  const std::vector<ChangeCase> cases = {
      {"nothing new", {media(1, "a1"), media(2, "b2")}, {}, {"a1.png", "b2.png"}, false},
      {"one added", {media(1, "a1"), media(2, "b2"), media(3, "c3")}, {3}, {"a1.png", "b2.png", "c3.png"}, true},
      {"one removed", {media(1, "a1")}, {}, {"a1.png"}, false},
      // Compared by fileId alone: a new version or id under the same fileId fetches nothing.
      {"version and id changed", {media(1, "a1", "png", 30000, 9), media(7, "b2")}, {}, {"a1.png", "b2.png"}, false},
      {"emptied", {}, {}, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Leaves nothing of the previous case, so that the next run is again a first start and really
    // fetches a1 and b2.
    for (const QString& f : filesIn(DataStorage::filePrivate())) QFile::remove(priv(f));
    server.setMedia({media(1, "a1"), media(2, "b2")});
    ASSERT_TRUE(run().completed);
    // Taken after the first run, so its two downloads are not counted as those of the second
    // start.
    const int before = dataRequests();

    server.setMedia(c.next);
    const std::vector<ContentStandin::Media> served = c.next;
    RunResult r = run();
    ASSERT_TRUE(r.completed);
    EXPECT_EQ(dataRequests() - before, static_cast<int>(c.fetchedIds.size()));
    for (int id : c.fetchedIds) EXPECT_GE(server.count("secured/medias/data/" + QString::number(id)), 1);
    // popups holds the messages of the latest run only, so the wifi message of the first run does
    // not count here.
    EXPECT_EQ(popups.empty(), !c.message);
    QStringList expected = c.files;
    expected << "medias.xml"
             << "rules.xml";
    expected.sort();
    EXPECT_EQ(filesIn(DataStorage::filePrivate()), expected);
    EXPECT_EQ(children(r.medias), static_cast<int>(served.size()));
    const core::xml::TreeParsed stored = core::xml::parseTree(read(priv("medias.xml")));
    ASSERT_TRUE(stored.ok());
    EXPECT_EQ(children(stored.tree), static_cast<int>(served.size()));
  }
}

// A list request that fails: the stored lists are delivered and nothing on disk changes.
struct ListFailure {
  const char* name;
  // Says which request goes wrong. Any goes with the refused connection, which hits both lists.
  Route route;
  std::optional<Failure> failure;  // none: the connection is refused, unless a body is served
  double stallMs = 0;              // test time to let pass while the request hangs
  QByteArray body = {};            // served as the route's list instead
};

// One good run stores a1 and b2, then each case breaks one list request in its own way. The server
// offers c3 meanwhile, so a run that took a bad reply for a list would show by a data request, a
// changed file or a missing one.
TEST_F(SynchroTest, AFailedListRequestDeliversTheStoredListsAndChangesNothing) {
  // The depth cases rest on a limit of 64 levels: medias, media and 63 nested elements make 65 and
  // are refused, while a later test stores rules, rule, label and 61 nested elements, which make
  // 64. The 8 MiB case puts MAX_LIST_BYTES letters inside the tags, so the tags alone take it over
  // the bound.
  const std::vector<ListFailure> cases = {
      {"rules 401", Route::Rules, Failure::Unauthorized},
      {"rules 500", Route::Rules, Failure::ServerError},
      {"rules not XML", Route::Rules, Failure::NotXml},
      {"medias 401", Route::Medias, Failure::Unauthorized},
      {"medias 500", Route::Medias, Failure::ServerError},
      {"medias not XML", Route::Medias, Failure::NotXml},
      {"medias short body", Route::Medias, Failure::ShortBody},
      {"medias cut chunks", Route::Medias, Failure::ChunkedCut},
      {"medias stall", Route::Medias, Failure::Stall, SynchroManager::LIST_TIMEOUT_MS},
      {"rules stall", Route::Rules, Failure::Stall, SynchroManager::LIST_TIMEOUT_MS},
      {"refused", Route::Any, std::nullopt},
      // Well-formed replies that are not lists: taken as lists they would wipe what is stored.
      {"rules HTML page", Route::Rules, Failure::HtmlPage},
      {"medias HTML page", Route::Medias, Failure::HtmlPage},
      {"rules HTML root typed as XML", Route::Rules, Failure::HtmlAsXml},
      {"medias HTML root typed as XML", Route::Medias, Failure::HtmlAsXml},
      {"medias of another vocabulary", Route::Medias, Failure::ForeignXml},
      {"medias without a file id", Route::Medias, std::nullopt, 0,
       "<medias><media><id>3</id><extension>png</extension></media><media><id>4</id></media></medias>"},
      // Beyond the bounds of a list.
      {"rules nested 4,500 deep in a field", Route::Rules, std::nullopt, 0,
       "<rules><rule><label>" + nested(4500) + "</label></rule></rules>"},
      {"medias nested 65 deep", Route::Medias, std::nullopt, 0,
       "<medias><media><fileID>c3</fileID><extension>png</extension><id>3</id>" + nested(63) + "</media></medias>"},
      {"rules of 100,001 children", Route::Rules, std::nullopt, 0, repeated("rules", "<r/>", 100001)},
      {"rules over 8 MiB", Route::Rules, std::nullopt, 0,
       "<rules><rule><label>" + QByteArray(SynchroManager::MAX_LIST_BYTES, 'x') + "</label></rule></rules>"},
  };
  server.setMedia({media(1, "a1"), media(2, "b2")});
  ASSERT_TRUE(run().completed);
  const QByteArray storedMedias = read(priv("medias.xml"));
  const QByteArray storedRules = read(priv("rules.xml"));
  server.setMedia({media(3, "c3")});  // what a good run would fetch and delete

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Scripts and replaced bodies of the previous case are undone first. Otherwise a case could
    // fail for the reason of the one before it and still pass.
    server.clearScripts();
    server.setRules(kRules);
    server.setMedia({media(3, "c3")});
    // The order of the branches gives the table its meaning: a scripted failure comes first, then
    // a body served as the list of the route. The row with neither falls through to the refused
    // connection.
    if (c.failure)
      server.script(c.route, *c.failure);
    else if (c.route == Route::Rules && !c.body.isEmpty())
      server.setRules(c.body);
    else if (c.route == Route::Medias && !c.body.isEmpty())
      server.setMediasBody(c.body);
    else
      server.setRefusing(true);
    const int before = dataRequests();
    RunResult r;
    start(r);
    if (c.stallMs > 0) {
      // The stalled request has to be seen at the server before time is moved, so that the time
      // passed counts for that request.
      const QString path = c.route == Route::Rules ? "secured/rules" : "secured/medias";
      const int asked = server.count(path);
      ASSERT_TRUE(spinUntil([&] { return server.count(path) > asked; }));
      for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
      // Without time passing, the hanging request must not end the run, which shows that the
      // timeout is what ends it.
      EXPECT_FALSE(r.completed);
      clock->advance(c.stallMs);
    }
    ASSERT_TRUE(spinUntil([&] { return r.completed; }));
    // Undone for the next case, whose own failure must come from a server that answers.
    server.setRefusing(false);
    // Only the network message appears. The wifi message belongs to a run that has both lists and
    // something to download.
    EXPECT_EQ(popups, std::vector<QString>{noNetwork()});
    EXPECT_EQ(dataRequests(), before);
    EXPECT_EQ(children(r.medias), 2);
    EXPECT_EQ(children(r.rules), 1);
    // Compared byte for byte, so even a rewrite of the same list in another form would be noticed.
    EXPECT_EQ(read(priv("medias.xml")), storedMedias);
    EXPECT_EQ(read(priv("rules.xml")), storedRules);
    EXPECT_EQ(filesIn(DataStorage::filePrivate()), (QStringList{"a1.png", "b2.png", "medias.xml", "rules.xml"}));
  }
}

// With nothing stored there is nothing to fall back on: both lists are delivered as null, not as
// empty trees, and the failed run creates no file.
TEST_F(SynchroTest, OfflineFirstStartDeliversNeitherList) {
  server.setRefusing(true);
  RunResult r = run();
  EXPECT_EQ(r.rules, nullptr);
  EXPECT_EQ(r.medias, nullptr);
  EXPECT_EQ(popups, std::vector<QString>{noNetwork()});
  EXPECT_TRUE(filesIn(DataStorage::filePrivate()).isEmpty());
}

// A torn stored list must not stop a run. It is treated as if no list were stored, and the run
// replaces it with the received one.
TEST_F(SynchroTest, AnUnreadableStoredListCountsAsAbsent) {
  QFile f(priv("medias.xml"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("<medias><media>");  // torn
  f.close();
  server.setMedia({media(1, "a1")});
  RunResult r = run();
  EXPECT_EQ(popups, std::vector<QString>{wifi()});  // everything is new
  EXPECT_EQ(read(priv("a1.png")), contentOf(1, 30000));

  server.setRefusing(true);
  // With only the rules file gone, the medias list is still delivered offline. The two stored
  // lists are judged separately, so the loss of one does not take the other away.
  QFile::remove(priv("rules.xml"));
  RunResult offline = run();
  EXPECT_EQ(offline.rules, nullptr);
  EXPECT_EQ(children(offline.medias), 1);
}

// The bounds hold for a stored list as for a received one. Both lists here are well-formed and
// name a1 correctly, so only their depth (2 + 63 = 65) or their size can make them count as
// absent.
TEST_F(SynchroTest, AStoredListBeyondTheBoundsCountsAsAbsent) {
  const std::vector<std::pair<const char*, QByteArray>> cases = {
      {"nested 65 deep", "<medias><media><extension>png</extension><fileID>a1</fileID><id>1</id>" + nested(63) +
                             "</media></medias>"},
      {"over 8 MiB", "<medias><media><extension>png</extension><fileID>a1</fileID><id>1</id><x>" +
                         QByteArray(SynchroManager::MAX_LIST_BYTES, ' ') + "</x></media></medias>"},
  };
  server.setMedia({media(1, "a1")});
  for (const auto& [name, stored] : cases) {
    SCOPED_TRACE(name);
    QFile list(priv("medias.xml")), file(priv("a1.png"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly) && list.write(stored) == stored.size());
    list.close();
    // The old bytes tell a fetched file from one left in place. If the stored list were accepted,
    // a1 would count as present and keep them.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("old") == 3);
    file.close();
    // Without a stored list every listed media is new, so a1 is fetched again.
    RunResult r = run();
    ASSERT_TRUE(r.completed);
    EXPECT_EQ(popups, std::vector<QString>{wifi()});
    EXPECT_EQ(read(priv("a1.png")), contentOf(1, 30000));
  }
}

TEST_F(SynchroTest, ListsAreStoredAsReceivedFromTheirRootOnAndAnEmptyListStillDeletesEverything) {
  // The deepest a list may go, behind a byte-order mark, a declaration and a comment.
  const QByteArray rules = "<rules><rule><label>" + nested(61) + "</label><id>1</id></rule>\r\n</rules>";
  // All that stands before and after the root, from the byte-order mark to the last line break,
  // must be gone from the stored file. The line break inside the root is part of the list and
  // stays as it is, \r included.
  server.setRules("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- made today -->\n" + rules + "\n");
  server.setMedia({media(1, "a1")});
  const QByteArray medias = server.mediasBody();
  // The received declaration is not stored, so medias.xml must equal the body alone.
  server.setMediasBody("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + medias);
  RunResult r = run();
  ASSERT_TRUE(r.completed);
  EXPECT_EQ(read(priv("rules.xml")), rules);
  EXPECT_EQ(read(priv("medias.xml")), medias);
  EXPECT_EQ(children(r.rules), 1);
  EXPECT_EQ(read(priv("a1.png")), contentOf(1, 30000));

  // A list with no records at all is a list: what it no longer names goes.
  server.setMediasBody("<medias/>");
  RunResult emptied = run();
  ASSERT_TRUE(emptied.completed);
  // Nothing is new in an empty list, so no message is shown although a file is deleted.
  EXPECT_TRUE(popups.empty());
  EXPECT_EQ(filesIn(DataStorage::filePrivate()), (QStringList{"medias.xml", "rules.xml"}));
  EXPECT_EQ(read(priv("medias.xml")), "<medias/>");
}

// Unusable names arrive by two ways: in the received list, where they could write or replace
// files, and in the stored list, where they could delete them as no longer listed. Both must be
// skipped record by record, while the good records beside them are still handled.
TEST_F(SynchroTest, HostileMediaNamesAreSkippedAndNothingOutsideThePrivateFolderIsTouched) {
  // One level above the private folder, exactly where the stored record with the file id ../victim
  // and the extension txt points.
  const QString outside = QDir(DataStorage::filePrivate()).filePath("../victim.txt");
  QFile victim(outside);
  ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
  victim.write("keep");
  victim.close();
  QFile config(priv("config.xml"));
  ASSERT_TRUE(config.open(QIODevice::WriteOnly));
  config.write("<data/>");
  config.close();
  // Points at the file that both lists try to claim under the name config.xml, as ids 9 and 21.
  GlobalVars::CONFIG_FILE = priv("config.xml");

  // A stored list that names files outside and the app's own files: none of them is deleted.
  const QByteArray storedList =
      "<medias><media><extension>txt</extension><fileID>../victim</fileID><id>20</id></media>"
      "<media><extension>xml</extension><fileID>config</fileID><id>21</id></media>"
      "<media><extension>png</extension><fileID>a1</fileID><id>1</id></media></medias>";
  QFile stored(priv("medias.xml"));
  ASSERT_TRUE(stored.open(QIODevice::WriteOnly));
  stored.write(storedList);
  stored.close();

  // Only ids 1 and 10 have usable names. The others hold a path in the name or the extension, a
  // dot, no name, 65 letters, or the name of a file of the app's own.
  std::vector<ContentStandin::Media> list = {
      media(1, "a1"),
      media(2, "../../evil"),
      media(3, "x.y"),
      media(4, "ok4", "p/ng"),
      media(5, ""),
      media(6, QString(65, 'a')),
      media(7, "rules", "xml"),
      media(8, "medias", "xml"),
      media(9, "config", "xml"),
      media(10, "b-2_B", "mp4"),
  };
  server.setMedia(list);
  // Must exist before the run, so that the warnings given during it are recorded.
  WarningLog log;
  RunResult r = run();
  ASSERT_TRUE(r.completed);
  // a1 is fetched although the stored list names it, because its file is not in the folder. b-2_B
  // is new.
  EXPECT_EQ(dataRequests(), 2);
  // One warning per record left out of the received list (and of the stored one), naming its id
  // and nothing of the record.
  std::vector<QString> skipped;
  for (const QString& line : WarningLog::lines())
    if (line.contains("skipped")) skipped.push_back(line);
  // The blank after the id is needed: "Media 2 " does not match a line about media 20, as "Media
  // 2" would. Ids 2 to 9 come from the received list, 20 and 21 from the stored one.
  for (int id : {2, 3, 4, 5, 6, 7, 8, 9, 20, 21})
    EXPECT_EQ(std::count_if(skipped.begin(), skipped.end(),
                            [&](const QString& l) { return l.startsWith(QString("Media %1 ").arg(id)); }),
              1)
        << id;
  // The total rules out a warning about any other record, such as the two good ones.
  EXPECT_EQ(skipped.size(), 10u);
  for (const QString& line : skipped)
    for (const char* part : {"evil", "victim", "x.y", "p/ng", "aaaa", "config", "rules.xml"})
      EXPECT_FALSE(line.contains(part)) << line.toStdString();
  EXPECT_EQ(server.count("secured/medias/data/1"), 1);
  EXPECT_EQ(server.count("secured/medias/data/10"), 1);
  EXPECT_EQ(read(outside), "keep");
  EXPECT_EQ(read(priv("config.xml")), "<data/>");
  EXPECT_EQ(filesIn(DataStorage::filePrivate()),
            (QStringList{"a1.png", "b-2_B.mp4", "config.xml", "medias.xml", "rules.xml"}));
  EXPECT_FALSE(QFileInfo::exists(QDir(DataStorage::filePrivate()).filePath("../../evil.png")));
}

TEST_F(SynchroTest, AMissingStoredFileIsFetchedAgainSoACrashBeforeTheMoveRepairsItself) {
  server.setMedia({media(1, "a1"), media(2, "b2")});
  ASSERT_TRUE(run().completed);
  // As after a crash between the download and the move: the list is stored, the file is not
  // in place, a stale temporary file lies about.
  QFile::remove(priv("b2.png"));
  QFile stale(priv("b2.png.download"));
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  stale.write("stale");
  stale.close();
  // Taken after the first run, so that only the repair is counted.
  const int before = dataRequests();

  RunResult r = run();
  ASSERT_TRUE(r.completed);
  EXPECT_EQ(dataRequests() - before, 1);
  // One request from the first run and one from the repair. a1, whose file is in place, is not
  // asked for again.
  EXPECT_EQ(server.count("secured/medias/data/2"), 2);
  EXPECT_EQ(popups, std::vector<QString>{wifi()});
  EXPECT_EQ(read(priv("b2.png")), contentOf(2, 30000));
  EXPECT_FALSE(QFileInfo::exists(priv("b2.png.download")));

  // A changed extension under the same fileId fetches the file under its new name. While the new
  // file cannot be fetched the old one stays; once the new one is in place the old one goes.
  server.setMedia({media(1, "a1"), media(2, "b2", "jpg")});
  // Six failures for media 2 use up the first attempt and the five restarts that a run allows, so
  // this run fails. The script is then spent and the next run succeeds.
  server.script(Route::Data, Failure::ServerError, 6, 2);
  ASSERT_TRUE(run().completed);
  // Lets work still queued in the loop finish before the folder is looked at, so a deletion made
  // late would be seen.
  core::Loop::runPending();
  EXPECT_EQ(filesIn(DataStorage::filePrivate()), (QStringList{"a1.png", "b2.png", "medias.xml", "rules.xml"}));
  ASSERT_TRUE(run().completed);
  core::Loop::runPending();
  EXPECT_EQ(read(priv("b2.jpg")), contentOf(2, 30000));
  EXPECT_EQ(filesIn(DataStorage::filePrivate()), (QStringList{"a1.png", "b2.jpg", "medias.xml", "rules.xml"}));
}

TEST_F(SynchroTest, AFailedMoveIsRepairedByTheNextStart) {
  server.setMedia({media(1, "a1")});
  // A folder in the way of the final name makes the move fail.
  ASSERT_TRUE(QDir().mkpath(priv("a1.png/inner")));
  RunResult r = run();
  ASSERT_TRUE(r.completed);
  // The temporary file is removed even though it could not be moved, so the next start has to
  // fetch the media again.
  EXPECT_FALSE(QFileInfo::exists(priv("a1.png.download")));
  EXPECT_TRUE(QFileInfo(priv("a1.png")).isDir());
  ASSERT_TRUE(QDir(priv("a1.png")).removeRecursively());

  // The list already names a1 but the file is missing. That gap alone makes the next start fetch
  // it, without any record of the failed move.
  ASSERT_TRUE(run().completed);
  EXPECT_EQ(read(priv("a1.png")), contentOf(1, 30000));
}

// The file work of the finish, seen from the moves: a kill from the first move on must find both
// new lists stored and the downloads to move and the files to delete named.
TEST_F(SynchroTest, TheListsAndTheFilesToDeleteAreStoredBeforeAnyMediaIsMovedIntoPlace) {
  server.setMedia({media(1, "a1"), media(2, "b2")});
  ASSERT_TRUE(run().completed);

  // Installed after the first run, so only the moves of the second run are recorded.
  auto extensions = std::make_shared<device::fake::FakeExtensions>();
  device::Services::install<device::Extensions>(extensions);
  // What the folder held just before one move: the two lists and the pending file, with the path
  // the move leads to.
  struct AtMove {
    QString target;
    QByteArray medias, rules, pending;
  };
  std::vector<AtMove> seen;
  // Reads the files first and moves afterwards, so each record shows the state a kill at that
  // point would leave.
  extensions->add(MyQuabrioANE::EXTENSION_ID)->setFunction("moveFile", [&](const QVariantList& args) {
    seen.push_back({args.at(1).toString(), read(priv("medias.xml")), read(priv("rules.xml")),
                    read(priv(SynchroManager::PENDING_DELETIONS))});
    // The move is really carried out, so the run goes on to its normal end and the final folder
    // can be checked too.
    return QVariant(core::files::move(args.at(0).toString(), args.at(1).toString()));
  });
  const QByteArray newRules = "<rules><rule><id>2</id></rule></rules>";
  server.setRules(newRules);
  server.setMedia({media(2, "b2"), media(3, "c3"), media(4, "d4")});
  RunResult r = run();
  ASSERT_TRUE(r.completed);
  core::Loop::runPending();

  ASSERT_EQ(seen.size(), 2u);
  for (const AtMove& m : seen) {
    SCOPED_TRACE(m.target.toStdString());
    EXPECT_EQ(m.medias, server.mediasBody());
    EXPECT_EQ(m.rules, newRules);
    // The pending file names the downloads first, each after the word move, then the files to
    // delete by their bare names. b2 is in both lists and so appears in neither part. The same
    // content is there at both moves, so the file is not shortened between them.
    EXPECT_EQ(m.pending, "move c3.png\nmove d4.png\na1.png\n");
  }
  EXPECT_EQ(filesIn(DataStorage::filePrivate()),
            (QStringList{"b2.png", "c3.png", "d4.png", "medias.xml", "rules.xml"}));
}

// A kill after the commit, before or between the moves, as the folder shows it at the moment of
// the move (the finish's own files, taken at that moment and put back), then a start without
// network: the committed downloads go into place, the deletions happen, nothing else is moved.
TEST_F(SynchroTest, ACommittedRunKilledBeforeItsMovesIsFinishedByTheNextStartEvenOffline) {
  const QString outside = QDir(DataStorage::filePrivate()).filePath("../victim.txt");
  // At 0 neither download is in place yet. At 1 c3.png has been moved and only d4 still waits
  // under its temporary name.
  for (const int killedAtMove : {0, 1}) {
    SCOPED_TRACE(killedAtMove);
    for (const QString& f : filesIn(DataStorage::filePrivate())) QFile::remove(priv(f));
    // Replaces the fake of the previous turn, whose moveFile refers to that turn's atKill and
    // moves, which no longer exist.
    device::Services::install<device::Extensions>(std::make_shared<device::fake::FakeExtensions>());
    server.setRefusing(false);
    server.setRules(kRules);
    server.setMedia({media(1, "a1"), media(2, "b2")});
    ASSERT_TRUE(run().completed);
    core::Loop::runPending();

    auto extensions = std::make_shared<device::fake::FakeExtensions>();
    device::Services::install<device::Extensions>(extensions);
    std::map<QString, QByteArray> atKill;
    int moves = 0;
    extensions->add(MyQuabrioANE::EXTENSION_ID)->setFunction("moveFile", [&](const QVariantList& args) {
      // Copies the folder before the chosen move is made. The run is not stopped; it ends normally
      // and the copy is put back later in place of its result.
      if (moves++ == killedAtMove)
        for (const QString& f : filesIn(DataStorage::filePrivate())) atKill[f] = read(priv(f));
      return QVariant(core::files::move(args.at(0).toString(), args.at(1).toString()));
    });
    const QByteArray newRules = "<rules><rule><id>2</id></rule></rules>";
    server.setRules(newRules);
    server.setMedia({media(2, "b2"), media(3, "c3"), media(4, "d4", "jpg")});
    ASSERT_TRUE(run().completed);
    core::Loop::runPending();
    ASSERT_FALSE(atKill.empty());
    ASSERT_TRUE(atKill.count(SynchroManager::PENDING_DELETIONS));
    // Lines the finish never writes: names of files that are not its downloads, or not media.
    atKill[SynchroManager::PENDING_DELETIONS] += "move e5.png\nmove config.xml\nmove ../victim.txt\n";
    // Real temporary files stand behind the added lines, so a start that followed these lines
    // would have something to move and the result would show it.
    atKill["e5.png.download"] = "not of the run";
    atKill["config.xml.download"] = "not of the run";
    atKill["config.xml"] = "<data/>";
    GlobalVars::CONFIG_FILE = priv("config.xml");
    // Removes the results of the finished run, so that only the state at the kill is left to start
    // from.
    for (const QString& f : filesIn(DataStorage::filePrivate())) QFile::remove(priv(f));
    for (const auto& [name, bytes] : atKill) ASSERT_TRUE(core::files::writeAtomic(priv(name), bytes));
    // The temporary file that the added line for ../victim.txt would move into place outside the
    // folder.
    ASSERT_TRUE(core::files::writeAtomic(outside + ".download", "outside"));

    server.setRefusing(true);
    // Taken before the offline start and compared after the online one, so neither may fetch a
    // media again.
    const int before = dataRequests();
    RunResult r = run();
    ASSERT_TRUE(r.completed);
    core::Loop::runPending();
    EXPECT_EQ(popups, std::vector<QString>{noNetwork()});
    // The new list, with b2, c3 and d4, is delivered offline because it was stored before the
    // moves began.
    EXPECT_EQ(children(r.medias), 3);
    EXPECT_EQ(read(priv("rules.xml")), newRules);
    EXPECT_EQ(filesIn(DataStorage::filePrivate()),
              (QStringList{"b2.png", "c3.png", "config.xml", "d4.jpg", "medias.xml", "rules.xml"}));
    EXPECT_EQ(read(priv("c3.png")), contentOf(3, 30000));
    EXPECT_EQ(read(priv("d4.jpg")), contentOf(4, 30000));
    EXPECT_EQ(read(priv("config.xml")), "<data/>");
    EXPECT_EQ(read(outside + ".download"), "outside");
    EXPECT_FALSE(QFileInfo::exists(outside));

    // Back online, nothing is fetched again.
    server.setRefusing(false);
    ASSERT_TRUE(run().completed);
    EXPECT_EQ(dataRequests(), before);
    QFile::remove(outside + ".download");
  }
}

// What a kill during the finish leaves, and what the next start makes of it.
struct Interrupted {
  const char* name;
  QByteArray pending;            // the pending-deletions file; empty: none
  bool stagedLists = false;      // lists staged next to the stored ones (naming a1 only)
  // Media files and config.xml only; the test adds the two lists.
  QStringList files;             // the files after the next run
  int deliveredMedias;           // children of the media list the next (offline) run delivers
};

// Each case starts from a full run on a1, b2 and c3, then writes the files a killed finish would
// leave and starts offline. What is deleted must follow from the pending file and the stored list
// together: a name goes only if the first names it and the second does not.
TEST_F(SynchroTest, AStartCompletesTheFinishOfAKilledRunAndTrustsNothingElseInThePendingFile) {
  const QByteArray oneMedia =
      "<medias><media><extension>png</extension><fileID>a1</fileID><id>1</id></media></medias>";
  // The first line is a proper name, so b2.png does go. c3.png appears only with a folder before
  // it or a backslash after it, so it must stay, as must the files of the app and the one outside.
  const QByteArray hostile = "b2.png\n../victim.txt\n" + QDir(DataStorage::filePrivate()).filePath("c3.png").toUtf8() +
                             "\nconfig.xml\nrules.xml\nmedias.xml\nx.y.png\nsub/c3.png\n..\n\n.png\nc3.png\\\n";
  // In the oversized case MAX_PENDING_BYTES line breaks follow b2.png, so the file is over the
  // bound and even its good first line is ignored. In the last two cases the pending file makes
  // the difference: with it the staged lists replace the stored ones, without it they are dropped
  // and the list of three media stays.
  const std::vector<Interrupted> cases = {
      {"killed during the deletions", "b2.png\nc3.png\n", false, {"a1.png", "config.xml"}, 1},
      {"a name still listed is kept", "a1.png\nb2.png\n", false, {"a1.png", "c3.png", "config.xml"}, 1},
      {"only plain media names", hostile, false, {"a1.png", "c3.png", "config.xml"}, 1},
      {"an oversized file names nothing", "b2.png\n" + QByteArray(SynchroManager::MAX_PENDING_BYTES, '\n'), false,
       {"a1.png", "b2.png", "c3.png", "config.xml"}, 1},
      {"committed lists go into place", "b2.png\n", true, {"a1.png", "c3.png", "config.xml"}, 1},
      {"uncommitted lists are dropped", "", true, {"a1.png", "b2.png", "c3.png", "config.xml"}, 3},
  };
  const QString outside = QDir(DataStorage::filePrivate()).filePath("../victim.txt");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const QString& f : filesIn(DataStorage::filePrivate())) QFile::remove(priv(f));
    server.setRefusing(false);
    server.setMedia({media(1, "a1"), media(2, "b2"), media(3, "c3")});
    ASSERT_TRUE(run().completed);
    for (const auto& [path, bytes] : {std::pair<QString, QByteArray>{outside, "keep"}, {priv("config.xml"), "<data/>"}}) {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(bytes);
    }
    GlobalVars::CONFIG_FILE = priv("config.xml");
    // With staged lists the stored list is left naming all three media, so the delivered count
    // shows which of the two lists was used: 1 for the staged one, 3 for the stored one.
    if (c.stagedLists) {
      ASSERT_TRUE(core::files::writeAtomic(priv("medias.xml") + SynchroManager::STAGED_SUFFIX, oneMedia));
      ASSERT_TRUE(core::files::writeAtomic(priv("rules.xml") + SynchroManager::STAGED_SUFFIX, "<rules/>"));
    } else if (!c.pending.isEmpty()) {
      // The deletions of a run that dropped b2 and c3 were under way: its list is stored.
      ASSERT_TRUE(core::files::writeAtomic(priv("medias.xml"), oneMedia));
    }
    if (!c.pending.isEmpty()) {
      ASSERT_TRUE(core::files::writeAtomic(priv(SynchroManager::PENDING_DELETIONS), c.pending));
    }

    // Offline, so that only the start's own work changes the folder.
    server.setRefusing(true);
    RunResult r = run();
    ASSERT_TRUE(r.completed);
    core::Loop::runPending();
    QStringList expected = c.files;
    expected << "medias.xml"
             << "rules.xml";
    expected.sort();
    EXPECT_EQ(filesIn(DataStorage::filePrivate()), expected);
    // When staged lists are committed the new list names a1 only, yet c3.png stays, since the
    // pending file names b2.png alone.
    EXPECT_EQ(children(r.medias), c.deliveredMedias);
    EXPECT_EQ(read(outside), "keep");
  }
}

// b2 is named in the pending file and listed by the server at once. If the deletion came after the
// download, it would remove the file just fetched.
TEST_F(SynchroTest, APendingDeletionRunsBeforeTheComparisonSoAMediaListedAgainIsFetchedAndKept) {
  server.setMedia({media(1, "a1"), media(2, "b2")});
  ASSERT_TRUE(run().completed);
  // A run that dropped b2 was killed before deleting it; the server lists b2 again.
  ASSERT_TRUE(core::files::writeAtomic(
      priv("medias.xml"), "<medias><media><extension>png</extension><fileID>a1</fileID><id>1</id></media></medias>"));
  ASSERT_TRUE(core::files::writeAtomic(priv(SynchroManager::PENDING_DELETIONS), "b2.png\n"));
  const int before = dataRequests();
  ASSERT_TRUE(run().completed);
  core::Loop::runPending();
  // The single request is for b2, which the stored list does not name. The old and new bytes are
  // the same, so this count, not the content, shows that it was fetched again.
  EXPECT_EQ(dataRequests() - before, 1);
  EXPECT_EQ(read(priv("b2.png")), contentOf(2, 30000));
  EXPECT_EQ(filesIn(DataStorage::filePrivate()), (QStringList{"a1.png", "b2.png", "medias.xml", "rules.xml"}));
}

TEST_F(SynchroTest, TemporaryFilesOfNoDownloadOfTheRunAreDeletedAtItsEnd) {
  struct Case {
    const char* name;
    bool online;
  };
  for (const Case& c : {Case{"a successful run", true}, Case{"a failed run", false}}) {
    SCOPED_TRACE(c.name);
    for (const QString& f : filesIn(DataStorage::filePrivate())) QFile::remove(priv(f));
    // filesIn lists no folders, so the one left by the previous case is removed separately.
    QDir(priv("folder.download")).removeRecursively();
    server.setRefusing(false);
    server.setMedia({media(1, "a1")});
    ASSERT_TRUE(run().completed);
    // The first three names end in .download and must go, whether or not a media list names them.
    // The last two must stay: the ending has to match in full and in lower case.
    for (const char* name : {"gone9.png.download", "a1.png.download", "x.download", "keep.downloads", "b2.PNG.DOWNLOAD"}) {
      QFile f(priv(name));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("stale");
    }
    // A folder with the same ending must survive, as only files are swept.
    ASSERT_TRUE(QDir().mkpath(priv("folder.download")));
    server.setMedia({media(1, "a1"), media(3, "c3")});
    // The sweep must happen in a failed run as well, where no list arrives and no download begins.
    server.setRefusing(!c.online);
    ASSERT_TRUE(run().completed);
    core::Loop::runPending();
    QStringList expected{"a1.png", "b2.PNG.DOWNLOAD", "keep.downloads", "medias.xml", "rules.xml"};
    if (c.online) expected << "c3.png";
    expected.sort();
    EXPECT_EQ(filesIn(DataStorage::filePrivate()), expected);
    EXPECT_TRUE(QFileInfo(priv("folder.download")).isDir());
  }
}

TEST_F(SynchroTest, ListsThatCannotBeStoredEndTheRunAsFailedBeforeAnythingMoves) {
  server.setMedia({media(1, "a1")});
  ASSERT_TRUE(run().completed);
  const QByteArray storedMedias = read(priv("medias.xml"));
  // A folder that is not empty stands where the staged list has to be written, so the write fails
  // after the downloads have arrived.
  ASSERT_TRUE(QDir().mkpath(priv("medias.xml") + SynchroManager::STAGED_SUFFIX + "/inner"));
  server.setMedia({media(3, "c3")});
  RunResult r = run();
  ASSERT_TRUE(r.completed);
  core::Loop::runPending();
  // Both messages show how far the run came: the wifi message before c3 was loaded, then the
  // network message when the lists could not be stored.
  EXPECT_EQ(popups, (std::vector<QString>{wifi(), noNetwork()}));
  EXPECT_EQ(children(r.medias), 1);
  EXPECT_EQ(read(priv("medias.xml")), storedMedias);
  // a1 is still there and c3 is neither in place nor left as a temporary file. The folder in the
  // way is not listed, as filesIn names files only.
  EXPECT_EQ(filesIn(DataStorage::filePrivate()), (QStringList{"a1.png", "medias.xml", "rules.xml"}));
}

// The requests the app sends, counted before Qt's network layer: that layer may send a request
// again on a fresh connection when the server has just closed the one it went out on, and the
// stand-in would count both.
class CountingHttp : public device::Http {
 public:
  // Notes the path and hands the request on unchanged, so the transfer itself is the real one.
  std::unique_ptr<device::HttpTransfer> send(const device::HttpRequest& request,
                                             device::HttpHandlers handlers) override {
    sent.push_back(request.url.path());
    return inner.send(request, std::move(handlers));
  }
  void addCaCertificates(const QList<QSslCertificate>& certificates) override { inner.addCaCertificates(certificates); }
  // Compares the end of the path, so callers need not know the server's base path. A redirect
  // followed below this layer does not pass through send() and is not counted, which is why the
  // redirect case expects one operation.
  int count(const QString& pathSuffix) const {
    return static_cast<int>(
        std::count_if(sent.begin(), sent.end(), [&](const QString& p) { return p.endsWith(pathSuffix); }));
  }

  std::vector<QString> sent;

 private:
  device::QtHttp inner;
};

// Download failures across a run of four files.
struct DownloadFailure {
  const char* name;
  std::vector<std::pair<int, int>> failures;  // media id, times its requests fail
  Failure failure;
  bool succeeds;
  std::vector<std::pair<int, int>> operations;  // media id, download operations expected (first start and restarts)
};

// The limit belongs to the run, not to the file: five restarts in all, whichever files they are
// spent on.
TEST_F(SynchroTest, ARunToleratesFiveRestartsOverAllItsFilesAndEndsOnTheSixthFailure) {
  // With media 1 and 2 failing three times each, media 1 takes 3 + 1 = 4 operations. The third
  // failure of media 2 is the sixth of the run and ends it, so media 4 is never asked for. Five
  // failures of media 2 alone leave room for a sixth operation, which succeeds. A body without an
  // announced length counts as a failure, while a complete chunked one does not.
  const std::vector<DownloadFailure> cases = {
      {"third file fails six times", {{3, 6}}, Failure::ServerError, false, {{1, 1}, {2, 1}, {3, 6}, {4, 0}}},
      {"two files fail three times each", {{1, 3}, {2, 3}}, Failure::ServerError, false, {{1, 4}, {2, 3}, {4, 0}}},
      {"five failures are tolerated", {{2, 5}}, Failure::ServerError, true, {{1, 1}, {2, 6}, {3, 1}, {4, 1}}},
      {"401", {{2, 1}}, Failure::Unauthorized, true, {{2, 2}}},
      {"short body", {{2, 1}}, Failure::ShortBody, true, {{2, 2}}},
      {"cut chunks", {{2, 1}}, Failure::ChunkedCut, true, {{2, 2}}},
      {"no announced length", {{2, 1}}, Failure::NoLength, true, {{2, 2}}},
      {"a whole chunked body is accepted", {{2, 1}}, Failure::Chunked, true, {{2, 1}}},
      {"redirect", {{2, 1}}, Failure::Redirect, true, {{2, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new counter for each case, installed before the run, so the counts start at zero.
    auto http = std::make_shared<CountingHttp>();
    device::Services::install<device::Http>(http);
    for (const QString& f : filesIn(DataStorage::filePrivate())) QFile::remove(priv(f));
    server.clearScripts();
    server.setMedia({media(1, "a1"), media(2, "b2"), media(3, "c3"), media(4, "d4")});
    for (const auto& [id, times] : c.failures) server.script(Route::Data, c.failure, times, id);

    RunResult r = run();
    ASSERT_TRUE(r.completed);
    // Only the media named in the case are checked; the others may have any count.
    for (const auto& [id, n] : c.operations)
      EXPECT_EQ(http->count("secured/medias/data/" + QString::number(id)), n) << "media " << id;
    if (c.succeeds) {
      EXPECT_EQ(popups, std::vector<QString>{wifi()});
      // The names follow from the id: 1 gives a1.png and 4 gives d4.png.
      for (int id = 1; id <= 4; ++id)
        EXPECT_EQ(read(priv(QString("%1%2.png").arg(QChar('a' + id - 1)).arg(id))), contentOf(id, 30000));
    } else {
      // Nothing moved, nothing stored, every temporary file gone, nothing delivered.
      EXPECT_EQ(popups, (std::vector<QString>{wifi(), noNetwork()}));
      EXPECT_TRUE(filesIn(DataStorage::filePrivate()).isEmpty());
      // The folder was emptied before the run, so there is no older list to deliver in place of
      // the failed one.
      EXPECT_EQ(r.medias, nullptr);
      EXPECT_EQ(r.rules, nullptr);
    }
  }
}

TEST_F(SynchroTest, AFailedDownloadRunKeepsTheLastGoodContent) {
  server.setMedia({media(1, "a1"), media(2, "b2")});
  ASSERT_TRUE(run().completed);
  const QByteArray storedMedias = read(priv("medias.xml"));

  server.setMedia({media(2, "b2"), media(3, "c3"), media(4, "d4")});
  // The count of -1 makes media 4 fail without end. c3 comes before it and arrives, so the run
  // fails with one good download at hand.
  server.script(Route::Data, Failure::ServerError, -1, 4);
  RunResult r = run();
  ASSERT_TRUE(r.completed);
  // The first attempt and five restarts.
  EXPECT_EQ(server.count("secured/medias/data/4"), 6);
  EXPECT_EQ(read(priv("medias.xml")), storedMedias);
  EXPECT_EQ(children(r.medias), 2);
  // a1 (no longer listed) is not deleted, c3 (arrived) is not moved in, no temporary file stays.
  EXPECT_EQ(filesIn(DataStorage::filePrivate()), (QStringList{"a1.png", "b2.png", "medias.xml", "rules.xml"}));
}

TEST_F(SynchroTest, AStalledDownloadFailsAfterSixtySecondsWithoutProgress) {
  server.setMedia({media(1, "a1", "png", 100000)});
  // Only the first request stalls, so the restart can load the file to its end.
  server.script(Route::Data, Failure::Stall, 1);
  RunResult r;
  start(r);
  // Waits until the download is under way, so that the time moved below counts from its last
  // progress.
  ASSERT_TRUE(spinUntil([&] { return !r.progress.empty(); }));
  // One millisecond short of the limit there must be no second request. The next millisecond ends
  // the stalled one and the restart follows.
  clock->advance(MediaDownloadOperation::TIMEOUT_MS - 1);
  for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(server.count("secured/medias/data/1"), 1);
  clock->advance(1);
  ASSERT_TRUE(spinUntil([&] { return r.completed; }));
  EXPECT_EQ(server.count("secured/medias/data/1"), 2);
  EXPECT_EQ(read(priv("a1.png")), contentOf(1, 100000));
}

TEST_F(SynchroTest, AStatus400IsAskedAgainOnceWithoutCredentialsAtTheFinalAddress) {
  server.setMedia({media(1, "a1"), media(2, "b2")});
  // The two scripts apply one after the other to media 2: its first request is redirected, and the
  // request at the new address is answered with 400 as long as it carries credentials.
  server.script(Route::Data, Failure::Redirect, 1, 2);
  server.script(Route::Data, Failure::BadRequestWhileAuthorized, 1, 2);
  RunResult ok = run();
  ASSERT_TRUE(ok.completed);
  EXPECT_EQ(read(priv("b2.png")), contentOf(2, 30000));
  // b2 is loaded last, so the end of the log is its story: the request at the new address with
  // credentials, then the same address without them.
  const auto& log = server.log();
  ASSERT_GE(log.size(), 3u);
  const auto& last = log.back();
  EXPECT_EQ(last.path, "/moved/wendrix/rest/secured/medias/data/2");
  EXPECT_TRUE(last.authorization.isEmpty());
  EXPECT_EQ(log[log.size() - 2].path, "/moved/wendrix/rest/secured/medias/data/2");
  EXPECT_FALSE(log[log.size() - 2].authorization.isEmpty());

  // A server that keeps answering 400 is asked twice per attempt, and the run ends.
  for (const QString& f : filesIn(DataStorage::filePrivate())) QFile::remove(priv(f));
  server.clearScripts();
  server.script(Route::Data, Failure::BadRequest, -1, 1);
  const int before = server.count("secured/medias/data/1");
  RunResult failed = run();
  ASSERT_TRUE(failed.completed);
  // Six attempts, each asked once with credentials and once without, make 12 requests.
  EXPECT_EQ(server.count("secured/medias/data/1") - before, 12);
  EXPECT_EQ(failed.medias, nullptr);
}

TEST_F(SynchroTest, CredentialsAreRefusedOverPlainHttpToAnotherHost) {
  GlobalVars::SERVER_URL = "http://192.0.2.10/wendrix/rest/";
  RunResult r = run();
  EXPECT_EQ(r.medias, nullptr);
  EXPECT_EQ(popups, std::vector<QString>{noNetwork()});
  EXPECT_TRUE(server.log().empty());
}

}  // namespace

namespace {

// Checks the sample content as well as the code: every media it lists must be stored with the
// sample's bytes, and its rules must use each kind of value that the sets below name.
TEST_F(SynchroTest, TheSampleContentSynchronisesAndCoversTheRulesVocabulary) {
  ASSERT_TRUE(server.loadFolder(KORVEL_STANDIN_CONTENT));
  RunResult r = run();
  ASSERT_TRUE(r.completed);
  ASSERT_NE(r.medias, nullptr);
  const MediaList medias = MediaXmlHelper::parse(*r.medias);
  ASSERT_FALSE(medias.empty());
  // A media of a type other than Video counts as a picture.
  bool video = false, picture = false;
  for (const auto& m : medias) {
    EXPECT_EQ(read(priv(m->storedFileName())), read(QString(KORVEL_STANDIN_CONTENT) + "/media/" + m->storedFileName()));
    // Two empty results would also compare as equal, so the stored file must have a size too.
    EXPECT_GT(QFileInfo(priv(m->storedFileName())).size(), 0) << m->storedFileName().toStdString();
    (m->type == "Video" ? video : picture) = true;
  }
  EXPECT_TRUE(video && picture);

  const RuleList rules = RulesXmlHelper::parse(*r.rules);
  std::set<QString> types, sensors, operations;
  bool inherited = false, noClauses = false, emptyClauses = false;
  for (const auto& rule : rules) {
    types.insert(rule->type);
    // A rule without a clause list and a rule with an empty one are told apart: the first has a
    // null list and is skipped here, as there is nothing to walk through.
    if (!rule->clauses) {
      noClauses = true;
      continue;
    }
    if (rule->clauses->empty()) emptyClauses = true;
    for (size_t i = 0; i < rule->clauses->size(); ++i) {
      const auto& c = rule->clauses->at(i);
      operations.insert(c->operation);
      if (c->sensor) sensors.insert(c->sensor->name);
      // Sees whether a clause shares the very sensor object of the clause before it; an equal name
      // alone is not enough.
      if (i > 0 && c->sensor && c->sensor == rule->clauses->at(i - 1)->sensor) inherited = true;
    }
  }
  // The sets must match exactly, so a value missing from the sample fails the test and so does one
  // that is not in these sets.
  EXPECT_EQ(types, (std::set<QString>{"APP_REC", "PRODUCT_REC", "SERVICE_REC", "SME_RULE"}));
  EXPECT_EQ(sensors, (std::set<QString>{"Speed", "Temperature", "Weather", "Lang", "Country", "Random", "Store"}));
  EXPECT_EQ(operations, (std::set<QString>{"Inf", "Sup", "Equal", "NotEqual"}));
  EXPECT_TRUE(inherited);
  EXPECT_TRUE(noClauses);
  EXPECT_TRUE(emptyClauses);
}

}  // namespace
