#include "ShareFixture.h"
#include "tween/Tween.h"

namespace {

// Signs in with a stored token, up to the panel.
class ShareActionsTest : public ShareTest {
 protected:
  void signedIn() {
    twitter->addAccessToken("1000-stored", "storedSecret");
    storeToken("1000-stored", "storedSecret");
    openShare("mood");
    share->startTwitterSignIn();
    ASSERT_TRUE(waitFor([&] { return share->panel != nullptr; }));
    popups.clear();
  }
};

// The tweet: a signed multipart POST whose fields come in order with their names, types and
// bytes; the stand-in checked the signature, and the upload's success is told.
TEST_F(ShareActionsTest, TweetUploadsTheMultipartBody) {
  signedIn();
  tapOn(share->shareButton.get());
  ASSERT_TRUE(waitFor([&] { return !popups.isEmpty(); }));
  EXPECT_EQ(popups, QStringList{"Tweet SUCCESS"});
  EXPECT_FALSE(share->busy());
  const auto* up = twitter->last("/1.1/statuses/update_with_media.json");
  ASSERT_TRUE(up);
  EXPECT_EQ(up->status, 200);
  EXPECT_TRUE(up->authorization.startsWith("OAuth "));
  ASSERT_TRUE(up->multipartOk);
  ASSERT_EQ(up->parts.size(), 4u);
  struct Want {
    QByteArray name, fileName, type, bytes;
  };
  const Want want[] = {{"status", "", "", share->mediaContent.toUtf8()},
                       {"Filename", "", "", "image.jpg"},
                       {"media[]", "image.jpg", "application/octet-stream", jpeg},
                       {"Upload", "", "", "Submit Query"}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(up->parts[i].name, want[i].name) << i;
    EXPECT_EQ(up->parts[i].fileName, want[i].fileName) << i;
    EXPECT_EQ(up->parts[i].contentType, want[i].type) << i;
    EXPECT_TRUE(up->parts[i].bytes == want[i].bytes) << i;
  }
}

// A refused upload (bad status, a revoked token that fails the signature check) is a failure.
TEST_F(ShareActionsTest, RefusedTweetShowsTweetError) {
  signedIn();
  for (int round = 0; round < 2; ++round) {
    popups.clear();
    if (round == 0)
      twitter->script(standin::TwitterStandin::Route::Upload, standin::TwitterStandin::Failure::ServerError);
    else
      twitter->revokeAccessTokens();
    share->onPostToTwitter();
    ASSERT_TRUE(waitFor([&] { return !popups.isEmpty(); }));
    EXPECT_EQ(popups, QStringList{"TWEET ERROR"}) << round;
    EXPECT_FALSE(share->busy());
  }
}

// The Graph photo post: its parameters go as multipart fields; an unknown token is refused.
TEST_F(ShareActionsTest, GraphPhotoPost) {
  graph->addToken("graphToken");
  for (const auto& [token, expected] : {std::pair{"graphToken", "Post SUCCESS"}, std::pair{"wrong", "Post Error"}}) {
    popups.clear();
    openShare();
    share->shareType = "facebook";
    share->facebookAccessToken = token;
    share->onShare();
    ASSERT_TRUE(waitFor([&] { return !popups.isEmpty(); }));
    EXPECT_EQ(popups, QStringList{expected});
    EXPECT_FALSE(share->busy());
    const auto* post = graph->last("/photos");
    ASSERT_TRUE(post && post->multipartOk);
    ASSERT_EQ(post->parts.size(), 4u);
    EXPECT_EQ(post->parts[0].name, "message");
    EXPECT_EQ(post->parts[0].bytes, share->mediaContent.toUtf8());
    EXPECT_EQ(post->parts[1].name, "fileName");
    EXPECT_EQ(post->parts[1].bytes, "FILE_NAME");
    EXPECT_EQ(post->parts[2].name, "image");
    EXPECT_TRUE(post->parts[2].bytes == jpeg);
    EXPECT_EQ(post->parts[3].name, "action_token");
    EXPECT_EQ(post->parts[3].bytes, QByteArray(token));
    share->removeFromParent();
    share->dispose();
    share.reset();
  }
}

// Save: the picture goes to the library; results are told only for "photo" and "mood"; a
// library that takes no pictures is told whatever the share.
TEST_F(ShareActionsTest, SaveAnnouncesByTypeShare) {
  struct Case {
    QString type;
    bool supported, failing;
    QStringList told;
    int added;
  };
  const Case cases[] = {
      {"photo", true, false, {"Save OK"}, 1},      {"mood", true, false, {"Save OK"}, 1},
      {"other", true, false, {}, 1},               {"photo", true, true, {"Save failed"}, 1},
      {"other", true, true, {}, 1},                {"other", false, false, {"Save failed"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type.toStdString() + (c.supported ? "" : " unsupported") + (c.failing ? " failing" : ""));
    popups.clear();
    photos->added.clear();
    photos->supported = c.supported;
    photos->failing = c.failing;
    openShare(c.type);
    tapOn(share->saveButton.get());
    loopdrain::settle();
    EXPECT_EQ(popups, c.told);
    ASSERT_EQ(int(photos->added.size()), c.added);
    if (c.added) {
      EXPECT_EQ(photos->added[0], picture);
    }
    share->removeFromParent();
    share->dispose();
    share.reset();
  }
}

// Mail: the composer gets subject, plain body, no recipients and share.jpg as JPEG; without
// mail, or when the composer fails, NO_MAIL_ACCOUNT.
TEST_F(ShareActionsTest, MailSupportedAndNot) {
  openShare();
  tapOn(share->mailButton.get());
  loopdrain::settle();
  ASSERT_EQ(mail->mails.size(), 1u);
  const auto& m = mail->mails[0];
  EXPECT_EQ(m.subject, "Subject");
  EXPECT_EQ(m.body, share->mediaContent);
  EXPECT_FALSE(m.bodyIsHtml);
  EXPECT_TRUE(m.to.isEmpty() && m.cc.isEmpty() && m.bcc.isEmpty());
  ASSERT_EQ(m.attachments.size(), 1u);
  EXPECT_EQ(m.attachments[0].path, GlobalVars::SHARE_FILE);
  EXPECT_EQ(m.attachments[0].mimeType, "image/jpeg");
  EXPECT_TRUE(popups.isEmpty());

  mail->outcome = device::MailComposer::COMPOSE_FAILED;
  tapOn(share->mailButton.get());
  loopdrain::settle();
  EXPECT_EQ(popups, QStringList{"Please configure your email client"});

  popups.clear();
  mail->supported = false;
  tapOn(share->mailButton.get());
  loopdrain::settle();
  EXPECT_EQ(mail->mails.size(), 2u);
  EXPECT_EQ(popups, QStringList{"Please configure your email client"});
}

// The Facebook button opens the kit's feed dialog with the picture (signing in first) and the
// busy layer stays up until the dialog ends.
TEST_F(ShareActionsTest, FacebookFeedDialogHoldsTheBusyLayerUntilItEnds) {
  openShare();
  share->onFacebook();
  EXPECT_EQ(share->shareType, "facebook");
  EXPECT_TRUE(share->busy());
  ASSERT_EQ(social->feedPosts.size(), 1u);
  EXPECT_TRUE(social->feedPosts[0].picture == jpeg);
  EXPECT_EQ(social->logins.size(), 1u);
  loopdrain::settle();
  EXPECT_FALSE(share->busy());
  EXPECT_TRUE(popups.isEmpty());
}

// Back: with no share under way the screen closes; during a share the panel goes (its
// picture's texture released), the buttons fade back and the save button returns. For a mood
// the paused engine resumes, before the close.
TEST_F(ShareActionsTest, BackWithAndWithoutAShare) {
  for (const QString type : {"mood", "photo"}) {
    SCOPED_TRACE(type.toStdString());
    SME_Manager& engine = SME_Manager::instance();
    engine.pause();
    signedIn();
    share->typeShare = type;
    auto panel = share->panel;
    tapOn(share->backButton.get());
    EXPECT_FALSE(share->panel);
    EXPECT_EQ(panel->parent(), nullptr);
    EXPECT_EQ(panel->media->texture(), nullptr);
    EXPECT_EQ(share->shareType, "");
    EXPECT_FALSE(share->shareButton->visible());
    EXPECT_FALSE(share->shareButton->touchable());
    EXPECT_DOUBLE_EQ(share->saveButton->alpha(), 1);
    EXPECT_TRUE(share->saveButton->touchable());
    EXPECT_EQ(engine.paused, type != "mood");
    ASSERT_TRUE(waitFor([&] {
      return !tween::isTweening(share->mailButton.get()) && !tween::isTweening(share->facebookButton.get());
    }));
    EXPECT_DOUBLE_EQ(share->mailButton->alpha(), 1);
    EXPECT_DOUBLE_EQ(share->facebookButton->alpha(), 1);

    engine.pause();
    std::vector<std::string> order;
    share->addEventListener(ShareEvents::shareEvents_CLOSE, nullptr, "close",
                            [&](core::Event&) { order.push_back(engine.paused ? "close" : "resumed+close"); });
    tapOn(share->backButton.get());
    EXPECT_EQ(order, std::vector<std::string>{type == "mood" ? "resumed+close" : "close"});
    share->removeFromParent();
    share->dispose();
    share.reset();
    TwitterTokenFile::remove(tokenPath());
  }
}

// Back while a request is pending aborts it and lowers the busy layer: touches reach the buttons
// again, and the aborted request never answers, not even when its time limit would have passed.
TEST_F(ShareActionsTest, BackDuringAPendingRequestLowersTheBusyLayer) {
  using R = standin::TwitterStandin::Route;
  const struct {
    const char* name;
    R route;
    QString path;
    bool stored;
  } cases[] = {{"request token", R::RequestToken, "/oauth/request_token", false},
               {"verification", R::Verify, "/1.1/account/verify_credentials.json", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TwitterTokenFile::remove(tokenPath());
    if (c.stored) {
      twitter->addAccessToken("1000-stored", "storedSecret");
      storeToken("1000-stored", "storedSecret");
    }
    twitter->script(c.route, standin::TwitterStandin::Failure::Stall);
    const int before = twitter->count(c.path);
    openShare();
    share->startTwitterSignIn();
    ASSERT_TRUE(loopdrain::until([&] { return twitter->count(c.path) == before + 1; }));
    ASSERT_TRUE(share->busy());
    share->onBack();
    EXPECT_FALSE(share->busy());
    EXPECT_FALSE(share->busyLayer->touchable());
    const size_t mails = mail->mails.size();
    ASSERT_TRUE(waitFor([&] { return !tween::isTweening(share->mailButton.get()); }));
    tapOn(share->mailButton.get());
    loopdrain::settle();
    EXPECT_EQ(mail->mails.size(), mails + 1);
    clock->advance(2 * ShareRequests::kTimeoutMs);
    loopdrain::settle();
    EXPECT_TRUE(popups.isEmpty());
    EXPECT_FALSE(share->busy());
    share->removeFromParent();
    share->dispose();
    share.reset();
  }
}

// A request that gets no answer ends after 30 s without a sign of life, on the one clock, and
// not before: a stalled sign-in, verification or tweet shows TWEET ERROR, a stalled profile
// picture leaves the logo in its place.
TEST_F(ShareActionsTest, StalledRequestsEndAfterThirtySeconds) {
  using R = standin::TwitterStandin::Route;
  const struct {
    const char* name;
    R route;
    QString path;
    bool stored;
  } cases[] = {{"request token", R::RequestToken, "/oauth/request_token", false},
               {"verification", R::Verify, "/1.1/account/verify_credentials.json", true},
               {"profile picture", R::ProfileImage, "/profile_images/1/picture_normal.png", true},
               {"tweet", R::Upload, "/1.1/statuses/update_with_media.json", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    popups.clear();
    TwitterTokenFile::remove(tokenPath());
    if (c.route == R::Upload) {
      signedIn();
      twitter->script(c.route, standin::TwitterStandin::Failure::Stall);
      share->onPostToTwitter();
    } else {
      if (c.stored) {
        twitter->addAccessToken("1000-stored", "storedSecret");
        storeToken("1000-stored", "storedSecret");
      }
      twitter->script(c.route, standin::TwitterStandin::Failure::Stall);
      openShare();
      share->startTwitterSignIn();
    }
    // The clock stands while the request goes out.
    ASSERT_TRUE(loopdrain::until([&] { return twitter->last(c.path) && twitter->last(c.path)->status == 0; }));
    clock->advance(ShareRequests::kTimeoutMs - 100);
    loopdrain::settle();
    EXPECT_TRUE(popups.isEmpty());
    EXPECT_TRUE(share->busy());
    // The network layer may still tell of the last bytes sent (a sign of life that starts the
    // limit again), so the clock then moves on by a whole limit.
    clock->advance(ShareRequests::kTimeoutMs + 200);
    const bool picture = c.route == R::ProfileImage;
    ASSERT_TRUE(loopdrain::until([&] { return picture ? share->panel != nullptr : !popups.isEmpty(); }));
    EXPECT_FALSE(share->busy());
    if (picture) {
      EXPECT_TRUE(popups.isEmpty());
      EXPECT_EQ(share->panel->profile->texture(), GlobalVars::ASSETS_MANAGER_NAVIGATION->getTexture("logo"));
    } else {
      EXPECT_EQ(popups, QStringList{"TWEET ERROR"});
    }
    share->removeFromParent();
    share->dispose();
    share.reset();
  }
}

}  // namespace
