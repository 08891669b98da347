#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "core/Loop.h"
#include "vesto/AssetManager.h"

namespace {

using vesto::AssetManager;

class AssetManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  void TearDown() override { core::Loop::runPending(); }

  QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
  void picture(const QString& name, QSize size = {4, 4}, QColor color = Qt::red) const {
    QDir().mkpath(QFileInfo(path(name)).absolutePath());
    QImage img(size, QImage::Format_ARGB32);
    img.fill(color);
    ASSERT_TRUE(img.save(path(name), "PNG"));
  }
  void file(const QString& name, const QByteArray& bytes) const {
    QDir().mkpath(QFileInfo(path(name)).absolutePath());
    QFile f(path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // Loads the queue and delivers every completion; checks that nothing came inside loadQueue.
  void load() {
    manager->loadQueue([this](double r) { reports.push_back(r); });
    EXPECT_TRUE(reports.empty()) << "reported inside loadQueue()";
    EXPECT_TRUE(manager->isLoading());
    core::Loop::runPending();
  }
  static QStringList namesOf(const std::vector<vesto::TexturePtr>& textures) {
    QStringList out;
    for (const auto& t : textures) out << t->name();
    return out;
  }

  QTemporaryDir dir;
  std::unique_ptr<AssetManager> manager = std::make_unique<AssetManager>();
  std::vector<double> reports;
};

TEST_F(AssetManagerTest, AFailingFileStillEndsWithExactlyOneReportOfOne) {
  picture("a.png");
  file("broken.png", "not a picture");
  file("bad.xml", "<open>");
  file("level.xml", "<level><row/></level>");
  manager->enqueueFolder(dir.path());
  EXPECT_EQ(manager->numQueued(), 4);
  load();

  ASSERT_EQ(reports.size(), 4u);  // one report per file, the last one 1
  EXPECT_EQ(std::count(reports.begin(), reports.end(), 1.0), 1);
  EXPECT_EQ(reports.back(), 1.0);
  EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
  EXPECT_GT(reports.front(), 0.0);
  EXPECT_FALSE(manager->isLoading());
  EXPECT_EQ(manager->failed().size(), 2);
  EXPECT_NE(manager->getTexture("a"), nullptr);
  EXPECT_EQ(manager->getTexture("broken"), nullptr);
  EXPECT_FALSE(manager->hasXml("bad"));
}

TEST_F(AssetManagerTest, AnEmptyQueueReportsOneOnALaterTurn) {
  manager->enqueueFolder(path("no-such-folder"));
  load();
  EXPECT_EQ(reports, std::vector<double>{1.0});
}

TEST_F(AssetManagerTest, PurgeCancelsTheLoadAndFreesEverything) {
  picture("a.png");
  picture("b.png");
  manager->enqueueFolder(dir.path());
  load();
  ASSERT_NE(manager->getTexture("a"), nullptr);

  reports.clear();
  manager->enqueueFolder(dir.path());
  manager->loadQueue([this](double r) { reports.push_back(r); });
  manager->purge();
  core::Loop::runPending();
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(manager->getTexture("a"), nullptr);
  EXPECT_TRUE(manager->textureNames().isEmpty());
  EXPECT_EQ(manager->numQueued(), 0);
  EXPECT_FALSE(manager->isLoading());

  // Purged from its own progress report, halfway: nothing more is told.
  manager->enqueueFolder(dir.path());
  manager->loadQueue([this](double r) {
    reports.push_back(r);
    manager->purge();
  });
  core::Loop::runPending();
  EXPECT_EQ(reports, std::vector<double>{0.5});

  // Destroyed from its report: no crash, no further call.
  reports.clear();
  manager->enqueueFolder(dir.path());
  manager->loadQueue([this](double r) {
    reports.push_back(r);
    manager.reset();
  });
  core::Loop::runPending();
  EXPECT_EQ(reports, std::vector<double>{0.5});
}

TEST_F(AssetManagerTest, NamesAreBaseNamesAndPrefixListsAreSorted) {
  for (const char* n : {"frame10.png", "frame2.png", "frame1.png", "other.png"}) picture(n);
  file("sub/level.one.xml", "<level/>");
  manager->enqueueFiles({"frame10.png", "frame2.png", "frame1.png", "other.png", "sub/level.one.xml"}, dir.path());
  load();
  EXPECT_EQ(namesOf(manager->getTextures("frame")), (QStringList{"frame1", "frame10", "frame2"}));
  EXPECT_EQ(manager->getTextures().size(), 4u);
  EXPECT_TRUE(manager->getTextures("zzz").empty());
  EXPECT_EQ(manager->getXml("level.one").documentElement().tagName(), "level");
  EXPECT_TRUE(manager->getXml("level").isNull());
  EXPECT_TRUE(manager->getXml("level.one.xml").isNull());
  EXPECT_EQ(manager->getTexture("frame1.png"), nullptr);
}

TEST_F(AssetManagerTest, APictureWithAnAtlasDescriptionGivesItsRegions) {
  // 40x20: red on the left half, blue on the right.
  QImage sheet(40, 20, QImage::Format_ARGB32);
  sheet.fill(Qt::red);
  for (int y = 0; y < 20; ++y)
    for (int x = 20; x < 40; ++x) sheet.setPixel(x, y, qRgb(0, 0, 255));
  ASSERT_TRUE(sheet.save(path("sheet.png")));
  file("sheet.xml",
       "<TextureAtlas imagePath=\"sheet.png\">"
       "<SubTexture name=\"right\" x=\"20\" y=\"0\" width=\"20\" height=\"20\"/>"
       "<SubTexture name=\"left\" x=\"0\" y=\"0\" width=\"20\" height=\"10\"/>"
       "</TextureAtlas>");
  manager->enqueueFolder(dir.path());
  load();

  auto right = manager->getTexture("right");
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(right->width(), 20);
  EXPECT_EQ(right->height(), 20);
  EXPECT_EQ(right->pixels().pixel(0, 0), qRgb(0, 0, 255));
  EXPECT_EQ(right->toImage().pixel(19, 19), qRgb(0, 0, 255));
  EXPECT_EQ(manager->getTexture("left")->pixels().size(), QSize(20, 10));
  EXPECT_EQ(manager->getTexture("left")->pixels().pixel(19, 9), qRgb(255, 0, 0));
  EXPECT_NE(manager->getTexture("sheet"), nullptr);  // the picture itself stays
  EXPECT_EQ(namesOf(manager->getTextures()), (QStringList{"left", "right", "sheet"}));
  EXPECT_TRUE(manager->hasXml("sheet"));
}

TEST_F(AssetManagerTest, ASecondCallerJoinsTheRunningLoad) {
  picture("a.png");
  picture("b.png");
  std::vector<double> second;
  manager->enqueueFiles({"a.png"}, dir.path());
  manager->loadQueue([this](double r) { reports.push_back(r); });
  manager->enqueueFiles({"b.png"}, dir.path());
  manager->loadQueue([&second](double r) { second.push_back(r); });
  core::Loop::runPending();
  EXPECT_EQ(reports.back(), 1.0);
  EXPECT_EQ(second.back(), 1.0);
  EXPECT_EQ(std::count(reports.begin(), reports.end(), 1.0), 1);
  EXPECT_EQ(std::count(second.begin(), second.end(), 1.0), 1);
  EXPECT_NE(manager->getTexture("b"), nullptr);
}

}  // namespace
