/*
 * Checks that writing, moving and removing files act on the name itself and not on what a link
 * under that name leads to. A Scene holds a folder to write in and, beside it, an outside area;
 * plant() puts a link into the folder, an operation from core::files runs, and outside() is
 * compared before and after. The name itself is then examined with kindOf() and read().
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "core/Files.h"

namespace {

namespace files = core::files;

// Gives empty bytes for a file that can't be opened, so a missing file and an empty one look
// alike; the tests compare with non-empty content.
QByteArray read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Uses lstat, which doesn't follow a symbolic link, so a link that was left in place shows as
// S_IFLNK and not as the file behind it. Gives -1 when nothing has the name.
int kindOf(const QString& path) {
  struct stat st;
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & S_IFMT) : -1;
}

// A folder to write in and, beside it, what a planted name may lead to.
struct Scene {
  QTemporaryDir root;
  QString in, target, folder;
  Scene() {
    in = root.filePath("in");
    target = root.filePath("out/target");
    folder = root.filePath("out/folder");
    QDir().mkpath(in);
    // Also creates "out", which must exist before the target can be written into it.
    QDir().mkpath(folder);
    write(target, "outside");
  }
  QString name() const { return in + "/name"; }
  // What lies outside the folder written in.
  QStringList outside() const {
    QStringList out = QDir(root.filePath("out")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    out << QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    // The content counts as well as the names: a write through a link would change these bytes and
    // leave both listings as they were.
    out << QString::fromLatin1(read(target));
    return out;
  }
};

enum class Planted { LinkToFile, DanglingLink, LinkToFolder, HardLink };

// A failed ASSERT here returns from plant() only; the calling test is marked as failed but goes
// on.
void plant(const Scene& s, Planted p) {
  const QByteArray name = QFile::encodeName(s.name());
  switch (p) {
    case Planted::LinkToFile:
      ASSERT_EQ(::symlink(QFile::encodeName(s.target).constData(), name.constData()), 0);
      break;
    case Planted::DanglingLink:
      // Nothing is ever created at "out/nowhere". A writer that followed the link would create it,
      // and outside() would list a new name.
      ASSERT_EQ(::symlink(QFile::encodeName(s.root.filePath("out/nowhere")).constData(), name.constData()), 0);
      break;
    case Planted::LinkToFolder:
      ASSERT_EQ(::symlink(QFile::encodeName(s.folder).constData(), name.constData()), 0);
      break;
    case Planted::HardLink:
      // A hard link is a regular file to lstat, so kindOf() can't tell it from a new file; only
      // the target's unchanged content shows that the name was given a file of its own.
      ASSERT_EQ(::link(QFile::encodeName(s.target).constData(), name.constData()), 0);
      break;
  }
}

struct Writer {
  const char* what;
  std::function<bool(const Scene&)> write;
  // Appending goes on with the file under the name, whatever other names it has.
  bool appends = false;
};

TEST(FilesTest, EveryWriterReplacesWhatIsPlantedUnderItsNameAndLeavesTheTargetAlone) {
  const std::vector<Writer> writers = {
      {"writeAtomic", [](const Scene& s) { return files::writeAtomic(s.name(), "new"); }},
      {"writeAtomicPrivate", [](const Scene& s) { return files::writeAtomicPrivate(s.name(), "new"); }},
      {
          "FileStream replace",
          [](const Scene& s) {
            files::FileStream f;
            return f.open(s.name(), files::FileStream::Mode::Replace) && f.write("new") && f.position() == 3 &&
                   f.close();
          },
      },
      {"FileStream append",
       [](const Scene& s) {
         files::FileStream f;
         return f.open(s.name(), files::FileStream::Mode::Append) && f.write("new") && f.close();
       },
       true},
      {"move onto it",
       [](const Scene& s) {
         // The source lies in the same folder, so the later listing of just "name" also proves
         // that the move took the source away.
         write(s.in + "/source", "new");
         return files::move(s.in + "/source", s.name());
       }},
  };
  for (const Writer& w : writers)
    for (Planted p : {Planted::LinkToFile, Planted::DanglingLink, Planted::LinkToFolder, Planted::HardLink}) {
      // Appending to a hard link changes the file it shares with the target, so the comparison of
      // outside() below doesn't apply.
      if (w.appends && p == Planted::HardLink) continue;
      SCOPED_TRACE(std::string(w.what) + ", planted kind " + std::to_string(int(p)));
      // A new scene for every pair, because the writer replaces the planted name.
      Scene s;
      plant(s, p);
      const QStringList before = s.outside();
      EXPECT_TRUE(w.write(s));
      EXPECT_EQ(s.outside(), before);
      EXPECT_EQ(kindOf(s.name()), int(S_IFREG));
      // Holds for appending too: the link gives way to a new file, so the result is "new" and not
      // "outsidenew".
      EXPECT_EQ(read(s.name()), "new");
      // No temporary file stays behind.
      EXPECT_EQ(QDir(s.in).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"name"});
    }
}

TEST(FilesTest, RemoveTakesALinkAwayButNeverItsTargetOrAFolder) {
  for (Planted p : {Planted::LinkToFile, Planted::DanglingLink, Planted::LinkToFolder}) {
    SCOPED_TRACE(int(p));
    Scene s;
    write(s.folder + "/inside", "kept");
    plant(s, p);
    const QStringList before = s.outside();
    EXPECT_TRUE(files::remove(s.name()));
    // Since lstat sees dangling links as well, -1 means that the link itself is gone.
    EXPECT_EQ(kindOf(s.name()), -1);
    EXPECT_EQ(s.outside(), before);
    EXPECT_EQ(read(s.folder + "/inside"), "kept");
  }
  // Here remove() is given a real folder with a file in it, not a link to one: it must refuse and
  // leave the content.
  Scene s;
  write(s.folder + "/inside", "kept");
  EXPECT_FALSE(files::remove(s.folder));
  EXPECT_EQ(read(s.folder + "/inside"), "kept");
}

TEST(FilesTest, MoveTakesNoLinkForTheFileToMove) {
  Scene s;
  plant(s, Planted::LinkToFile);
  EXPECT_FALSE(files::move(s.name(), s.in + "/moved"));
  EXPECT_EQ(kindOf(s.in + "/moved"), -1);
  EXPECT_EQ(read(s.target), "outside");
}

}  // namespace
