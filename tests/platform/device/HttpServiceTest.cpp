/*
 * Drives the Qt HTTP client against a local server that can be scripted to fail in chosen ways,
 * and checks what the caller is told. An Outcome supplies the handlers for a transfer and records
 * what they report; spinUntil() runs the event loop until it is done, and the server's log shows
 * what was really sent. Fixture tests also install a manual clock, so time limits pass only when a
 * test advances it. One test makes its own certificates for TLS, and the last one checks the fake
 * client used elsewhere.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSslKey>
#include <QTemporaryDir>
#include <optional>

#include "ContentStandin.h"
#include "LoopDrain.h"
#include "core/Clock.h"
#include "device/Http.h"
#include "device/HttpFake.h"

using standin::ContentStandin;

namespace {

// Runs the loop until cond holds or limitMs of wall time passed.
template <class F>
bool spinUntil(F cond, int limitMs = 5000) {
  // Measures real time, because the manual clock stands still while the network is at work.
  QElapsedTimer t;
  t.start();
  while (!cond() && t.elapsed() < limitMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return cond();
}

// What one transfer reported.
struct Outcome {
  std::optional<device::HttpResponseHead> head;
  QByteArray body;
  std::vector<std::pair<qint64, qint64>> progress;
  bool finished = false;
  std::optional<device::HttpError> error;
  // Counts the calls of all handlers, so that a test can tell whether anything at all arrived
  // after a given moment.
  int callbacks = 0;
  // A transfer ends in one of two ways, finished or error.
  bool done() const { return finished || error.has_value(); }

  // Takes the address of the caller's pointer, since the transfer doesn't exist yet when its
  // handlers are made; the caller fills the pointer in once get() or send() has returned. With no
  // pointer the body is left unread. The handlers hold this Outcome's address, so it must stay in
  // place for as long as the transfer may call them.
  device::HttpHandlers handlers(device::HttpTransfer** pull = nullptr) {
    device::HttpHandlers h;
    h.onHead = [this](const device::HttpResponseHead& hd) {
      ++callbacks;
      head = hd;
    };
    h.onProgress = [this, pull](qint64 l, qint64 t) {
      ++callbacks;
      progress.emplace_back(l, t);
      if (pull && *pull) body += (*pull)->readAll();
    };
    h.onFinished = [this, pull] {
      ++callbacks;
      // Picks up what arrived after the last progress report. The error handler doesn't do this,
      // so after a failure the body holds what progress reports had brought.
      if (pull && *pull) body += (*pull)->readAll();
      finished = true;
    };
    h.onError = [this](device::HttpError e, const QString&) {
      ++callbacks;
      error = e;
    };
    return h;
  }
};

// The value of a Basic Authorization header: the base64 form of user and password joined by a
// colon. Tests compare it with what the server logged.
const QByteArray kAuth = "Basic " + QByteArray("korvel:wend").toBase64();

class HttpServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock = std::make_shared<core::ManualClock>();
    core::Clock::install(clock);
    // Port 0 lets the system choose a free port; the tests then build their addresses from
    // baseUrl().
    ASSERT_TRUE(server.listen(0));
    server.setRules("<rules><rule><id>1</id></rule></rules>");
    payload = QByteArray(100000, '\0');
    // The pattern repeats only after 251 bytes, which is no divisor of usual buffer sizes, so a
    // lost, doubled or swapped block shows up in the comparison. Example: byte 9 is 279 % 251 =
    // 28.
    for (int i = 0; i < payload.size(); ++i) payload[i] = char(i * 31 % 251);
    server.setMedia({{7, "clip", "mp4", "Video", 1, payload}});
  }
  void TearDown() override {
    core::Clock::install(nullptr);
    // Runs while the server and the client still exist, as members are destroyed only after
    // TearDown, so work left in the loop still finds them.
    drainLoop();
  }

  QUrl url(const QString& rel) const { return QUrl(server.baseUrl() + rel); }

  // Fetches rel with the credentials, pulling the body at each report.
  Outcome fetch(const QString& rel, device::HttpHeaders headers = {{"Authorization", kAuth}}) {
    Outcome o;
    std::unique_ptr<device::HttpTransfer> t;
    device::HttpTransfer* raw = nullptr;
    t = http.get(url(rel), std::move(headers), o.handlers(&raw));
    // Set before the loop runs for the first time, so the handlers find the transfer when the
    // first report comes.
    raw = t.get();
    // A timeout only marks the test as failed; the unfinished outcome is still returned, so
    // callers check finished, head or error themselves.
    EXPECT_TRUE(spinUntil([&] { return o.done(); }));
    return o;
  }

  std::shared_ptr<core::ManualClock> clock;
  ContentStandin server;
  device::QtHttp http;
  QByteArray payload;
};

TEST_F(HttpServiceTest, StreamsABodyWithItsHeadAndProgressAndSendsRawHeaders) {
  Outcome o = fetch("secured/medias/data/7", {{"Authorization", kAuth}, {"X-Probe", "yes"}});
  ASSERT_TRUE(o.finished);
  ASSERT_TRUE(o.head);
  EXPECT_EQ(o.head->status, 200);
  EXPECT_EQ(o.head->contentLength, payload.size());
  EXPECT_EQ(o.head->finalUrl, url("secured/medias/data/7"));
  EXPECT_EQ(o.body, payload);
  ASSERT_FALSE(o.progress.empty());
  // The last report must have both loaded and total at the full 100000 bytes.
  EXPECT_EQ(o.progress.back(), std::make_pair(qint64(payload.size()), qint64(payload.size())));
  ASSERT_EQ(server.log().size(), 1u);
  EXPECT_EQ(server.log()[0].authorization, kAuth);
}

TEST_F(HttpServiceTest, ErrorStatusesAreRepliesNotErrors) {
  for (auto f : {ContentStandin::Failure::ServerError, ContentStandin::Failure::Unauthorized}) {
    server.script(ContentStandin::Route::Rules, f);
    Outcome o = fetch("secured/rules");
    ASSERT_TRUE(o.head);
    // The server did answer, so the status arrives in the head and the transfer finishes; errors
    // are kept for exchanges that broke.
    EXPECT_EQ(o.head->status, f == ContentStandin::Failure::ServerError ? 500 : 401);
    EXPECT_TRUE(o.finished);
    EXPECT_FALSE(o.error);
  }
}

TEST_F(HttpServiceTest, RedirectKeepsCredentialsOnTheOriginAndDropsThemOffIt) {
  server.script(ContentStandin::Route::Rules, ContentStandin::Failure::Redirect);
  Outcome same = fetch("secured/rules");
  ASSERT_TRUE(same.head);
  EXPECT_EQ(same.head->status, 200);
  // The head describes the reply at the end of the redirect, not the redirect itself.
  EXPECT_EQ(same.head->finalUrl.path(), "/moved/wendrix/rest/secured/rules");
  // One request for the original address and one for its target; entry 1 is the second of them.
  ASSERT_EQ(server.log().size(), 2u);
  EXPECT_EQ(server.log()[1].authorization, kAuth);

  server.script(ContentStandin::Route::Rules, ContentStandin::Failure::RedirectOffOrigin);
  Outcome off = fetch("secured/rules");
  ASSERT_TRUE(off.head);
  EXPECT_EQ(off.head->status, 401);  // the other origin never saw the credentials
  EXPECT_EQ(off.head->finalUrl.port(), server.otherPort());
  // The log runs on from the first half: two entries from there and two from here, so entry 3 is
  // the request to the other origin.
  ASSERT_EQ(server.log().size(), 4u);
  EXPECT_EQ(server.log()[3].port, server.otherPort());
  EXPECT_TRUE(server.log()[3].authorization.isEmpty());
}

TEST_F(HttpServiceTest, EndlessRedirectsFail) {
  // The -1 keeps the redirect in force for every request, so the client has to give up by itself.
  server.script(ContentStandin::Route::Rules, ContentStandin::Failure::Redirect, -1);
  Outcome o = fetch("secured/rules");
  ASSERT_TRUE(o.error);
  EXPECT_EQ(*o.error, device::HttpError::Redirect);
  EXPECT_FALSE(o.head);
  // A loose upper bound: it shows that the client stops after a limited number of hops without
  // fixing the exact limit.
  EXPECT_LE(server.log().size(), 12u);
}

// A request's own redirect policy sees every target before anything is sent there; the same
// redirect is followed when the policy takes it, and when there is none.
TEST_F(HttpServiceTest, RedirectPolicyRefusesATargetBeforeItIsAsked) {
  const quint16 here = server.port();
  struct Case {
    const char* name;
    std::function<bool(const QUrl&)> policy;
    bool followed;
  };
  const Case cases[] = {
      {"no policy", {}, true},
      {"this port only", [here](const QUrl& u) { return u.port() == here; }, false},
      {"any loopback", [](const QUrl& u) { return device::Http::isLoopback(u); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one server and its log, so the requests of a case are counted from here.
    const size_t before = server.log().size();
    server.script(ContentStandin::Route::Rules, ContentStandin::Failure::RedirectOffOrigin);
    device::HttpRequest r;
    r.url = url("secured/rules");
    r.redirectAllowed = c.policy;
    Outcome o;
    auto t = http.send(r, o.handlers());
    ASSERT_TRUE(spinUntil([&] { return o.done(); }));
    // Two requests mean that the target was asked; one means that the refusal came before anything
    // was sent to it.
    ASSERT_EQ(server.log().size() - before, c.followed ? 2u : 1u);
    if (c.followed) {
      ASSERT_TRUE(o.head);
      // The request carries no credentials, so the port of the reply is checked and not its
      // status.
      EXPECT_EQ(o.head->finalUrl.port(), server.otherPort());
    } else {
      ASSERT_TRUE(o.error);
      EXPECT_EQ(*o.error, device::HttpError::Redirect);
      EXPECT_FALSE(o.head);
    }
  }
}

TEST_F(HttpServiceTest, CredentialsGoOnlyOverTlsOrToLoopback) {
  // Plain http is accepted for loopback, given as an IPv4 address, a name or an IPv6 address; any
  // other host needs https.
  EXPECT_TRUE(device::Http::mayCarryCredentials(QUrl("http://127.0.0.1:1/x")));
  EXPECT_TRUE(device::Http::mayCarryCredentials(QUrl("http://localhost/x")));
  EXPECT_TRUE(device::Http::mayCarryCredentials(QUrl("http://[::1]/x")));
  EXPECT_TRUE(device::Http::mayCarryCredentials(QUrl("https://content.example/x")));
  EXPECT_FALSE(device::Http::mayCarryCredentials(QUrl("http://content.example/x")));
  EXPECT_FALSE(device::Http::mayCarryCredentials(QUrl("http://192.0.2.7/x")));
  EXPECT_FALSE(device::Http::sameOrigin(QUrl("https://a.example/x"), QUrl("http://a.example/x")));
  // 443 is the default port of https, so writing it out changes nothing, and the path is no part
  // of an origin.
  EXPECT_TRUE(device::Http::sameOrigin(QUrl("https://a.example/x"), QUrl("https://a.example:443/y")));

  // Refused before anything is sent, and told on a later turn of the loop.
  Outcome o;
  auto t = http.get(QUrl("http://192.0.2.7/wendrix/rest/secured/rules"), {{"Authorization", kAuth}}, o.handlers());
  // Nothing may be reported from inside get(): the caller doesn't hold the transfer yet at that
  // point.
  EXPECT_EQ(o.callbacks, 0);
  ASSERT_TRUE(spinUntil([&] { return o.done(); }));
  EXPECT_EQ(*o.error, device::HttpError::InsecureCredentials);
}

TEST_F(HttpServiceTest, ChunkedBodiesEndCleanlyOrBreak) {
  server.script(ContentStandin::Route::Data, ContentStandin::Failure::Chunked);
  Outcome whole = fetch("secured/medias/data/7");
  ASSERT_TRUE(whole.finished);
  EXPECT_TRUE(whole.head->chunked);
  // A chunked reply announces no length. The head says so with -1, while progress reports give 0
  // as the total.
  EXPECT_EQ(whole.head->contentLength, -1);
  EXPECT_EQ(whole.body, payload);
  EXPECT_EQ(whole.progress.back().second, 0);  // unknown total

  server.script(ContentStandin::Route::Data, ContentStandin::Failure::ChunkedCut);
  Outcome cut = fetch("secured/medias/data/7");
  // With no length to compare against, only the missing final chunk tells that the body was cut;
  // it must not pass for a complete one.
  ASSERT_TRUE(cut.error);
  EXPECT_EQ(*cut.error, device::HttpError::Connection);
}

TEST_F(HttpServiceTest, ShortBodyBreaksTheConnection) {
  server.script(ContentStandin::Route::Data, ContentStandin::Failure::ShortBody);
  Outcome o = fetch("secured/medias/data/7");
  ASSERT_TRUE(o.error);
  EXPECT_EQ(*o.error, device::HttpError::Connection);
  // What arrived before the break was delivered, but less than the announced length.
  EXPECT_LT(o.body.size(), payload.size());
}

TEST_F(HttpServiceTest, InactivityLimitRunsOnTheOneClock) {
  server.script(ContentStandin::Route::Data, ContentStandin::Failure::Stall);
  Outcome o;
  device::HttpTransfer* raw = nullptr;
  device::HttpRequest r;
  r.url = url("secured/medias/data/7");
  r.setHeader("Authorization", kAuth);
  r.inactivityTimeoutMs = 60000;
  auto t = http.send(r, o.handlers(&raw));
  raw = t.get();
  // Waits for the first part of the body, so that the limit is counted from real activity. The
  // manual clock hasn't moved until now.
  ASSERT_TRUE(spinUntil([&] { return !o.progress.empty(); }));
  clock->advance(59000);
  QCoreApplication::processEvents();
  // 59 s of silence is still below the limit of 60 s; the next second reaches it.
  EXPECT_FALSE(o.done());
  clock->advance(1000);
  // Checked without running the loop: the limit is a timer on the installed clock, so it fires
  // inside advance().
  ASSERT_TRUE(o.error);
  EXPECT_EQ(*o.error, device::HttpError::Timeout);
}

TEST_F(HttpServiceTest, RefusedConnectionIsAConnectionError) {
  server.setRefusing(true);
  Outcome o = fetch("secured/rules");
  ASSERT_TRUE(o.error);
  EXPECT_EQ(*o.error, device::HttpError::Connection);
  server.setRefusing(false);
  // The same client must work again once the server accepts connections; a refusal leaves nothing
  // behind in it.
  EXPECT_TRUE(fetch("secured/rules").finished);
}

TEST_F(HttpServiceTest, AbortAndDestructionInsideACallbackLeaveNoStrayCallbacks) {
  server.script(ContentStandin::Route::Data, ContentStandin::Failure::Stall);
  Outcome stalled;
  auto t = http.get(url("secured/medias/data/7"), {{"Authorization", kAuth}}, stalled.handlers());
  ASSERT_TRUE(spinUntil([&] { return stalled.head.has_value(); }));
  t->abort();
  // Taken after abort() has returned, so the later comparison covers whatever comes from then on.
  const int seen = stalled.callbacks;

  // A transfer dropped by its own head callback.
  std::unique_ptr<device::HttpTransfer> self;
  int after = 0;
  device::HttpHandlers h;
  // Destroys the transfer from within its own callback. This relies on the head arriving on a
  // later turn of the loop, when self already holds the transfer.
  h.onHead = [&](const device::HttpResponseHead&) { self.reset(); };
  h.onProgress = [&](qint64, qint64) { ++after; };
  h.onFinished = [&] { ++after; };
  h.onError = [&](device::HttpError, const QString&) { ++after; };
  self = http.get(url("secured/medias/data/7"), {{"Authorization", kAuth}}, h);
  ASSERT_TRUE(spinUntil([&] { return !self; }));

  // Another whole exchange gives the loop time to deliver anything stray.
  EXPECT_TRUE(fetch("secured/rules").finished);
  EXPECT_EQ(stalled.callbacks, seen);
  EXPECT_EQ(after, 0);
}

// A certificate authority and a server certificate for 127.0.0.1, made now with openssl.
bool makeTestPki(const QString& dir) {
  auto run = [&](const QStringList& args) {
    QProcess p;
    p.setWorkingDirectory(dir);
    p.start("openssl", args);
    // A missing openssl also ends here as false, which makes the test skip and not fail.
    return p.waitForFinished(30000) && p.exitCode() == 0;
  };
  QFile ext(dir + "/ext.cnf");
  if (!ext.open(QIODevice::WriteOnly)) return false;
  // The client connects to an address and not to a host name, so the certificate must list that
  // address as an IP entry.
  ext.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n");
  // Closed before openssl runs, so that the buffered text is in the file when it is read.
  ext.close();
  // The order matters: the last step signs the server's request with the authority's key, so it
  // needs the files of the first two. A failed step stops the chain.
  return run({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "ca.pem", "-days", "2",
              "-subj", "/CN=Test CA"}) &&
         run({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", "server.key", "-out", "server.csr", "-subj",
              "/CN=127.0.0.1"}) &&
         run({"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial", "-out",
              "server.pem", "-days", "2", "-extfile", "ext.cnf"});
}

TEST(HttpTlsTest, VerifiesThePeerAgainstTheConfiguredAuthority) {
  QTemporaryDir dir;
  if (!makeTestPki(dir.path())) GTEST_SKIP() << "openssl is not available";
  QFile cert(dir.path() + "/server.pem"), key(dir.path() + "/server.key"), ca(dir.path() + "/ca.pem");
  ASSERT_TRUE(cert.open(QIODevice::ReadOnly) && key.open(QIODevice::ReadOnly) && ca.open(QIODevice::ReadOnly));
  ContentStandin server;
  // Done before listen(), so that the server speaks TLS from its first connection and baseUrl() is
  // an https address.
  server.useTls(QSslCertificate(cert.readAll()), QSslKey(key.readAll(), QSsl::Rsa));
  ASSERT_TRUE(server.listen(0));
  server.setRules("<rules/>");
  const QUrl rules(server.baseUrl() + "secured/rules");
  ASSERT_EQ(rules.scheme(), "https");

  device::QtHttp untrusting;
  Outcome refused;
  auto t1 = untrusting.get(rules, {{"Authorization", kAuth}}, refused.handlers());
  ASSERT_TRUE(spinUntil([&] { return refused.done(); }, 10000));
  ASSERT_TRUE(refused.error);
  EXPECT_EQ(*refused.error, device::HttpError::Tls);
  // An empty log shows that the handshake failed before the request, and with it the credentials,
  // was sent.
  EXPECT_TRUE(server.log().empty());

  device::QtHttp trusting;
  // Only this client is told of the authority; the server and the request are the same as before,
  // so trust alone makes the difference.
  trusting.addCaCertificates({QSslCertificate(ca.readAll())});
  Outcome ok;
  device::HttpTransfer* raw = nullptr;
  auto t2 = trusting.get(rules, {{"Authorization", kAuth}}, ok.handlers(&raw));
  raw = t2.get();
  ASSERT_TRUE(spinUntil([&] { return ok.done(); }, 10000));
  ASSERT_TRUE(ok.finished);
  EXPECT_EQ(ok.head->status, 200);
  EXPECT_EQ(ok.body, "<rules/>");
}

TEST(FakeHttpTest, RecordsRequestsAndIgnoresAnswersAfterAbort) {
  device::fake::FakeHttp fake;
  Outcome o;
  auto t = fake.get(QUrl("http://127.0.0.1/x"), {{"A", "1"}}, o.handlers());
  // The fake's record of the request; through it the test plays the server's part.
  auto x = fake.last();
  ASSERT_TRUE(x);
  // Set as "A" and asked for as "a": header names are compared without regard to case.
  EXPECT_EQ(x->request.header("a"), "1");
  x->respond(200, 3);
  x->deliver("abc");
  // These handlers have no transfer to pull from, so the three delivered bytes are still waiting.
  EXPECT_EQ(t->bytesAvailable(), 3);
  EXPECT_EQ(o.progress.back(), std::make_pair(qint64(3), qint64(3)));
  t.reset();
  EXPECT_FALSE(x->live());
  // The test's handle outlives the dropped transfer; finishing it now must not reach the handlers.
  x->finish();
  EXPECT_FALSE(o.finished);
}

}  // namespace
