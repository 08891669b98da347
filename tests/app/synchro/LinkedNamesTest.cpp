// Links planted in the data folder before a first run, under the names the app writes there: a
// link to a file outside, a link that leads nowhere and a link to a folder outside. A run and the
// other writers of the folder replace such a link and never write through it: nothing outside
// the folder is created or changed, and the content is stored all the same.
#include <sys/stat.h>

#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <ostream>
#include <string>

#include "Share/TwitterTokenFile.h"
#include "SynchroFixture.h"
#include "configuration/WriteXmlConfig.h"
#include "core/Files.h"
#include "device/SharingFakes.h"

namespace {

enum class Link { ToFile, Dangling, ToFolder };

struct LinkCase {
  const char* name;
  Link link;
};

const char* linkName(Link l) {
  switch (l) {
    case Link::ToFile:
      return "ToFile";
    case Link::Dangling:
      return "Dangling";
    case Link::ToFolder:
      return "ToFolder";
  }
  return "";
}

bool isLink(const QString& path) {
  struct stat st;
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool isPlainFile(const QString& path) {
  struct stat st;
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// Every entry under dir, one line each: its path, and the size and a digest of a file's bytes.
std::string snapshot(const QString& dir) {
  QStringList lines;
  const QDir base(dir);
  QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile f(path);
    const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    lines << base.relativeFilePath(path) +
                 (QFileInfo(path).isDir() ? QString("/") : QString(" %1 bytes %2").arg(bytes.size()).arg(qHash(bytes)));
  }
  lines.sort();
  return lines.join('\n').toStdString();
}

// Names the app writes in its data folder (public and private are one folder here).
const char* const kNames[] = {
    "a1.png.download",  // a media of the run while it loads
    "a1.png",           // the same media in place
    "medias.xml",
    "rules.xml",
    "medias.xml.next",
    "rules.xml.next",
    "pending-deletions",
    "config.xml",
    "share.jpg",
    "tw.file",
    "z9.jpg.download",          // left by an earlier run, swept at the end of this one
    ".medias.xml.next-x1.tmp",  // the temporary file of a write that a kill cut short, swept too
};

// Beside the data folder: a file and a folder a link may lead to.
void layOutside(const QTemporaryDir& outside) {
  ASSERT_TRUE(outside.isValid());
  ASSERT_TRUE(QDir().mkpath(outside.filePath("folder")));
  QFile target(outside.filePath("target"));
  ASSERT_TRUE(target.open(QIODevice::WriteOnly));
  target.write("bytes outside the data folder");
}

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name << " " << linkName(c.link); }

std::vector<LinkCase> allCases() {
  std::vector<LinkCase> out;
  for (const char* name : kNames)
    for (Link l : {Link::ToFile, Link::Dangling, Link::ToFolder}) out.push_back({name, l});
  return out;
}

class LinkedNamesTest : public SynchroTest, public ::testing::WithParamInterface<LinkCase> {
 protected:
  void SetUp() override {
    SynchroTest::SetUp();
    layOutside(outside);
    keys = std::make_shared<device::fake::FakeKeyStore>();
    device::Services::install<device::KeyStore>(keys);
    GlobalVars::CONFIG_FILE = priv("config.xml");
    GlobalVars::SHARE_FILE = priv("share.jpg");
    server.setMedia({media(1, "a1"), media(2, "b2", "mp4", 70000)});
  }

  // Plants the link of kind l at path.
  void plant(const QString& path, Link l) {
    const QString target = l == Link::ToFile     ? outside.filePath("target")
                           : l == Link::Dangling ? outside.filePath("nowhere")
                                                 : outside.filePath("folder");
    ASSERT_TRUE(QFile::link(target, path));
  }

  // A run of the synchroniser, then the writes of the settings, the shared picture and the token.
  void storeEverything() {
    ASSERT_TRUE(run().completed);
    EXPECT_TRUE(WriteXmlConfig::writeXml());
    EXPECT_TRUE(core::files::writeAtomic(GlobalVars::SHARE_FILE, "jpeg bytes"));
    std::optional<bool> token;
    TwitterTokenFile::write(priv("tw.file"), {"key", "secret"}, nullptr, [&](bool ok) { token = ok; });
    ASSERT_TRUE(spinUntil([&] { return token.has_value(); }));
    EXPECT_TRUE(*token);
  }

  void expectContentStored() {
    EXPECT_TRUE(popups == std::vector<QString>{wifi()}) << "a failed run";
    EXPECT_EQ(read(priv("a1.png")), contentOf(1, 30000));
    EXPECT_EQ(read(priv("b2.mp4")), contentOf(2, 70000));
    EXPECT_EQ(read(priv("rules.xml")), kRules);
    EXPECT_TRUE(read(priv("medias.xml")).startsWith("<medias"));
    EXPECT_EQ(read(priv("config.xml")), WriteXmlConfig::content());
    EXPECT_EQ(read(priv("share.jpg")), "jpeg bytes");
    for (const char* name : {"a1.png", "b2.mp4", "rules.xml", "medias.xml", "config.xml", "share.jpg", "tw.file"})
      EXPECT_TRUE(isPlainFile(priv(name))) << name << " is not a plain file of the folder";
  }

  QTemporaryDir outside;
  std::shared_ptr<device::fake::FakeKeyStore> keys;
};

TEST_P(LinkedNamesTest, ALinkUnderANameTheAppWritesIsReplacedNeverFollowed) {
  const LinkCase c = GetParam();
  plant(priv(c.name), c.link);
  const auto before = snapshot(outside.path());

  storeEverything();

  EXPECT_EQ(snapshot(outside.path()), before) << "something outside the data folder was written";
  EXPECT_FALSE(isLink(priv(c.name))) << "the link is still there";
  expectContentStored();
}

INSTANTIATE_TEST_SUITE_P(Names, LinkedNamesTest, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<LinkCase>& info) {
                           QString n = QString::fromLatin1(info.param.name);
                           n.replace(QRegularExpression("[^A-Za-z0-9]"), "_");
                           return n.toStdString() + "_" + linkName(info.param.link);
                         });

// The data folder itself planted as a link: the app makes its own folder in the link's place.
TEST_F(SynchroTest, ALinkInPlaceOfTheDataFolderIsReplacedByAFolderOfTheApp) {
  QTemporaryDir outside;
  layOutside(outside);
  server.setMedia({media(1, "a1")});
  for (const char* to : {"folder", "target", "nowhere"}) {
    SCOPED_TRACE(to);
    DataStorage::reset();
    const QString folder = QDir(folders->storage).filePath("Wendrix");
    if (isLink(folder))
      QFile::remove(folder);
    else
      QDir(folder).removeRecursively();
    ASSERT_TRUE(QFile::link(outside.filePath(to), folder));
    const auto before = snapshot(outside.path());

    DataStorage::init();
    ASSERT_EQ(DataStorage::filePrivate(), folder);
    ASSERT_TRUE(run().completed);

    EXPECT_EQ(snapshot(outside.path()), before);
    EXPECT_FALSE(isLink(folder));
    EXPECT_EQ(read(priv("a1.png")), contentOf(1, 30000));
    EXPECT_EQ(read(priv("rules.xml")), kRules);
  }
}

}  // namespace
