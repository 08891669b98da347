#include <QDir>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <map>
#include <optional>

#include "HttpReply.h"
#include "ShareFixture.h"
#include "WarningLog.h"
#include "device/HttpFake.h"
#include "native/NativeWebView.h"
#include "tween/Tween.h"

namespace {

// A PNG of w x h pixels, of noise (large) or of one colour (small).
QByteArray png(int w, int h, bool noise) {
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(0xFF204060);
  if (noise) QRandomGenerator(3).fillRange(reinterpret_cast<quint32*>(img.bits()), w * h);
  QByteArray out;
  QBuffer b(&out);
  b.open(QIODevice::WriteOnly);
  img.save(&b, "PNG");
  return out;
}

// The whole sign-in through the web view: request token, authorize page, verifier, access
// token (once), verification, the preview panel; the access token is stored encrypted.
TEST_F(ShareTest, SignInThroughTheWebViewBringsUpThePanel) {
  openShare();
  signInThroughWebView();
  EXPECT_TRUE(popups.isEmpty()) << popups.join(",").toStdString();
  ASSERT_TRUE(share->panel);
  EXPECT_EQ(twitter->count("/oauth/request_token"), 1);
  EXPECT_EQ(twitter->count("/oauth/access_token"), 1);
  EXPECT_EQ(twitter->count("/1.1/account/verify_credentials.json"), 1);
  EXPECT_EQ(twitter->last("/1.1/account/verify_credentials.json")->status, 200);
  EXPECT_EQ(share->shareType, "twitter");
  EXPECT_EQ(share->userName, "korvel_driver");
  EXPECT_EQ(share->panel->nameField->text(), "korvel_driver");
  EXPECT_FALSE(views->last()->isOpen());
  EXPECT_GE(views->last()->closeCount, 1);
  EXPECT_FALSE(share->busy());
  EXPECT_TRUE(share->shareButton->visible());
  EXPECT_TRUE(share->shareButton->touchable());
  EXPECT_NE(share->shareButton->stage(), nullptr);
  EXPECT_DOUBLE_EQ(share->saveButton->alpha(), 0.5);
  EXPECT_FALSE(share->saveButton->touchable());
  ASSERT_TRUE(waitFor([&] { return storedToken().has_value(); }));
  const auto t = storedToken();
  EXPECT_EQ(t->accessKey, share->twitterAccessObj.accessKey);
  EXPECT_EQ(t->accessSecret, share->twitterAccessObj.accessSecret);
  EXPECT_TRUE(t->accessKey.startsWith("1000-access"));
  // The mail and Facebook buttons have faded out.
  ASSERT_TRUE(waitFor([&] { return !tween::isTweening(share->facebookButton.get()); }));
  EXPECT_DOUBLE_EQ(share->mailButton->alpha(), 0);
  EXPECT_DOUBLE_EQ(share->facebookButton->alpha(), 0);
}

// Only the callback address counts, only with the request token, and the access token is asked
// for once however often the address is announced.
TEST_F(ShareTest, OnlyTheCallbackWithTheRequestTokenAsksForTheAccessTokenOnce) {
  openShare();
  share->startTwitterSignIn();
  ASSERT_TRUE(waitFor([&] { return views->last() && !views->last()->opened.empty(); }));
  auto* view = views->last();
  const QUrl link = authorizeLink(view->opened.back());
  QUrl elsewhere("http://127.0.0.1/other-page");
  elsewhere.setQuery(link.query());
  view->navigate(elsewhere);
  view->navigate(QUrl(link.toString().replace(share->requestKey, "someOtherToken")));
  EXPECT_TRUE(waitFor([&] { return !popups.isEmpty(); }));
  EXPECT_EQ(popups, QStringList{"TWEET ERROR"});
  EXPECT_EQ(twitter->count("/oauth/access_token"), 0);

  popups.clear();
  share->onBack();
  share->startTwitterSignIn();
  ASSERT_TRUE(waitFor([&] { return views->views.size() == 2 && !views->last()->opened.empty(); }));
  view = views->last();
  const QUrl good = authorizeLink(view->opened.back());
  view->navigate(good);
  view->navigate(good);
  ASSERT_TRUE(waitFor([&] { return share->panel != nullptr; }));
  EXPECT_EQ(twitter->count("/oauth/access_token"), 1);
}

// A denied authorization, a request-token reply without tokens, a refused access token: the web
// view closes (when open), the busy layer goes down and TWEET ERROR shows.
TEST_F(ShareTest, FailedSignInStepsShowTweetError) {
  struct Case {
    const char* name;
    standin::TwitterStandin::Route route;
    standin::TwitterStandin::Failure failure;
    int accessRequests;
  };
  using R = standin::TwitterStandin::Route;
  using F = standin::TwitterStandin::Failure;
  const Case cases[] = {
      {"denied", R::Authorize, F::Denied, 0},
      {"request token without tokens", R::RequestToken, F::NoTokens, 0},
      {"request token refused", R::RequestToken, F::Unauthorized, 0},
      {"access token without tokens", R::AccessToken, F::NoTokens, 1},
      {"access token failed", R::AccessToken, F::ServerError, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    popups.clear();
    twitter->clearScripts();
    twitter->script(c.route, c.failure);
    const int before = twitter->count("/oauth/access_token");
    openShare();
    share->startTwitterSignIn();
    ASSERT_TRUE(waitFor([&] { return !popups.isEmpty() || (views->last() && !views->last()->opened.empty() &&
                                                           views->last()->isOpen()); }));
    if (popups.isEmpty()) {
      const QUrl link = authorizeLink(views->last()->opened.back());
      views->last()->navigate(link);
      ASSERT_TRUE(waitFor([&] { return !popups.isEmpty(); }));
      EXPECT_FALSE(views->last()->isOpen());
    }
    EXPECT_EQ(popups, QStringList{"TWEET ERROR"});
    EXPECT_FALSE(share->busy());
    EXPECT_FALSE(share->panel);
    EXPECT_EQ(twitter->count("/oauth/access_token") - before, c.accessRequests);
    EXPECT_FALSE(QFile::exists(tokenPath()));
    share->removeFromParent();
    share->dispose();
    share.reset();
  }
}

// A stored token skips the web view and goes straight to the verification.
TEST_F(ShareTest, StoredTokenSkipsTheWebView) {
  twitter->addAccessToken("1000-stored", "storedSecret");
  storeToken("1000-stored", "storedSecret");
  openShare();
  share->startTwitterSignIn();
  ASSERT_TRUE(waitFor([&] { return share->panel != nullptr || !popups.isEmpty(); }));
  EXPECT_TRUE(popups.isEmpty());
  EXPECT_TRUE(views->views.empty());
  EXPECT_EQ(twitter->count("/oauth/request_token"), 0);
  EXPECT_EQ(twitter->count("/1.1/account/verify_credentials.json"), 1);
  EXPECT_EQ(share->twitterAccessObj.accessKey, "1000-stored");
}

// A verification refused with 401 deletes the stored token; any other failure keeps it.
TEST_F(ShareTest, VerificationFailureRemovesTheFileOnlyFor401) {
  for (const auto& [failure, kept] : {std::pair{standin::TwitterStandin::Failure::Unauthorized, false},
                                      std::pair{standin::TwitterStandin::Failure::ServerError, true}}) {
    SCOPED_TRACE(kept ? "500" : "401");
    popups.clear();
    twitter->addAccessToken("1000-stored", "storedSecret");
    storeToken("1000-stored", "storedSecret");
    twitter->script(standin::TwitterStandin::Route::Verify, failure);
    openShare();
    share->startTwitterSignIn();
    ASSERT_TRUE(waitFor([&] { return !popups.isEmpty(); }));
    EXPECT_EQ(popups, QStringList{"TWEET ERROR"});
    EXPECT_FALSE(share->busy());
    EXPECT_FALSE(share->panel);
    EXPECT_EQ(QFile::exists(tokenPath()), kept);
    share->removeFromParent();
    share->dispose();
    share.reset();
  }
}

// The reply is read as text: the name between its key and "location", the picture's address
// after its key without backslashes; the secure address wins when the reply has one.
TEST_F(ShareTest, CredentialsAreReadAsText) {
  struct Case {
    QString reply;
    QString name, plain, https;
  };
  const Case cases[] = {
      {R"({"id":1,"screen_name":"korvel_driver","location":"Stuttgart","profile_image_url":"http:\/\/a.example\/p.png","profile_image_url_https":"https:\/\/a.example\/p.png"})",
       "korvel_driver", R"(http:\/\/a.example\/p.png)", R"(https:\/\/a.example\/p.png)"},
      {R"({"screen_name":"x","location":"","profile_image_url":"http:\/\/b\/q.png","profile_image_url_https":"")", "x",
       R"(http:\/\/b\/q.png)", ""},
      {R"({"name":"no keys at all"})", "", "", ""},
      {R"({"location":"before","screen_name":"after"})", "", "", ""},
  };
  for (const Case& c : cases) {
    const Share::Credentials got = Share::readCredentials(c.reply);
    EXPECT_EQ(got.userName, c.name) << c.reply.toStdString();
    EXPECT_EQ(got.profileImageUrl, c.plain) << c.reply.toStdString();
    EXPECT_EQ(got.profileImageUrlHttps, c.https) << c.reply.toStdString();
  }
  openShare();
  share->clearProfilUrl(R"(https:\/\/a.example\/p\\.png)");
  EXPECT_EQ(share->profileUrl, "https://a.example/p.png");
  EXPECT_TRUE(Share::isPictureAddressAllowed(QUrl("https://a.example/p.png")));
  EXPECT_TRUE(Share::isPictureAddressAllowed(QUrl("http://127.0.0.1:9/p.png")));
  EXPECT_FALSE(Share::isPictureAddressAllowed(QUrl("http://a.example/p.png")));
  EXPECT_FALSE(Share::isPictureAddressAllowed(QUrl("file:///etc/passwd")));
}

// A profile picture that fails (not a picture, an address off loopback over plain http): the
// logo takes its place, the panel sits 150 px lower than with a loaded picture, and the share
// button is still on the screen.
TEST_F(ShareTest, FailedProfilePictureShowsTheLogo150Lower) {
  twitter->addAccessToken("1000-stored", "storedSecret");
  storeToken("1000-stored", "storedSecret");
  openShare();
  share->startTwitterSignIn();
  ASSERT_TRUE(waitFor([&] { return share->panel != nullptr; }));
  const double loadedY = share->panel->y();
  EXPECT_NE(share->panel->profile->texture(), GlobalVars::ASSETS_MANAGER_NAVIGATION->getTexture("logo"));

  const std::pair<const char*, std::function<void()>> cases[] = {
      {"plain http elsewhere", [&] { twitter->setProfileImageHttpsUrl("http://pictures.example/p.png"); }},
      {"over 2 MB",
       [&] {
         twitter->setProfileImageHttpsUrl({});
         twitter->setProfileImage(png(1100, 1100, true));
       }},
      {"more than 4096 pixels on a side", [&] { twitter->setProfileImage(png(4097, 8, false)); }},
      {"not a picture", [&] { twitter->setProfileImage("<html>not a picture</html>"); }},
  };
  for (const auto& [how, spoil] : cases) {
    SCOPED_TRACE(how);
    share->onBack();
    spoil();
    share->startTwitterSignIn();
    ASSERT_TRUE(waitFor([&] { return share->panel != nullptr; }));
    EXPECT_EQ(share->panel->profile->texture(), GlobalVars::ASSETS_MANAGER_NAVIGATION->getTexture("logo"));
    EXPECT_DOUBLE_EQ(share->panel->y(), loadedY + 150);
    EXPECT_TRUE(share->shareButton->visible());
    EXPECT_TRUE(share->shareButton->touchable());
    EXPECT_EQ(share->shareButton->parent(), share->secondRow.get());  // on the screen, so the tweet can go
    EXPECT_FALSE(share->busy());
    EXPECT_TRUE(popups.isEmpty());
  }
}

// The profile picture may come through at most five redirects, and the bound on its bytes holds
// for the reply at their end.
TEST_F(ShareTest, ProfilePictureFollowsFiveRedirectsAndKeepsItsBound) {
  twitter->addAccessToken("1000-stored", "storedSecret");
  storeToken("1000-stored", "storedSecret");
  openShare();
  const struct {
    int hops;
    bool large;
    bool loaded;
  } cases[] = {{5, false, true}, {6, false, false}, {2, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hops << " hops" << (c.large ? ", over 2 MB" : ""));
    twitter->setProfileImageRedirects(c.hops);
    if (c.large) twitter->setProfileImage(png(1100, 1100, true));
    const int before = static_cast<int>(twitter->log().size());
    share->startTwitterSignIn();
    ASSERT_TRUE(waitFor([&] { return share->panel != nullptr; }));
    const bool isLogo = share->panel->profile->texture() == GlobalVars::ASSETS_MANAGER_NAVIGATION->getTexture("logo");
    EXPECT_EQ(isLogo, !c.loaded);
    int pictureRequests = 0;
    for (size_t i = before; i < twitter->log().size(); ++i)
      pictureRequests += twitter->log()[i].path.startsWith("/profile_images/") ? 1 : 0;
    EXPECT_EQ(pictureRequests, std::min(c.hops, ShareRequests::kMaxRedirects) + 1);
    share->onBack();
  }
}

// A loopback server whose redirects lead on, or off to plain http at 0.0.0.0: an address that
// reaches this same server but that the share rules refuse (plain http, not a loopback name).
// Every path asked for is logged.
class Redirector : public QObject {
 public:
  Redirector() {
    connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
      }
    });
  }
  bool listen() { return server_.listen(QHostAddress::LocalHost); }
  QString at(const char* host, const char* path) const {
    return QStringLiteral("http://%1:%2%3").arg(host).arg(server_.serverPort()).arg(path);
  }
  QStringList asked;

 private:
  void serve(QTcpSocket* socket) {
    QByteArray& pending = pending_[socket];
    pending += socket->readAll();
    for (int end; (end = pending.indexOf("\r\n\r\n")) >= 0; pending.remove(0, end + 4)) {
      const QString path = QString::fromLatin1(pending.left(pending.indexOf("\r\n")).split(' ').value(1));
      asked << path;
      const std::map<QString, QString> moves = {
          {"/allowed", at("127.0.0.1", "/picture")},
          {"/off-loopback", at("0.0.0.0", "/forbidden")},
          {"/then-off-loopback", at("localhost", "/off-loopback")},
      };
      if (auto it = moves.find(path); it != moves.end())
        standin::http::writeWhole(socket, 302, "text/plain", "moved", "Location: " + it->second.toUtf8() + "\r\n");
      else
        standin::http::writeWhole(socket, 200, "image/png", "picture at " + path.toUtf8());
    }
  }
  QTcpServer server_;
  std::map<QTcpSocket*, QByteArray> pending_;
};

// Every redirect of a share request must meet the first address's rules: https, or plain http to
// loopback. Through the real HTTP service, a redirect off them fails the request and the address
// it points at is never asked, whether it is the first redirect or a later one.
TEST(ShareRequestsTest, RedirectsMeetTheRulesOfTheFirstAddress) {
  Redirector server;
  ASSERT_TRUE(server.listen());
  device::Services::install<device::Http>(std::make_shared<device::QtHttp>());
  const struct {
    const char* path;
    int status;
    QByteArray body;
    QStringList asked;
  } cases[] = {
      {"/allowed", 200, "picture at /picture", {"/allowed", "/picture"}},
      {"/off-loopback", 0, {}, {"/off-loopback"}},
      {"/then-off-loopback", 0, {}, {"/then-off-loopback", "/off-loopback"}},
  };
  {
    ShareRequests requests;
    for (const auto& c : cases) {
      SCOPED_TRACE(c.path);
      server.asked.clear();
      std::optional<std::pair<int, QByteArray>> answer;
      device::HttpRequest r;
      r.url = QUrl(server.at("127.0.0.1", c.path));
      requests.send(r, 1024, [&](int status, const QByteArray& body) { answer.emplace(status, body); });
      ASSERT_TRUE(loopdrain::until([&] { return answer.has_value(); }));
      EXPECT_EQ(answer->first, c.status);
      EXPECT_EQ(answer->second, c.body);
      EXPECT_EQ(server.asked, c.asked);
    }
  }
  device::Services::reset();
  drainLoop();

  const std::pair<const char*, bool> targets[] = {
      {"https://cdn.example/p.png", true}, {"http://127.0.0.1:9/p.png", true}, {"http://localhost/p.png", true},
      {"http://cdn.example/p.png", false}, {"http://192.0.2.7/p.png", false},  {"http://0.0.0.0/p.png", false},
      {"ftp://cdn.example/p.png", false},  {"file:///etc/passwd", false},      {"https:///nohost", false},
  };
  for (const auto& [target, allowed] : targets) EXPECT_EQ(ShareRequests::isAddressAllowed(QUrl(target)), allowed) << target;
}

// A token that cannot be stored (the key store unreachable, the file not writable) still signs
// in, and says so once in the log, without the token or its secret.
TEST_F(ShareTest, UnstoredTokenIsLoggedOnceWithoutTheSecret) {
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"key store unreachable", [&] { keys->unreachable = true; }},
      {"token file not writable", [&] { ASSERT_TRUE(QDir().mkpath(tokenPath() + "/in-the-way")); }},
  };
  for (const auto& [how, spoil] : cases) {
    SCOPED_TRACE(how);
    spoil();
    WarningLog log;
    openShare();
    signInThroughWebView();
    ASSERT_TRUE(share->panel);
    ASSERT_TRUE(waitFor([&] { return !WarningLog::lines().isEmpty(); }));
    loopdrain::settle();
    ASSERT_EQ(WarningLog::lines().size(), 1) << WarningLog::lines().join("\n").toStdString();
    const QString line = WarningLog::lines().front();
    EXPECT_FALSE(line.contains(share->twitterAccessObj.accessKey));
    EXPECT_FALSE(line.contains(share->twitterAccessObj.accessSecret));
    EXPECT_FALSE(storedToken().has_value());
    keys->unreachable = false;
    QDir(tokenPath()).removeRecursively();
    share->removeFromParent();
    share->dispose();
    share.reset();
    views->views.clear();
  }
}

// The real sign-in with the simulator's web view: the stand-in's authorize page is drawn, its
// link tapped, and the panel comes up; the back key closes an open view and lowers the layer.
TEST_F(ShareTest, SimulatorWebViewRunsTheSignInAndTheBackKeyClosesIt) {
  device::Services::install<device::WebViewKit>(std::make_shared<native::NativeWebViewKit>());
  openShare();
  share->startTwitterSignIn();
  auto view = [&] { return std::dynamic_pointer_cast<native::NativeWebView>(share->webView); };
  ASSERT_TRUE(waitFor([&] { return view() && view()->location().path() == "/oauth/authorize"; }));
  // Finds the link on the drawn page.
  QPointF at;
  bool found = false;
  for (int y = 0; y < 600 && !found; y += 4)
    for (int x = 0; x < 600 && !found; x += 8)
      if (view()->linkAt(QPointF(x, y)).isValid()) {
        at = QPointF(x, y);
        found = true;
      }
  ASSERT_TRUE(found);
  EXPECT_TRUE(view()->linkAt(at).toString().startsWith(kCallback));
  view()->tapAt(at);
  ASSERT_TRUE(waitFor([&] { return share->panel != nullptr || !popups.isEmpty(); }));
  EXPECT_TRUE(popups.isEmpty());
  EXPECT_EQ(twitter->count("/oauth/access_token"), 1);
  EXPECT_FALSE(native::NativeWebView::closeTopmost());

  // Back key during the next sign-in's authorize page.
  share->onBack();
  TwitterTokenFile::remove(tokenPath());
  share->twitterAccessObj = {};
  share->startTwitterSignIn();
  ASSERT_TRUE(waitFor([&] { return view() && view()->location().path() == "/oauth/authorize"; }));
  EXPECT_TRUE(share->busy());
  EXPECT_NE(view()->panel()->stage(), nullptr);
  EXPECT_TRUE(native::NativeWebView::closeTopmost());
  EXPECT_FALSE(share->busy());
  EXPECT_FALSE(share->webView);
}

}  // namespace
