/*
 * Loads pictures and XML files from a temporary folder through vesto::AssetManager and checks the
 * progress reports, names and pixels that come out. A test writes its files with picture() and
 * file(), queues them, calls loadQueue and then turns the event loop, because pictures are decoded
 * in the background and results are handed over on the loop. The fixture's load() does those last
 * steps in one go and expects an empty reports list, so tests that load again clear it first.
 * Several tests purge or destroy the manager in the middle of this, after which no further report
 * may arrive.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "core/Clock.h"
#include "core/FrameHub.h"
#include "LoopDrain.h"
#include "core/Loop.h"
#include "vesto/AssetManager.h"
#include "vesto/Image.h"
#include "vesto/Renderer.h"
#include "vesto/Stage.h"

namespace {

using vesto::AssetManager;

class AssetManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  void TearDown() override {
    // The manager goes first, so that settling also proves that work it left behind comes to an
    // end. Some tests have already reset it, which makes this a no-op.
    manager.reset();
    EXPECT_TRUE(settled());
  }

  static void turn() { loopdrain::turn(); }
  template <class Pred>
  static bool drainUntil(Pred done) {
    return loopdrain::until(done);
  }
  static bool settled() { return loopdrain::settle(); }

  QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
  // Names may contain folders, such as old/p0.png, so the folder is created first. ASSERT_TRUE
  // needs a void function and leaves only this helper when it fails; the test itself goes on.
  void picture(const QString& name, QSize size = {4, 4}, QColor color = Qt::red) const {
    QDir().mkpath(QFileInfo(path(name)).absolutePath());
    QImage img(size, QImage::Format_ARGB32);
    img.fill(color);
    ASSERT_TRUE(img.save(path(name), "PNG"));
  }
  void file(const QString& name, const QByteArray& bytes) const {
    QDir().mkpath(QFileInfo(path(name)).absolutePath());
    // Closed when the helper returns, so the bytes are written out before a load reads them.
    QFile f(path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // Loads the queue and delivers every completion; checks that nothing came inside loadQueue.
  void load() {
    // Reports must be empty on entry, as the check below cannot tell an old report from one made
    // inside loadQueue().
    manager->loadQueue([this](double r) { reports.push_back(r); });
    EXPECT_TRUE(reports.empty()) << "reported inside loadQueue()";
    EXPECT_TRUE(manager->isLoading());
    EXPECT_TRUE(drainUntil([this] { return !reports.empty() && reports.back() == 1.0; }));
    // Turning the loop on after the final 1.0 brings out any surplus report, which the callers
    // then see in the list.
    EXPECT_TRUE(settled());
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

// Two of the four files cannot be read: one is no picture, the other has an unclosed element. They
// still count as progress, giving four rising reports; if a failure went unreported, the last
// report would not reach 1 and callers would wait forever.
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
  // A folder that does not exist queues nothing. The single 1.0 still comes from the loop and not
  // from inside loadQueue(), so callers need no special case for an empty queue.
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
  // Purging before the loop has turned: both files are queued and the load is under way, yet no
  // report comes and the textures of the earlier load are gone too.
  manager->purge();
  ASSERT_TRUE(settled());
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(manager->getTexture("a"), nullptr);
  EXPECT_TRUE(manager->textureNames().isEmpty());
  EXPECT_EQ(manager->numQueued(), 0);
  EXPECT_FALSE(manager->isLoading());

  // Purged from its own progress report, halfway: nothing more is told.
  manager->enqueueFolder(dir.path());
  // With two files the first report is 0.5. The purge inside it has to stop the second, so 1.0
  // does not come.
  manager->loadQueue([this](double r) {
    reports.push_back(r);
    manager->purge();
  });
  ASSERT_TRUE(settled());
  EXPECT_EQ(reports, std::vector<double>{0.5});

  // Destroyed from its report: no crash, no further call.
  reports.clear();
  manager->enqueueFolder(dir.path());
  // The manager is destroyed by a callback it is itself calling, so it must not touch its own
  // members once the callback returns. The report is stored first, since the running lambda may go
  // together with the manager.
  manager->loadQueue([this](double r) {
    reports.push_back(r);
    manager.reset();
  });
  ASSERT_TRUE(settled());
  EXPECT_EQ(reports, std::vector<double>{0.5});
}

TEST_F(AssetManagerTest, NamesAreBaseNamesAndPrefixListsAreSorted) {
  for (const char* n : {"frame10.png", "frame2.png", "frame1.png", "other.png"}) picture(n);
  file("sub/level.one.xml", "<level/>");
  manager->enqueueFiles({"frame10.png", "frame2.png", "frame1.png", "other.png", "sub/level.one.xml"}, dir.path());
  load();
  // Sorting is by text and not by number, so frame10 comes before frame2.
  EXPECT_EQ(namesOf(manager->getTextures("frame")), (QStringList{"frame1", "frame10", "frame2"}));
  EXPECT_EQ(manager->getTextures().size(), 4u);
  EXPECT_TRUE(manager->getTextures("zzz").empty());
  // Only the folder and the last extension are dropped: sub/level.one.xml becomes level.one.
  // Neither a shorter nor a longer form finds it.
  EXPECT_EQ(manager->getXml("level.one").documentElement().tagName(), "level");
  EXPECT_TRUE(manager->getXml("level").isNull());
  EXPECT_TRUE(manager->getXml("level.one.xml").isNull());
  EXPECT_EQ(manager->getTexture("frame1.png"), nullptr);
}

TEST_F(AssetManagerTest, APictureWithAnAtlasDescriptionGivesItsRegions) {
  // 40x20: red on the left half, blue on the right.
  QImage sheet(40, 20, QImage::Format_ARGB32);
  sheet.fill(Qt::red);
  // Columns 20 to 39 turn blue, so a region cut at the wrong offset shows the wrong colour.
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
  // Pixel (0, 0) of the region is (20, 0) of the sheet. A region's pixels() must be cut to its own
  // size, 20x20 here and 20x10 for the left one, not the whole 40x20 picture.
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
  // Queued while the first load is running, and picked up by the second loadQueue call.
  manager->enqueueFiles({"b.png"}, dir.path());
  manager->loadQueue([&second](double r) { second.push_back(r); });
  // Waits for the second caller alone. By then the first must have had its 1.0 as well, and
  // neither may get it twice, even though the queue grew in between.
  ASSERT_TRUE(drainUntil([&] { return !second.empty() && second.back() == 1.0; }));
  EXPECT_EQ(reports.back(), 1.0);
  EXPECT_EQ(second.back(), 1.0);
  EXPECT_EQ(std::count(reports.begin(), reports.end(), 1.0), 1);
  EXPECT_EQ(std::count(second.begin(), second.end(), 1.0), 1);
  EXPECT_NE(manager->getTexture("b"), nullptr);
}

TEST_F(AssetManagerTest, FilesReachTheLoopOnePerTurnWithFramesBetween) {
  // On the test clock: each turn of the loop is followed by a frame that renders the picture
  // handed over last. A folder must not arrive in one turn.
  auto clock = std::make_shared<core::ManualClock>();
  core::Clock::install(clock);
  const std::vector<QColor> colours{Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta};
  for (std::size_t i = 0; i < colours.size(); ++i) picture(QString("p%1.png").arg(i), {64, 64}, colours[i]);
  manager->enqueueFolder(dir.path());

  vesto::Stage stage(64, 64);
  auto shown = std::make_shared<vesto::Image>(nullptr);
  stage.addChild(shown);
  int frame = 0;
  std::map<int, int> handedInFrame;  // frame -> files handed over before it was rendered
  std::vector<QRgb> rendered;        // the pixel of each frame that followed a hand-over
  // Runs inside turn(), before the frame of that pass is rendered, so the count is kept under the
  // number of the coming frame. The textures are sorted by name, which makes the last one the
  // newest as long as files arrive in queue order.
  manager->loadQueue([&](double r) {
    reports.push_back(r);
    ++handedInFrame[frame];
    const auto all = manager->getTextures("p");
    if (!all.empty()) shown->setTexture(all.back());
  });
  QImage target;
  // Bounds the wait at ten seconds, so a load that stalls fails the checks below instead of
  // hanging.
  const QDeadlineTimer deadline(10000);
  while ((reports.empty() || reports.back() < 1.0) && !deadline.hasExpired()) {
    // A decode may not be ready in a given turn. Only passes that brought a report add a pixel,
    // which keeps rendered in step with the files.
    const std::size_t before = reports.size();
    turn();
    clock->advance(25);
    core::FrameHub::get().tick(0.025);
    vesto::Renderer::render(stage, target, QSize(64, 64));
    if (reports.size() > before) rendered.push_back(target.pixel(32, 32));
    ++frame;
  }
  // Uninstalled ahead of the assertions, because a failing ASSERT leaves the test at once and
  // would keep the test clock installed for the following ones.
  core::Clock::install(nullptr);

  ASSERT_EQ(reports.size(), colours.size());
  EXPECT_EQ(reports.back(), 1.0);
  EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
  for (const auto& [f, n] : handedInFrame) EXPECT_EQ(n, 1) << "files handed over before frame " << f;
  EXPECT_EQ(handedInFrame.size(), colours.size()) << "progress seen in too few frames";
  // Each of those frames showed the newest picture: p0, p1, ... in queue order.
  ASSERT_EQ(rendered.size(), colours.size());
  for (std::size_t i = 0; i < colours.size(); ++i) EXPECT_EQ(rendered[i], colours[i].rgb()) << i;
}

TEST_F(AssetManagerTest, PurgeOrDestructionWhileDecodingDeliversNothingStale) {
  // Big pictures, so that their decodes are still running when the purge comes.
  for (int i = 0; i < 4; ++i) picture(QString("old/p%1.png").arg(i), {1500, 1500}, Qt::red);
  picture("new/p0.png", {4, 4}, Qt::blue);
  picture("new/q.png", {4, 4}, Qt::blue);

  manager->enqueueFolder(path("old"));
  std::vector<double> stale;
  // Has its own list, so that a late report from the purged load cannot be mistaken for one of the
  // new load.
  manager->loadQueue([&stale](double r) { stale.push_back(r); });
  manager->purge();
  // A new load right away, with a picture of the same name as a stale one.
  manager->enqueueFolder(path("new"));
  load();
  EXPECT_TRUE(stale.empty());
  EXPECT_EQ(reports, (std::vector<double>{0.5, 1.0}));
  EXPECT_EQ(manager->textureNames(), (QStringList{"p0", "q"}));
  ASSERT_NE(manager->getTexture("p0"), nullptr);
  // The purged p0 is 1500 wide and red, the new one 4 wide and blue. Width and colour together
  // show that no stale decode has overwritten it.
  EXPECT_EQ(manager->getTexture("p0")->width(), 4);
  EXPECT_EQ(manager->getTexture("p0")->pixels().pixel(0, 0), QColor(Qt::blue).rgb());

  // Destroyed while its decodes run: they finish and are dropped unseen.
  manager->enqueueFolder(path("old"));
  manager->loadQueue([&stale](double r) { stale.push_back(r); });
  // The count is static, so it can be read when the manager is gone. It must drop to 0 as soon as
  // the manager is destroyed, without waiting for the decodes to finish.
  EXPECT_GT(AssetManager::pendingHandOvers(), 0);
  manager.reset();
  EXPECT_EQ(AssetManager::pendingHandOvers(), 0);
  ASSERT_TRUE(settled());
  EXPECT_TRUE(stale.empty());
}

TEST_F(AssetManagerTest, APrefetchedFolderLoadsAsAPlainLoadDoes) {
  const std::vector<QColor> colours{Qt::red, Qt::green, Qt::blue, Qt::yellow};
  for (std::size_t i = 0; i < colours.size(); ++i) picture(QString("p%1.png").arg(i), {8, 8}, colours[i]);
  file("level.xml", "<level/>");

  // Read ahead to the end; then one picture changes before the load.
  manager->prefetchFolder(dir.path());
  ASSERT_TRUE(settled());
  // p1 has been read ahead as an 8x8 green picture. The load must notice that the file changed
  // since and decode it anew, while the untouched files still come out as they were.
  picture("p1.png", {16, 16}, Qt::black);
  manager->enqueueFolder(dir.path());
  load();
  // Five files, so each report adds a fifth; reading ahead makes no reports and does not shorten
  // the count.
  EXPECT_EQ(reports, (std::vector<double>{0.2, 0.4, 0.6, 0.8, 1.0}));
  EXPECT_EQ(manager->getTexture("p1")->width(), 16);
  EXPECT_EQ(manager->getTexture("p1")->pixels().pixel(0, 0), QColor(Qt::black).rgb());
  for (int i : {0, 2, 3})
    EXPECT_EQ(manager->getTexture(QString("p%1").arg(i))->pixels().pixel(0, 0), colours[i].rgb()) << i;
  EXPECT_EQ(manager->getXml("level").documentElement().tagName(), "level");

  // Loaded while the reads ahead still run: each file still arrives once, in order.
  manager->purge();
  // The first part left five reports here, and load() insists on an empty list.
  reports.clear();
  manager->prefetchFolder(dir.path());
  manager->enqueueFolder(dir.path());
  load();
  EXPECT_EQ(reports.size(), 5u);
  EXPECT_EQ(manager->textureNames(), (QStringList{"p0", "p1", "p2", "p3"}));
  EXPECT_TRUE(manager->failed().isEmpty());

  // Purged or destroyed with reads ahead in flight: nothing is left behind.
  manager->prefetchFolder(dir.path());
  // Leaves one read-ahead cancelled by the purge and a second one running when the manager is
  // destroyed; the loop has to settle after both.
  manager->purge();
  manager->prefetchFolder(dir.path());
  manager.reset();
  EXPECT_TRUE(settled());
}

TEST(AssetManagerPool, DecodesOnOneThreadLessThanTheCores) {
  // Leaves one core for the thread that runs the loop: 8 cores give 7 decoders. A single core
  // would give 0, and the lower bound keeps one.
  EXPECT_EQ(AssetManager::decoderThreads(), std::max(1, QThread::idealThreadCount() - 1));
}

}  // namespace
