/*
 * Drives two native extension wrappers against a fake extension host, with the extension offered,
 * with single functions missing and with no extension at all. A wrapper takes its context when it
 * is built, so a test adds or removes extensions first and creates the wrapper afterwards. Calls
 * going out are read back from the fake's call list; status messages coming in reach the wrapper's
 * listeners, which write to the shared event list. The resize tests run without an extension and
 * work on real files in a temporary folder.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "core/Files.h"
#include "core/Loop.h"
#include "device/Fakes.h"
#include "device/Services.h"
#include "nativeExtensions/KorvelAne.h"
#include "nativeExtensions/MyQuabrioANE.h"

namespace {

using device::Services;
namespace fake = device::fake;

class NativeExtensionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A new fake for every test, installed before any wrapper exists, so no extension or recorded
    // call carries over.
    exts = std::make_shared<fake::FakeExtensions>();
    Services::install<device::Extensions>(exts);
  }
  void TearDown() override {
    // Queued work runs while the fake is still installed and the fixture still exists; the
    // listeners hold a pointer to the fixture.
    core::Loop::runPending();
    Services::reset();
  }
  // Records the wrapper's COMPLETE and ERROR events.
  std::vector<std::string> events;
  template <class W>
  void listen(W& wrapper) {
    // Both types go into one list, so comparing the list also catches a second event or one of the
    // wrong type.
    for (const auto& type : {W::COMPLETE, W::ERROR})
      wrapper.addEventListener(type, nullptr, "e", [this](core::Event& e) { events.push_back(e.type()); });
  }
  // Writing the same name again replaces the content. A failed write marks the test as failed but
  // still returns the path.
  QString file(const QString& name, const QByteArray& content) {
    const QString path = dir.path() + "/" + name;
    EXPECT_TRUE(core::files::writeAtomic(path, content));
    return path;
  }

  QTemporaryDir dir;
  // Shared with Services, so extensions added here are the ones that wrappers find.
  std::shared_ptr<fake::FakeExtensions> exts;
};

TEST_F(NativeExtensionsTest, MoveWithoutTheExtensionReplacesAnExistingFile) {
  auto media = std::make_shared<MyQuabrioANE>();
  EXPECT_FALSE(media->hasContext());
  const QString dst = file("7.mp4", "old");
  const QString src = file("7.mp4.download", "new");
  EXPECT_TRUE(media->moveFile(src, dst));
  EXPECT_EQ(core::files::readAll(dst).data, QByteArray("new"));
  EXPECT_FALSE(core::files::exists(src));
  // A missing source is reported, and the file in place is kept.
  EXPECT_FALSE(media->moveFile(src, dst));
  EXPECT_EQ(core::files::readAll(dst).data, QByteArray("new"));
}

TEST_F(NativeExtensionsTest, MoveGoesNativeWhenOfferedAndFallsBackWhenNot) {
  auto ext = exts->add(MyQuabrioANE::EXTENSION_ID);
  // An empty answer stands for a native function that returns nothing, and the wrapper must count
  // it as success.
  ext->answer(QStringLiteral("moveFile"), QVariant());
  auto media = std::make_shared<MyQuabrioANE>();
  ASSERT_TRUE(media->hasContext());
  EXPECT_EQ(exts->requests.back().contextType, QStringLiteral("myQuabrioANE"));
  const QString src = file("a.download", "data");
  EXPECT_TRUE(media->moveFile(src, dir.path() + "/a"));
  ASSERT_EQ(ext->calls.size(), 1u);
  EXPECT_EQ(ext->calls[0].args, (QVariantList{src, dir.path() + "/a"}));
  EXPECT_TRUE(core::files::exists(src)) << "the native side moves, not the wrapper";

  // Only an explicit false from the native side turns into a failed move.
  ext->answer(QStringLiteral("moveFile"), false);
  EXPECT_FALSE(media->moveFile(src, dir.path() + "/a"));

  // The context stays open and just this function is gone. The wrapper then moves the file itself,
  // which works because the fake left the source in place.
  ext->functions.erase(QStringLiteral("moveFile"));
  EXPECT_TRUE(media->moveFile(src, dir.path() + "/a"));
  EXPECT_EQ(core::files::readAll(dir.path() + "/a").data, QByteArray("data"));
}

TEST_F(NativeExtensionsTest, GettersAnswerNeutrallyWhenTheNativeSideCannotTell) {
  // Both extensions exist but no function has an answer yet, so each getter has to fall back to
  // its own neutral value.
  auto ext = exts->add(MyQuabrioANE::EXTENSION_ID);
  exts->add(KorvelAne::EXTENSION_ID);
  auto media = std::make_shared<MyQuabrioANE>();
  auto player = std::make_shared<KorvelAne>();
  EXPECT_EQ(media->getDeviceName(), QString(""));
  // Qt treats a null string and an empty one as equal, so the comparison above cannot tell them
  // apart. The media getter must give empty, while the player getters below give null.
  EXPECT_FALSE(media->getDeviceName().isNull());
  EXPECT_EQ(media->getDeviceID(), QString(""));
  EXPECT_TRUE(player->getBrand().isNull());
  EXPECT_TRUE(player->getModel().isNull());
  ext->answer(QStringLiteral("getDeviceID"), QStringLiteral("abc-123"));
  EXPECT_EQ(media->getDeviceID(), QStringLiteral("abc-123"));
  // Player controls the extension lacks are swallowed.
  EXPECT_NO_THROW(player->play());
  EXPECT_NO_THROW(player->togglePlayAll());
  // Without any extension the media getters stay neutral too.
  exts->remove(MyQuabrioANE::EXTENSION_ID);
  EXPECT_EQ(std::make_shared<MyQuabrioANE>()->getDeviceName(), QString(""));
}

TEST_F(NativeExtensionsTest, PlayerWithoutTheExtensionCannotBeCreated) {
  try {
    // The constructor itself throws, so unlike the media wrapper there is no player object without
    // a context. The message is compared exactly, and changing its wording breaks this test.
    KorvelAne player;
    FAIL() << "created without the extension";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Player Ane not supported for this plateform.");
  }
}

TEST_F(NativeExtensionsTest, OnlyASuccessLevelCompletes) {
  auto mediaExt = exts->add(MyQuabrioANE::EXTENSION_ID);
  auto playerExt = exts->add(KorvelAne::EXTENSION_ID);
  auto media = std::make_shared<MyQuabrioANE>();
  auto player = std::make_shared<KorvelAne>();
  listen(*media);
  listen(*player);
  // The level is matched in full and by case: "SUCCESS" completes, while "success", an empty level
  // and "WARNING" all end as errors.
  const std::pair<const char*, std::string> cases[] = {
      {"SUCCESS", MyQuabrioANE::COMPLETE}, {"ERROR", MyQuabrioANE::ERROR},   {"", MyQuabrioANE::ERROR},
      {"success", MyQuabrioANE::ERROR},    {"WARNING", MyQuabrioANE::ERROR},
  };
  for (const auto& [level, expected] : cases) {
    events.clear();
    mediaExt->sendStatus(QStringLiteral("code"), QString::fromLatin1(level));
    playerExt->sendStatus(QStringLiteral("code"), QString::fromLatin1(level));
    // The player's events are compared with the media wrapper's constants too, so both classes
    // must keep the same event strings.
    EXPECT_EQ(events, (std::vector<std::string>{expected, expected})) << level;
  }
  media->dispose();
  player->dispose();
  // Cleared after disposing, so that only an event caused by the late status could fill the list.
  events.clear();
  mediaExt->sendStatus(QStringLiteral("code"), QStringLiteral("SUCCESS"));
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(mediaExt->openContexts() + playerExt->openContexts(), 0);
}

TEST_F(NativeExtensionsTest, MailAndSharingPassTheirArgumentsAndDoNotCatch) {
  auto ext = exts->add(MyQuabrioANE::EXTENSION_ID);
  ext->answer(QStringLiteral("sendMail"), QVariant());
  auto media = std::make_shared<MyQuabrioANE>();
  // An attachment is built as name then path, but the native call gets two parallel lists, paths
  // first and names second. Entry i of one belongs to entry i of the other.
  media->sendMail(QStringLiteral("<p>Hi</p>"), QStringLiteral("Subject"),
                  {MailAttachement(QStringLiteral("share.jpg"), QStringLiteral("/data/share.jpg")),
                   MailAttachement(QStringLiteral("b.png"), QStringLiteral("/data/b.png"))});
  ASSERT_EQ(ext->calls.size(), 1u);
  EXPECT_EQ(ext->calls[0].args,
            (QVariantList{QStringLiteral("<p>Hi</p>"), QStringLiteral("Subject"),
                          QStringList{QStringLiteral("/data/share.jpg"), QStringLiteral("/data/b.png")},
                          QStringList{QStringLiteral("share.jpg"), QStringLiteral("b.png")}}));
  // No answer is set for sharing, and the resulting error must reach the caller, whereas the
  // player controls swallow theirs.
  EXPECT_THROW(media->shareMedia(QStringLiteral("/data/a.pdf"), QStringLiteral("a"), 0, 0, 10, 10),
               device::ArgumentError);

  exts->remove(MyQuabrioANE::EXTENSION_ID);
  auto without = std::make_shared<MyQuabrioANE>();
  EXPECT_THROW(without->sendMail(QStringLiteral("x"), QStringLiteral("y")), std::runtime_error);
}

// Builds a one-colour picture with the app's own codec, so the resize gets a source it can decode.
QByteArray pngOf(int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(QColor(0, 128, 255));
  return device::QtImageCodecs().encodePng(img);
}

TEST_F(NativeExtensionsTest, InProcessResizeWritesAScaledPngAndCompletesLater) {
  struct Case {
    QString mode;
    int size;
    QSize source, expected;
  } cases[] = {
      {MyQuabrioANE::HFIX_MODE, 50, {301, 100}, {150, 50}},   // 50 * 3.01 cut to 150
      {MyQuabrioANE::WFIX_MODE, 100, {300, 201}, {100, 67}},  // 100 / (300/201) cut to 67
      {MyQuabrioANE::HFIX_MODE, 500, {80, 40}, {80, 40}},     // already small enough
  };
  for (const Case& c : cases) {
    auto media = std::make_shared<MyQuabrioANE>();
    listen(*media);
    events.clear();
    const QString src = file("src.png", pngOf(c.source.width(), c.source.height()));
    // Nothing here creates the "out" folder, so the first resize has to make it.
    const QString dst = dir.path() + "/out/dst.png";
    // Without this, the picture from the previous case could pass for the result of this one.
    core::files::remove(dst);
    media->asynchResizeEncode(src, dst, c.mode, c.size);
    EXPECT_TRUE(events.empty()) << "reported on a later turn";
    core::Loop::runPending();
    EXPECT_EQ(events, std::vector<std::string>{MyQuabrioANE::COMPLETE});
    // An unreadable or missing file loads as a null image of size 0 x 0, so this also proves that
    // a valid picture was written.
    EXPECT_EQ(QImage(dst).size(), c.expected);
  }
}

TEST_F(NativeExtensionsTest, InProcessResizeFailuresReportError) {
  const QString good = file("good.png", pngOf(40, 40));
  // The first three rows spoil the source: empty, missing, not decodable. The last two use a good
  // picture with an unknown mode and with a size of zero.
  const std::tuple<QString, QString, int> cases[] = {
      {file("empty.png", ""), MyQuabrioANE::HFIX_MODE, 10},
      {dir.path() + "/missing.png", MyQuabrioANE::HFIX_MODE, 10},
      {file("junk.png", "not a picture"), MyQuabrioANE::WFIX_MODE, 10},
      {good, QStringLiteral("stretch"), 10},
      {good, MyQuabrioANE::WFIX_MODE, 0},
  };
  for (const auto& [src, mode, size] : cases) {
    auto media = std::make_shared<MyQuabrioANE>();
    listen(*media);
    events.clear();
    const QString dst = dir.path() + "/fail.png";
    media->asynchResizeEncode(src, dst, mode, size);
    core::Loop::runPending();
    EXPECT_EQ(events, std::vector<std::string>{MyQuabrioANE::ERROR}) << src.toStdString() << " " << mode.toStdString();
    // The target is shared by the cases, so a file left behind by one would show up here at once.
    EXPECT_FALSE(core::files::exists(dst));
  }
}

}  // namespace
