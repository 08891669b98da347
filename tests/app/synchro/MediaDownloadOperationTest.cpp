/*
 * Plays the server's side of a single media download through a fake HTTP service and a hand-moved
 * clock, so no network or real waiting is involved. SetUp installs both before make() builds the
 * operation; a test then calls startIt(), takes the open exchange from the fake and drives it with
 * respond, deliver, finish or fail. Listeners added in make() collect progress, completions and
 * error texts in the fixture, and the tests compare these with the operation's state and the
 * temporary file on disk.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <limits>

#include "core/Clock.h"
#include "device/HttpFake.h"
#include "device/Services.h"
#include "synchro/MediaDownloadOperation.h"

namespace {

using device::fake::FakeHttp;

// One download operation on the fake web requests and the test clock.
class MediaDownloadOperationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock = std::make_shared<core::ManualClock>();
    core::Clock::install(clock);
    http = std::make_shared<FakeHttp>();
    device::Services::install<device::Http>(http);
    // Only the path is set here; a test that needs the media folder, or something else in its
    // place, creates it itself.
    target = dir.filePath("media/clip.mp4");
  }
  void TearDown() override {
    // The operation goes first, while the fake service and the test clock it ran on are still
    // installed.
    op.reset();
    device::Services::reset();
    core::Clock::install(nullptr);
  }

  // Calling this again replaces op but keeps progress, completes and errors, so a looping test
  // clears what it compares.
  void make() {
    device::HttpRequest r;
    r.url = QUrl("http://127.0.0.1:1/wendrix/rest/secured/medias/data/7");
    r.setHeader("Authorization", "Basic a29ydmVsOndlbmQ=");
    op = std::make_shared<MediaDownloadOperation>(r, target, target, 0, false, QString());
    op->addEventListener(ServiceOperation::PROGRESS, nullptr, "p", [this](core::Event& e) {
      auto& o = static_cast<OperationEvent&>(e);
      progress.emplace_back(o.bytesLoaded, o.bytesTotal);
    });
    op->addEventListener(ServiceOperation::COMPLETE, nullptr, "c", [this](core::Event&) { ++completes; });
    op->addEventListener(ServiceOperation::IO_ERROR, nullptr, "e",
                         [this](core::Event& e) { errors.push_back(static_cast<OperationEvent&>(e).text); });
  }

  // A missing file also gives 0, so a 0 from here does not prove that the file exists.
  qint64 sizeOnDisk() const { return QFileInfo(target + ".download").size(); }

  std::shared_ptr<core::ManualClock> clock;
  std::shared_ptr<FakeHttp> http;
  QTemporaryDir dir;
  QString target;
  std::shared_ptr<MediaDownloadOperation> op;
  std::vector<std::pair<double, double>> progress;
  int completes = 0;
  std::vector<QString> errors;
};

TEST_F(MediaDownloadOperationTest, WritesInBlocksOfSixteenKiBAndCompletesWithTheWholeFile) {
  make();
  EXPECT_EQ(op->currentState(), ServiceOperation::STATE_PREPARED);
  EXPECT_EQ(op->previousState(), ServiceOperation::STATE_INIT);
  op->startIt();
  EXPECT_EQ(op->currentState(), ServiceOperation::STATE_LOADING);
  EXPECT_EQ(op->previousState(), ServiceOperation::STATE_PREPARED);
  EXPECT_TRUE(QFileInfo(dir.filePath("media")).isDir());  // the missing folder was made
  auto x = http->last();
  ASSERT_TRUE(x);
  EXPECT_EQ(x->request.header("Authorization"), "Basic a29ydmVsOndlbmQ=");
  x->respond(200, 40000);
  // Notes after which delivered byte count nothing was left unread. A block is 16384 bytes, so
  // sixteen pieces of 1000 are not enough and the seventeenth empties the buffer at 17000, then
  // again at 34000. The last 6000 bytes stay waiting until finish().
  std::vector<qint64> writtenAt;
  for (int i = 1; i <= 40; ++i) {
    x->deliver(QByteArray(1000, char(i)));
    if (x->waiting() == 0) writtenAt.push_back(i * 1000);
  }
  EXPECT_EQ(writtenAt, (std::vector<qint64>{17000, 34000}));
  x->finish();
  EXPECT_EQ(completes, 1);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(op->currentState(), ServiceOperation::STATE_COMPLETE);
  EXPECT_EQ(op->downloadedSize(), 40000);
  EXPECT_EQ(sizeOnDisk(), 40000);
  EXPECT_EQ(progress.back(), std::make_pair(40000.0, 40000.0));
  EXPECT_FALSE(QFileInfo::exists(target));  // the move is the caller's
}

// Replies that must not be accepted, and the text they fail with.
struct BadReply {
  const char* name;
  qint64 announced;  // -1: none
  device::HttpHeaders headers;
  int delivered;
  // True ends the reply with finish(), false with a connection failure.
  bool cleanEnd;
  QString text;
};

// The error text gives the received size, then the announced one, with 0 when no length was
// announced: 5 bytes without a length read "5 0". A broken connection is reported by the same size
// text, not by its own error.
TEST_F(MediaDownloadOperationTest, ASizeMismatchOrAnUnknownLengthFails) {
  const std::vector<BadReply> cases = {
      {"short", 2048, {}, 1000, true, "file sizes differs 1000 2048"},
      {"broken off", 2048, {}, 1000, false, "file sizes differs 1000 2048"},
      {"longer", 10, {}, 12, true, "file sizes differs 12 10"},
      {"no length", -1, {}, 5, true, "file sizes differs 5 0"},
      {"chunked, broken off", -1, {{"Transfer-Encoding", "chunked"}}, 5, false, "file sizes differs 5 0"},
      {"length at the 64-bit limit", std::numeric_limits<qint64>::max(), {}, 5, true,
       "file sizes differs 5 9223372036854775807"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    errors.clear();
    completes = 0;
    make();
    op->startIt();
    auto x = http->last();
    x->respond(200, c.announced, c.headers);
    x->deliver(QByteArray(c.delivered, 'x'));
    if (c.cleanEnd)
      x->finish();
    else
      x->fail(device::HttpError::Connection, "closed");
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(errors, std::vector<QString>{c.text});
    EXPECT_EQ(op->currentState(), ServiceOperation::STATE_ERROR);
    EXPECT_TRUE(QFileInfo::exists(target + ".download"));  // left for the synchroniser
  }
}

// Without an announced length the received count becomes the total, hence 20000 of 20000. The same
// missing length fails when the chunked header is absent or the connection breaks.
TEST_F(MediaDownloadOperationTest, AChunkedBodyThatEndsCleanlyIsAccepted) {
  make();
  op->startIt();
  auto x = http->last();
  x->respond(200, -1, {{"Transfer-Encoding", "chunked"}});
  x->deliver(QByteArray(20000, 'c'));
  x->finish();
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(sizeOnDisk(), 20000);
  EXPECT_EQ(progress.back(), std::make_pair(20000.0, 20000.0));
}

TEST_F(MediaDownloadOperationTest, SixtySecondsWithoutProgressFailWithTheAddress) {
  make();
  op->startIt();
  auto x = http->last();
  x->respond(200, 5000);
  // The limit counts from the last arrival, not from the start: the failure comes at 110000 ms,
  // exactly 60000 after the delivery. The 1000 bytes are less than one write block, so arriving
  // data counts as progress even before it is written.
  clock->advance(50000);
  x->deliver(QByteArray(1000, 'x'));  // progress starts the limit again
  clock->advance(59999);
  EXPECT_TRUE(errors.empty());
  clock->advance(1);
  EXPECT_EQ(errors, std::vector<QString>{"timeout : http://127.0.0.1:1/wendrix/rest/secured/medias/data/7"});
  EXPECT_FALSE(x->live());
}

TEST_F(MediaDownloadOperationTest, Status400IsAskedAgainOnceWithoutHeadersAtTheFinalAddress) {
  // The folder has to exist already so that a 5000-byte leftover can be placed under the temporary
  // name.
  QDir().mkpath(dir.filePath("media"));
  QFile stale(target + ".download");
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  stale.write(QByteArray(5000, 's'));
  stale.close();
  make();
  op->startIt();
  EXPECT_EQ(sizeOnDisk(), 0);  // an earlier attempt's file starts again from its start
  const QUrl moved("http://127.0.0.1:1/moved/data/7");
  // The last argument is the address the reply finally came from; the repeat must go there, not to
  // the address first asked.
  http->last()->respond(400, 11, {}, moved);
  ASSERT_EQ(http->exchanges.size(), 2u);
  EXPECT_FALSE(http->exchanges[0]->live());
  const auto& again = http->exchanges[1]->request;
  EXPECT_EQ(again.url, moved);
  // The Authorization header set in make() must not travel along to the new address.
  EXPECT_TRUE(again.headers.empty());
  EXPECT_EQ(op->currentState(), ServiceOperation::STATE_LOADING);
  EXPECT_EQ(progress.back().first, 0);

  // A second 400 ends the operation: the downloader's attempt limit takes over.
  http->last()->respond(400, 11);
  EXPECT_EQ(http->exchanges.size(), 2u);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors[0].startsWith("status 400"));
}

TEST_F(MediaDownloadOperationTest, AnErrorStatusIsNotTakenForTheFile) {
  // The body "server error" is exactly the 12 bytes announced, so the size check alone would
  // accept it; the status has to reject it. The finish() that follows must not add a second error.
  for (int status : {401, 404, 500}) {
    SCOPED_TRACE(status);
    errors.clear();
    make();
    op->startIt();
    auto x = http->last();
    x->respond(status, 12);
    x->deliver("server error");
    x->finish();
    EXPECT_EQ(completes, 0);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].startsWith(QString("status %1").arg(status)));
  }
}

TEST_F(MediaDownloadOperationTest, ATemporaryFileThatCannotBeOpenedFails) {
  // A file where the folder should be.
  QFile blocker(dir.filePath("media"));
  // A plain file named media makes it impossible to create the folder, so startIt() fails before
  // any request is sent.
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  make();
  op->startIt();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(http->exchanges.empty());
}

TEST_F(MediaDownloadOperationTest, AListenerMayDropTheOperationOnItsEvents) {
  make();
  // This releases the fixture's reference while the operation is still dispatching its own event,
  // so the object has to last until that dispatch has returned.
  op->addEventListener(ServiceOperation::COMPLETE, nullptr, "drop", [this](core::Event&) { op.reset(); });
  op->startIt();
  auto x = http->last();
  x->respond(200, 3);
  x->deliver("abc");
  x->finish();
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(op);
}

}  // namespace
