/*
 * Checks how media XML becomes records, how two media lists are compared, and which names may be
 * used for stored files. Parsing returns a list and also fills a global dictionary, which the
 * lookups by id then read. That dictionary outlives a parse, so the fixture resets the globals
 * around each test. The comparison tests build their records directly, and the name tests run
 * without the fixture.
 */
#include <gtest/gtest.h>

#include "core/XmlTree.h"
#include "globalvars/GlobalVars.h"
#include "synchro/rules/MediaManager.h"
#include "synchro/rules/MediaXmlHelper.h"

namespace {

class MediaXmlHelperTest : public ::testing::Test {
 protected:
  void SetUp() override { GlobalVars::reset(); }
  void TearDown() override { GlobalVars::reset(); }

  // EXPECT is used because ASSERT cannot return from a function with a result. A document that
  // fails to parse is reported and yields an empty list, so the missing tree is not dereferenced.
  static MediaList parse(const QString& xml) {
    const core::xml::TreeParsed doc = core::xml::parseTree(xml.toUtf8());
    EXPECT_TRUE(doc.ok()) << doc.error.toStdString();
    return doc.ok() ? MediaXmlHelper::parse(*doc.tree) : MediaList();
  }
  // This helper takes the id before the version, while the constructor takes the version first.
  static std::shared_ptr<MediaVo> media(const char* fileId, int id = 0, int version = 1) {
    return std::make_shared<MediaVo>("jpg", fileId, "", version, id, "Picture");
  }
  // Keeps order and duplicates, so the comparisons below check both.
  static QStringList ids(const MediaList& list) {
    QStringList out;
    for (const auto& m : list) out << m->fileId;
    return out;
  }
};

TEST_F(MediaXmlHelperTest, ReadsEveryFieldAndFillsTheDictionary) {
  const MediaList list = parse(QStringLiteral(R"(<medias>
    <media><extension>mp4</extension><fileID>a1</fileID><fileName>intro.mp4</fileName>
      <version>3</version><id>12</id><type>Video</type></media>
    <m><extension>png</extension><fileid>lower</fileid><id>13</id><version>x</version></m>
  </medias>)"));
  ASSERT_EQ(list.size(), 2u);
  const MediaVo& v = *list[0];
  EXPECT_EQ(v.extension, "mp4");
  EXPECT_EQ(v.fileId, "a1");
  EXPECT_EQ(v.fileName, "intro.mp4");
  EXPECT_EQ(v.version, 3);
  EXPECT_EQ(v.id, 12);
  EXPECT_EQ(v.type, "Video");
  // The identity element is spelled "fileID"; another spelling gives "".
  EXPECT_EQ(list[1]->fileId, "");
  // The text "x" is not a number and reads as 0, while the missing type on the next line reads as
  // empty text.
  EXPECT_EQ(list[1]->version, 0);
  EXPECT_EQ(list[1]->type, "");
  // Pointers are compared: the dictionary holds the same record objects as the list.
  EXPECT_EQ(GlobalVars::MEDIAS_DICT.at(12), list[0]);
  EXPECT_EQ(GlobalVars::MEDIAS_DICT.at(13), list[1]);
}

TEST_F(MediaXmlHelperTest, DuplicateIdsStayInTheListTheLaterWinsTheDictionary) {
  const MediaList list =
      parse(QStringLiteral("<m><x><fileID>first</fileID><id>5</id></x><x><fileID>second</fileID><id>5</id></x></m>"));
  ASSERT_EQ(list.size(), 2u);
  // Both records use key 5, so the second replaces the first in the dictionary while the list
  // keeps both.
  EXPECT_EQ(GlobalVars::MEDIAS_DICT.at(5), list[1]);
}

TEST_F(MediaXmlHelperTest, ParsesNeverEmptyTheDictionary) {
  parse(QStringLiteral("<m><x><fileID>old</fileID><id>1</id></x></m>"));
  EXPECT_TRUE(parse(QStringLiteral("<m/>")).empty());
  parse(QStringLiteral("<m><x><fileID>new</fileID><id>2</id></x></m>"));
  // Id 1 comes from the first parse and id 2 from the third; the empty document between them
  // removed nothing. The old record is still there although its list was discarded.
  ASSERT_EQ(GlobalVars::MEDIAS_DICT.size(), 2u);
  EXPECT_EQ(GlobalVars::MEDIAS_DICT.at(1)->fileId, "old");
}

TEST_F(MediaXmlHelperTest, ComparisonIsByFileIdAlone) {
  struct Case {
    const char* name;
    MediaList oldList, newList;
    QStringList download, remove;
  };
  const auto a = media("a", 1, 1), b = media("b", 2), c = media("c", 3);
  // Shares only the fileId "a" with the first record. Version 9 against 1 still causes neither a
  // download nor a removal.
  const auto aChanged = std::make_shared<MediaVo>("mp4", "a", "other", 9, 99, "Video");
  const auto upperA = media("A", 1);
  const Case cases[] = {
      {"same lists", {a, b}, {a, b}, {}, {}},
      {"one added, one removed", {a, b}, {b, c}, {"c"}, {"a"}},
      {"changed version, extension, type and id under the same fileId", {a}, {aChanged}, {}, {}},
      {"empty old list", {}, {a, b}, {"a", "b"}, {}},
      {"empty new list", {a, b}, {}, {}, {"a", "b"}},
      {"case matters", {a}, {upperA}, {"A"}, {"a"}},
      {"duplicates are all kept, in list order", {c, a}, {b, a, b}, {"b", "b"}, {"c"}},
  };
  for (const Case& k : cases) {
    // Both calls take the old list first. Going from {a, b} to {b, c}, c is missing from the old
    // list and is downloaded, while a is missing from the new one and is removed.
    EXPECT_EQ(ids(MediaXmlHelper::mediaToDownload(k.oldList, k.newList)), k.download) << k.name;
    EXPECT_EQ(ids(MediaXmlHelper::mediaToDelete(k.oldList, k.newList)), k.remove) << k.name;
  }
  // The results hold the lists' own records.
  EXPECT_EQ(MediaXmlHelper::mediaToDownload({}, {a}).at(0), a);
}

TEST_F(MediaXmlHelperTest, LookupsById) {
  parse(QStringLiteral(R"(<m>
    <x><extension>mp4</extension><fileID>a1</fileID><id>1</id><type>Video</type></x>
    <x><extension>jpg</extension><fileID>p2</fileID><id>2</id><type>video</type></x>
    <x><extension>mp4</extension><fileID>../../config</fileID><id>4</id><type>Video</type></x>
  </m>)"));
  // The URL joins fileId and extension with a dot, while the name is the fileId alone.
  EXPECT_EQ(MediaManager::getMediaUrl(1), "a1.mp4");
  EXPECT_EQ(MediaManager::getMediaName(2), "p2");
  EXPECT_TRUE(MediaManager::isVideo(1));
  EXPECT_FALSE(MediaManager::isVideo(2));  // exactly "Video"
  // An unknown id gives a null string, which is stricter than an empty one.
  EXPECT_TRUE(MediaManager::getMediaUrl(-1).isNull());
  EXPECT_TRUE(MediaManager::getMediaName(3).isNull());
  EXPECT_FALSE(MediaManager::isVideo(3));
  // A record whose name is not a plain file name is never looked up.
  EXPECT_TRUE(MediaManager::getMediaUrl(4).isNull());
  // The type is exactly "Video", so the false result comes from the name and not from the type.
  EXPECT_FALSE(MediaManager::isVideo(4));
}

TEST(MediaVoNames, OnlyPlainNamesAreSafe) {
  struct Case {
    QString text;
    bool safe;
  };
  // The accepted samples use ASCII letters, digits, underscore and hyphen, up to 64 characters. A
  // dot is refused anywhere, so the one that storedFileName() adds is the only one in the result.
  const Case cases[] = {
      {QStringLiteral("a1"), true},
      {QStringLiteral("Intro_Video-2"), true},
      {QString(64, QLatin1Char('x')), true},
      {QString(65, QLatin1Char('x')), false},
      {QStringLiteral(""), false},
      {QString(), false},
      {QStringLiteral("."), false},
      {QStringLiteral(".."), false},
      {QStringLiteral("a.b"), false},
      {QStringLiteral("../rules"), false},
      {QStringLiteral("a/b"), false},
      {QStringLiteral("a\\b"), false},
      {QStringLiteral("/etc"), false},
      {QStringLiteral("C:x"), false},
      {QStringLiteral("a b"), false},
      {QStringLiteral("a\nb"), false},
      {QStringLiteral("~"), false},
      {QString::fromUtf8("caf\xC3\xA9"), false},
      {QString::fromUtf8("\xEF\xBC\x8F"), false},  // full-width solidus
      {QString(QChar(0)), false},
  };
  for (const Case& c : cases) EXPECT_EQ(MediaVo::isSafeName(c.text), c.safe) << c.text.toStdString();
}

TEST(MediaVoNames, BothPartsOfTheStoredNameMustBeSafe) {
  EXPECT_TRUE(MediaVo("mp4", "a1").hasSafeNames());
  EXPECT_EQ(MediaVo("mp4", "a1").storedFileName(), "a1.mp4");
  // The extension comes first in the constructor. Here the dot in the fileId is refused; in the
  // next two lines the extension fails, first for being empty and then for its slash.
  EXPECT_FALSE(MediaVo("xml", "rules.").hasSafeNames());
  EXPECT_FALSE(MediaVo("", "rules").hasSafeNames());
  EXPECT_FALSE(MediaVo("xml/..", "a").hasSafeNames());
  EXPECT_FALSE(MediaVo("mp4", "").hasSafeNames());
}

TEST(MediaVoNames, TheAppsOwnFilesCannotBeNamed) {
  // There is no fixture here, so the test resets the globals itself: first for the default paths,
  // and at the end to drop the changed one.
  GlobalVars::reset();
  for (const char* name : {"rules", "medias", "RULES", "Medias"})
    EXPECT_FALSE(MediaVo("xml", name).hasSafeNames()) << name;
  // The joined name, tw.file, is what is reserved. Case is ignored, as share.JPG shows, and the
  // whole name must match, so rules2.xml is allowed.
  EXPECT_FALSE(MediaVo("file", "tw").hasSafeNames());
  EXPECT_FALSE(MediaVo("JPG", "share").hasSafeNames());
  EXPECT_TRUE(MediaVo("xml", "rules2").hasSafeNames());
  // The reserved names follow the configured path: its last part, lists-r.dat, is refused once it
  // is set.
  GlobalVars::RULES_XML = QStringLiteral("/data/private/lists-r.dat");
  EXPECT_FALSE(MediaVo("dat", "lists-r").hasSafeNames());
  GlobalVars::reset();
}

}  // namespace
