// The app binary, killed (SIGKILL) at random moments of its content synchronisation and started
// again, against the in-process content stand-in whose content changes at every start. After
// each kill the lists a start would read are absent or well-formed and from the same run, never
// older than before; no start fetches a listed media whose file is already in place; after a
// last run that is not killed, every listed media is in place with the server's bytes, nothing
// unlisted or temporary is left. A kill after the commit and before the moves is followed by a
// start without network, after which the same holds for the committed content.
// KORVEL_CRASH_SEED picks another seed of the kill moments; KORVEL_CRASH_DEBUG prints where each
// kill landed.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <random>
#include <set>

#include "ContentStandin.h"
#include "synchro/MediaDownloadOperation.h"
#include "synchro/SynchroManager.h"

namespace {

using standin::ContentStandin;

// Media slots; a slot's fileId changes every third version and its extension every fourth, so
// every version adds, drops and renames some media.
constexpr int kSlots = 12;
// Each media reply takes at least this long, so the download part of a run is wide.
constexpr int kPaceMs = 8;
constexpr int kKills = 22;

struct Content {
  QByteArray rules;
  QByteArray medias;
  std::vector<ContentStandin::Media> media;
  std::map<QString, QByteArray> files;  // stored file name -> bytes
  std::map<int, QString> nameOfId;
};

Content contentOf(int version) {
  Content c;
  c.rules = "<rules run=\"" + QByteArray::number(version) +
            "\"><rule><enabled>true</enabled><label>A</label><priority>1</priority><ruleType>SME_RULE</ruleType>"
            "<version>1</version><id>1</id><smeRule><media>1</media><id>5</id><subtitle>s</subtitle></smeRule>"
            "</rule></rules>";
  c.medias = "<medias run=\"" + QByteArray::number(version) + "\">";
  for (int s = 0; s < kSlots; ++s) {
    const int gen = (version + s) / 3;
    const QString ext = ((version + 2 * s) / 4) % 2 ? "png" : "jpg";
    const QString fileId = QString("s%1g%2").arg(s).arg(gen);
    const int id = s * 1000 + gen;
    QByteArray bytes(3000 + (s * 997) % 5000, '\0');
    for (int i = 0; i < bytes.size(); ++i) bytes[i] = char((i * 31 + id * 7 + (ext == "png" ? 3 : 0)) % 251);
    c.media.push_back({id, fileId, ext, "Picture", 1, bytes});
    c.files[fileId + "." + ext] = bytes;
    c.nameOfId[id] = fileId + "." + ext;
    c.medias += "<media><extension>" + ext.toUtf8() + "</extension><fileID>" + fileId.toUtf8() + "</fileID><version>1" +
                "</version><id>" + QByteArray::number(id) + "</id><type>Picture</type></media>";
  }
  c.medias += "</medias>";
  return c;
}

QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A list as a start would read it: the staged one when the run that wrote it had committed.
struct ListState {
  bool present = false;
  bool wellFormed = false;
  int run = -1;
};

ListState listAt(const QString& folder, const QString& name) {
  const QDir dir(folder);
  QString path = dir.filePath(name);
  const QString staged = path + SynchroManager::STAGED_SUFFIX;
  if (QFileInfo::exists(dir.filePath(SynchroManager::PENDING_DELETIONS)) && QFileInfo::exists(staged)) path = staged;
  ListState s;
  if (!QFileInfo::exists(path)) return s;
  s.present = true;
  QDomDocument doc;
  s.wellFormed = static_cast<bool>(doc.setContent(readFile(path)));
  bool ok = false;
  s.run = doc.documentElement().attribute("run").toInt(&ok);
  if (!ok) s.run = -1;
  return s;
}

bool isAppFile(const QString& name) {
  static const std::set<QString> own = {"rules.xml", "medias.xml", "config.xml", "share.jpg", "tw.file"};
  return own.count(name) > 0;
}

// What is wrong with the folder after a finished run of content c ("" when nothing).
QString leftovers(const QString& folder, const Content& c, int version) {
  QStringList wrong;
  const ListState rules = listAt(folder, "rules.xml"), medias = listAt(folder, "medias.xml");
  if (rules.run != version || medias.run != version) wrong << QString("lists of runs %1/%2").arg(rules.run).arg(medias.run);
  for (const auto& [name, bytes] : c.files)
    if (readFile(QDir(folder).filePath(name)) != bytes) wrong << "missing or wrong " + name;
  for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
    if (!isAppFile(name) && !c.files.count(name)) wrong << "left " + name;
  return wrong.join(", ");
}

class CrashConsistencyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(server.listen(0));
    server.setDataPace(kPaceMs);
    folder = root.path() + "/home/Documents/Wendrix";
  }

  // Starts the app on the data root, its synchronisation against the stand-in.
  void launch(QProcess& app) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("KORVEL_SERVER_URL", server.baseUrl());
    env.insert("KORVEL_USER", "korvel");
    env.insert("KORVEL_PASSWORD", "wend");
    env.insert("KORVEL_WEATHER_URL", "http://127.0.0.1:9/");
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app.setStandardOutputFile(QProcess::nullDevice());
    app.start(KORVEL_APP_EXE, {"--data-root", root.path(), "--os", "android", "--lang", "en", "--auto-close-popups"});
    ASSERT_TRUE(app.waitForStarted(10000));
  }

  // Serves requests until cond holds or the deadline passes; false then.
  template <class F>
  bool serveUntil(F cond, int limitMs) {
    QElapsedTimer t;
    t.start();
    while (!cond()) {
      if (t.elapsed() > limitMs) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
  }

  int dataRequestsSince(size_t from) const {
    int n = 0;
    for (size_t i = from; i < server.log().size(); ++i)
      if (server.log()[i].path.contains("/secured/medias/data/")) ++n;
    return n;
  }

  // Signs that the finish of this run has begun: its staged media list, or a later sign.
  bool staging(const Content& c, int version, const std::set<QString>& present, qint64 since) const {
    QDomDocument staged;
    if (staged.setContent(readFile(QDir(folder).filePath("medias.xml" + SynchroManager::STAGED_SUFFIX))) &&
        staged.documentElement().attribute("run") == QString::number(version))
      return true;
    return committed(c, version, present, since);
  }

  // Signs that this run has committed its finish: its pending-deletions file, its media list in
  // place, or one of its new media under its final name.
  bool committed(const Content& c, int version, const std::set<QString>& present, qint64 since) const {
    const QDir dir(folder);
    const QFileInfo pending(dir.filePath(SynchroManager::PENDING_DELETIONS));
    if (pending.exists() && pending.lastModified().toMSecsSinceEpoch() >= since) return true;
    if (listAt(folder, "medias.xml").run == version) return true;
    for (const auto& [name, bytes] : c.files)
      if (!present.count(name) && QFileInfo::exists(dir.filePath(name))) return true;
    return false;
  }

  // The media of c the run may fetch: those not in place when it started.
  std::set<QString> needed(const Content& c) const {
    std::set<QString> out;
    for (const auto& [name, bytes] : c.files)
      if (readFile(QDir(folder).filePath(name)) != bytes) out.insert(name);
    return out;
  }

  // The names of the media the run fetched, from the stand-in's log.
  std::set<QString> fetched(const Content& c, size_t from) const {
    std::set<QString> out;
    for (size_t i = from; i < server.log().size(); ++i) {
      const QString& path = server.log()[i].path;
      const int at = path.indexOf("/secured/medias/data/");
      if (at < 0) continue;
      const int id = path.mid(at + int(strlen("/secured/medias/data/"))).toInt();
      out.insert(c.nameOfId.count(id) ? c.nameOfId.at(id) : QString("unknown id %1").arg(id));
    }
    return out;
  }

  static QString join(const std::set<QString>& s) {
    QStringList l;
    for (const auto& x : s) l << x;
    return l.join(' ');
  }

  QTemporaryDir root;
  ContentStandin server;
  QString folder;
};

TEST_F(CrashConsistencyTest, KilledAtRandomMomentsTheStoredContentStaysConsistentAndTheLastRunCompletesIt) {
  const unsigned seed = qEnvironmentVariableIsSet("KORVEL_CRASH_SEED") ? qEnvironmentVariableIntValue("KORVEL_CRASH_SEED")
                                                                        : 20261227u;
  std::mt19937 rng(seed);
  QElapsedTimer total;
  total.start();
  int lastRun = -1;
  std::map<std::string, int> phases;

  for (int version = 0; version <= kKills; ++version) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed << ", start " << version);
    const Content c = contentOf(version);
    server.setMedia(c.media);
    server.setMediasBody(c.medias);
    server.setRules(c.rules);
    std::set<QString> present;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) present.insert(name);
    const std::set<QString> mayFetch = needed(c);
    const size_t logFrom = server.log().size();

    QProcess app;
    const qint64 launched = QDateTime::currentMSecsSinceEpoch();
    launch(app);
    const bool last = version == kKills;
    const unsigned mode = rng() % 5;
    if (last) {
      // Not killed: the run ends, and its file work after the delivery with it.
      const bool done = serveUntil([&] { return leftovers(folder, c, version).isEmpty(); }, 30000);
      EXPECT_TRUE(done) << leftovers(folder, c, version).toStdString();
    } else if (mode < 2) {
      // During the downloads: a random moment after the first media request.
      ASSERT_TRUE(serveUntil(
          [&] { return dataRequestsSince(logFrom) > 0 || staging(c, version, present, launched); }, 30000));
      const int delayMs = std::uniform_int_distribution<int>(0, kPaceMs * kSlots)(rng);
      QElapsedTimer t;
      t.start();
      serveUntil([&] { return t.elapsed() >= delayMs; }, delayMs + 1000);
    } else if (mode == 4) {
      // At the commit: as soon as the pending-deletions file is there, before the moves if the
      // kill is quick enough. Polled without serving: every download has arrived by then.
      ASSERT_TRUE(serveUntil([&] { return staging(c, version, present, launched); }, 30000));
      const QString pending = QDir(folder).filePath(SynchroManager::PENDING_DELETIONS);
      QElapsedTimer t;
      t.start();
      while (!QFileInfo::exists(pending) && !committed(c, version, present, launched) && t.elapsed() < 10000) {
      }
    } else {
      // During the finish: a random moment shortly after it began to write, or after it committed.
      ASSERT_TRUE(serveUntil(
          [&] {
            return mode == 2 ? staging(c, version, present, launched) : committed(c, version, present, launched);
          },
          30000));
      const qint64 delayUs = std::uniform_int_distribution<int>(0, mode == 2 ? 3000 : 300)(rng);
      QElapsedTimer t;
      t.start();
      while (t.nsecsElapsed() / 1000 < delayUs) {
      }
    }
    ::kill(static_cast<pid_t>(app.processId()), SIGKILL);
    ASSERT_TRUE(app.waitForFinished(10000));
    // A request the app sent just before it died may reach the server only now: take those in
    // before the next start, so they are never counted as its own.
    size_t seen = server.log().size();
    QElapsedTimer quiet;
    quiet.start();
    serveUntil(
        [&] {
          if (server.log().size() != seen) {
            seen = server.log().size();
            quiet.restart();
          }
          return quiet.elapsed() >= 100;
        },
        3000);

    // The lists as the next start reads them.
    const ListState rules = listAt(folder, "rules.xml"), medias = listAt(folder, "medias.xml");
    EXPECT_EQ(rules.present, medias.present);
    EXPECT_TRUE(!rules.present || rules.wellFormed);
    EXPECT_TRUE(!medias.present || medias.wellFormed);
    EXPECT_EQ(rules.run, medias.run) << "the lists are out of step";
    EXPECT_GE(medias.run, lastRun) << "the lists went back to an older run";
    lastRun = std::max(lastRun, medias.run);

    const std::set<QString> got = fetched(c, logFrom);
    std::set<QString> extra;
    for (const QString& name : got)
      if (!mayFetch.count(name)) extra.insert(name);
    EXPECT_TRUE(extra.empty()) << "fetched again although in place: " << join(extra).toStdString();

    // Where the kill landed, as the folder tells.
    const QDir dir(folder);
    const bool committed = QFileInfo::exists(dir.filePath(SynchroManager::PENDING_DELETIONS));
    const bool staged = QFileInfo::exists(dir.filePath("medias.xml" + SynchroManager::STAGED_SUFFIX)) ||
                        QFileInfo::exists(dir.filePath("rules.xml" + SynchroManager::STAGED_SUFFIX));
    bool unmoved = false;  // a media of this run still under its temporary name
    for (const auto& [name, bytes] : c.files)
      if (!QFileInfo::exists(dir.filePath(name)) &&
          QFileInfo::exists(dir.filePath(name + MediaDownloadOperation::DONWLOAD_EXTENSION)))
        unmoved = true;
    const char* phase = last                       ? "not killed"
                        : committed && staged      ? "committing lists"
                        : committed && unmoved     ? "moves"
                        : committed                ? "deletions"
                        : staged                   ? "staging lists"
                        : medias.run == version    ? "after the finish"
                        : got.empty()              ? "start-up"
                                                   : "downloads";
    ++phases[phase];
    if (qEnvironmentVariableIsSet("KORVEL_CRASH_DEBUG"))
      std::printf("start %d: %s at %.0f ms, fetched %d, runs %d/%d, files %s\n", version, phase,
                  total.elapsed() / 1.0, int(got.size()), rules.run, medias.run,
                  qPrintable(QDir(folder).entryList(QDir::Files).join(' ')));

    // Killed between the commit and the moves: a start without network completes the commit,
    // the media it had downloaded included.
    if (committed && (staged || unmoved)) {
      ++phases["then offline"];
      server.setRefusing(true);
      QProcess offline;
      launch(offline);
      const bool done = serveUntil(
          [&] {
            return leftovers(folder, c, version).isEmpty() &&
                   !QFileInfo::exists(dir.filePath(SynchroManager::PENDING_DELETIONS));
          },
          30000);
      EXPECT_TRUE(done) << "offline after a kill before the moves: " << leftovers(folder, c, version).toStdString();
      ::kill(static_cast<pid_t>(offline.processId()), SIGKILL);
      ASSERT_TRUE(offline.waitForFinished(10000));
      server.setRefusing(false);
    }
  }
  // Some kills must land between the commit and the moves, or the offline starts test nothing.
  EXPECT_GE(phases["then offline"], 1) << "no kill landed between the commit and the moves";
  const double seconds = total.elapsed() / 1000.0;
  std::string summary;
  for (const auto& [phase, n] : phases) summary += " " + phase + " " + std::to_string(n);
  std::printf("%d kills in %.1f s, seed %u, by phase:%s\n", kKills, seconds, seed, summary.c_str());
}

}  // namespace
