#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <sys/stat.h>

#include <functional>

#include "LoopDrain.h"
#include "core/Files.h"
#include "core/Loop.h"
#include "device/KeyStore.h"
#include "device/MailComposer.h"
#include "device/PhotoLibrary.h"
#include "device/SocialKit.h"

namespace {

class OutboxSheetsTest : public ::testing::Test {
 protected:
  void TearDown() override { drainLoop(); }
  // Each call builds a new outbox on the same folder. The notice callback refers to the fixture,
  // so the outbox must not be used after the test object is gone.
  device::Outbox outbox() {
    return device::Outbox(dir.path() + "/outbox", [this](const QString& t) { notices.push_back(t); });
  }
  // Records the notices of types on a dispatcher.
  void record(core::EventDispatcher& on, const std::vector<std::string>& types) {
    // The type is captured by value because the loop variable is gone by the time an event
    // arrives. It is also part of the listener's name, which keeps the names apart on one
    // dispatcher.
    for (const auto& t : types) on.addEventListener(t, nullptr, "rec" + t, [this, t](core::Event&) { heard.push_back(t); });
  }
  QByteArray file(const QString& name) { return core::files::readAll(dir.path() + "/outbox/" + name).data; }

  QTemporaryDir dir;
  std::vector<QString> notices;
  std::vector<std::string> heard;
};

// A mail leaves its text and a copy of its attachment, and finishes on a later turn; a missing
// attachment fails the mail before anything is written.
TEST_F(OutboxSheetsTest, MailComposerWritesTheMailAndItsAttachment) {
  device::OutboxMailComposer composer(outbox());
  record(composer, {device::MailComposer::COMPOSE_FINISHED, device::MailComposer::ATTACHMENT_FAILED});
  ASSERT_TRUE(core::files::writeAtomic(dir.path() + "/share.jpg", "jpeg bytes"));
  device::MailComposer::Mail m;
  m.subject = "Subject";
  m.body = "Body";
  m.attachments.push_back({dir.path() + "/share.jpg", "image/jpeg"});
  composer.compose(m);
  // The outcome must not be sent inside compose(), so a caller may still add listeners or change
  // state after the call.
  EXPECT_TRUE(heard.empty());
  core::Loop::runPending();
  EXPECT_EQ(heard, std::vector<std::string>{device::MailComposer::COMPOSE_FINISHED});
  EXPECT_TRUE(file("mail-0001.txt").contains("subject: Subject\n"));
  EXPECT_TRUE(file("mail-0001.txt").contains("attachment: share.jpg (image/jpeg)"));
  // The copy's name joins the mail's number, the attachment's place in the mail and its original
  // file name.
  EXPECT_EQ(file("mail-0001-1-share.jpg"), "jpeg bytes");
  ASSERT_EQ(notices.size(), 1u);

  heard.clear();
  m.attachments = {{dir.path() + "/missing.jpg", "image/jpeg"}};
  composer.compose(m);
  core::Loop::runPending();
  EXPECT_EQ(heard, std::vector<std::string>{device::MailComposer::ATTACHMENT_FAILED});
  // The attachment is checked before the text is written, so a failed mail leaves no half-complete
  // entry in the outbox.
  EXPECT_FALSE(QFile::exists(dir.path() + "/outbox/mail-0002.txt"));
}

// The photo library saves a picture as PNG; a null picture is an error.
TEST_F(OutboxSheetsTest, PhotoLibrarySavesThePicture) {
  device::OutboxPhotoLibrary library(outbox());
  record(library, {device::PhotoLibrary::COMPLETE, device::PhotoLibrary::ERROR});
  QImage img(20, 10, QImage::Format_ARGB32);
  img.fill(0xFF102030);
  library.addImage(img);
  // A null picture is reported as an event like a success, and the two outcomes keep the order of
  // the calls.
  library.addImage(QImage());
  core::Loop::runPending();
  EXPECT_EQ(heard, (std::vector<std::string>{device::PhotoLibrary::COMPLETE, device::PhotoLibrary::ERROR}));
  // PNG loses nothing, so the pixels must match exactly. The conversion is there because the
  // decoded image may come back in another pixel format than the one it was saved from.
  EXPECT_EQ(QImage::fromData(file("photo-0001.png")).convertToFormat(QImage::Format_ARGB32), img);
}

// The social kit's Facebook part signs in and leaves each feed post with its picture bytes.
TEST_F(OutboxSheetsTest, FacebookFeedDialogWritesThePost) {
  device::OutboxSocialKit kit(outbox());
  record(kit, {device::SocialKit::FACEBOOK_LOGGED_IN, device::SocialKit::FACEBOOK_DIALOG_FINISHED});
  EXPECT_FALSE(kit.isFacebookUserLoggedIn());
  kit.facebookLogin({"user_likes"});
  // The signed-in state changes at once, before the loop has run.
  EXPECT_TRUE(kit.isFacebookUserLoggedIn());
  device::SocialKit::FeedPost post;
  post.name = "Name";
  // These bytes are no real image. The kit has to write them as they are, without decoding them.
  post.picture = "picture bytes";
  kit.facebookFeedDialog(post);
  core::Loop::runPending();
  EXPECT_EQ(heard, (std::vector<std::string>{device::SocialKit::FACEBOOK_LOGGED_IN,
                                             device::SocialKit::FACEBOOK_DIALOG_FINISHED}));
  EXPECT_TRUE(file("facebook-0001.txt").contains("name: Name\n"));
  EXPECT_EQ(file("facebook-0001.jpg"), "picture bytes");
}

// Each of the kit's other sheets leaves what it was handed under its own kind, with a notice and
// its outcome on a later turn; Graph requests and photo posts fail while nobody is signed in,
// and the token is there only while somebody is.
TEST_F(OutboxSheetsTest, EachKitSheetLeavesWhatItWasHanded) {
  using Kit = device::SocialKit;
  device::OutboxSocialKit kit(outbox());
  record(kit,
         {Kit::MAIL_SENT, Kit::FACEBOOK_DIALOG_FINISHED, Kit::FACEBOOK_REQUEST_RESPONSE, Kit::FACEBOOK_REQUEST_FAILED,
          Kit::SHARE_GENERIC_MESSAGE_SHARED, Kit::SHARE_COMPOSER_FINISHED, Kit::TWITTER_DIALOG_FINISHED});
  QImage img(20, 10, QImage::Format_ARGB32);
  img.fill(0xFF102030);
  // One step of the table: a call, the name of the file it should leave without its ending, a text
  // that file must contain, whether a picture lies beside it, and the event expected. An empty
  // file name marks a step that leaves no sheet and is run just for its effect.
  struct Sheet {
    std::function<void()> open;
    QString file, text;
    bool picture;
    std::string outcome;
  };
  // The order of the entries matters. The friends request comes before the login and must fail,
  // while the Graph request and the photo post come after it and must succeed. The calls run
  // later, in the loop below, and refer to kit and img by reference.
  const std::vector<Sheet> sheets = {
      {[&] {
         kit.sendMail({"Hello", "Body", {"a@b.example", "c@d.example"}, img});
       },
       "mail-0001", "to: a@b.example, c@d.example\n", true, Kit::MAIL_SENT},
      {[&] { kit.shareGenericMessage("Subject", "Message", {}); }, "share-0001", "subject: Subject\n", false,
       Kit::SHARE_GENERIC_MESSAGE_SHARED},
      {[&] { kit.facebookComposer("Message", img, "https://link.example"); }, "composer-0001",
       "link: https://link.example\n", true, Kit::SHARE_COMPOSER_FINISHED},
      {[&] { kit.tweet("Tweet text", img); }, "tweet-0001", "Tweet text", true, Kit::TWITTER_DIALOG_FINISHED},
      {[&] {
         kit.facebookFriends({"installed", "first_name"});
       },
       "graph-0001", "fields: installed,first_name\n", false, Kit::FACEBOOK_REQUEST_FAILED},
      {[&] { kit.facebookLogin({}); }, {}, {}, false, {}},
      {[&] {
         kit.facebookGraphRequest({"me/feed", "POST", {{"name", "N"}}, {"publish_actions"}});
       },
       "graph-0002", "request: POST me/feed\npermissions: publish_actions\nname: N\n", false,
       Kit::FACEBOOK_REQUEST_RESPONSE},
      {[&] { kit.facebookPostPhoto(img, "Caption"); }, "photo-post-0001", "caption: Caption\n", true,
       Kit::FACEBOOK_REQUEST_RESPONSE},
      {[&] { kit.facebookRequestDialog("Come along", "Invite"); }, "invite-0001", "Come along", false,
       Kit::FACEBOOK_DIALOG_FINISHED},
  };
  EXPECT_TRUE(kit.facebookAccessToken().isEmpty());
  for (const Sheet& sheet : sheets) {
    SCOPED_TRACE(sheet.file.toStdString());
    notices.clear();
    heard.clear();
    sheet.open();
    core::Loop::runPending();
    // The login step has run by now, which the later entries need, but it has no file or recorded
    // outcome to compare.
    if (sheet.file.isEmpty()) continue;
    EXPECT_TRUE(QString::fromUtf8(file(sheet.file + ".txt")).contains(sheet.text));
    // This compares in both directions: a picture has to be there when expected and must be absent
    // otherwise.
    EXPECT_EQ(QFile::exists(dir.path() + "/outbox/" + sheet.file + ".png"), sheet.picture);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(notices[0].contains(sheet.file));
    // Comparing the whole list also catches a second event, such as a success sent along with a
    // failure.
    EXPECT_EQ(heard, std::vector<std::string>{sheet.outcome});
  }
  EXPECT_FALSE(kit.facebookAccessToken().isEmpty());
  EXPECT_TRUE(kit.facebookAccessExpiry().isValid());
  kit.facebookLogout();
  EXPECT_TRUE(kit.facebookAccessToken().isEmpty());
}

// The key file: owner-only, read back on later turns; nothing stored reads as empty, and a key
// file too large to be a key is a failure.
TEST_F(OutboxSheetsTest, KeyStoreFileKeepsSecretsPrivate) {
  device::QtKeyStore store("test", dir.path() + "/private");
  // The checks below look at the key file itself, so the store must not put the secret anywhere
  // else.
  store.useFileOnly();
  std::vector<std::pair<bool, QByteArray>> reads;
  auto read = [&](const QString& name) {
    store.read(name, nullptr, [&](bool ok, const QByteArray& s) { reads.emplace_back(ok, s); });
  };
  bool written = false;
  // The length is given because the data starts with a zero byte, at which a plain C string would
  // end. Two control bytes and the six letters make 8.
  store.write("k", QByteArray("\x00\x01secret", 8), nullptr, [&](bool ok) { written = ok; });
  read("k");
  read("none");
  // Nothing has been read yet: the write and both reads wait for the loop and then run in the
  // order they were asked for, so the first read sees the new key.
  EXPECT_TRUE(reads.empty());
  core::Loop::runPending();
  EXPECT_TRUE(written);
  ASSERT_EQ(reads.size(), 2u);
  EXPECT_EQ(reads[0], (std::pair<bool, QByteArray>{true, QByteArray("\x00\x01secret", 8)}));
  // A key that was never stored is a success with empty data, so callers must look at the bytes as
  // well as the flag.
  EXPECT_EQ(reads[1], (std::pair<bool, QByteArray>{true, {}}));
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(dir.path() + "/private/k.key").constData(), &st), 0);
  // The mask drops the file type bits; 0600 lets the owner read and write and gives group and
  // others nothing.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // Put there directly, past the store, to stand in for a damaged file. The name "big" leads to
  // big.key, just as "k" led to k.key.
  ASSERT_TRUE(core::files::writeAtomic(dir.path() + "/private/big.key", QByteArray(10000, 'A')));
  reads.clear();
  read("big");
  core::Loop::runPending();
  // The callback must still come, and just once, when the read fails; otherwise a caller would
  // wait for good.
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_FALSE(reads[0].first);
}

}  // namespace
