#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LoopDrain.h"
#include "Share/ButtonLayout.h"
#include "Share/ShareWithAne.h"
#include "core/Loop.h"
#include "device/Fakes.h"
#include "device/Services.h"
#include "native/NativeStage.h"
#include "vesto/Shape.h"
#include "vesto/TextField.h"
#include "vesto/TouchEvent.h"

namespace {

using device::fake::FakeSocialKit;
using Calls = std::vector<std::string>;

// The adapter over a recording kit, made afresh for each scripting of the kit.
class ShareWithAneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    picture = QImage(40, 30, QImage::Format_ARGB32);
    picture.fill(0xFF102030);
  }
  void TearDown() override {
    ShareWithAne::resetInstance();
    device::Services::reset();
    core::Loop::runPending();
    drainLoop();
  }

  // A new kit scripted by script (signed in unless it says otherwise) and a new adapter on it,
  // with the kit's record of the adapter's set-up cleared.
  ShareWithAne& adapterOn(const std::function<void(FakeSocialKit&)>& script) {
    ShareWithAne::resetInstance();
    kit = std::make_shared<FakeSocialKit>();
    kit->loggedIn = true;
    script(*kit);
    device::Services::install<device::SocialKit>(kit);
    ShareWithAne& adapter = ShareWithAne::getInstance();
    kit->calls.clear();
    return adapter;
  }

  std::shared_ptr<FakeSocialKit> kit;
  QImage picture;
};

// Each test operation makes exactly its one kit call while its guard holds, and none when it
// fails; the photo post signs in first instead, the token read-out has no guard, and on a
// platform without the kit nothing is called at all. What the kit is handed is checked where
// the call's arguments are fixed or carry the picture.
TEST_F(ShareWithAneTest, EachOperationMakesItsKitCallOnlyBehindItsGuard) {
  const auto signedOut = [](FakeSocialKit& k) { k.loggedIn = false; };
  const auto noMail = [](FakeSocialKit& k) { k.mailAvailable = false; };
  const auto noShare = [](FakeSocialKit& k) { k.available = false; };
  const auto noComposer = [](FakeSocialKit& k) { k.composerAvailable = false; };
  const auto noTweets = [](FakeSocialKit& k) { k.tweetAvailable = false; };
  const Calls token{"facebookAccessToken", "facebookAccessExpiry"};
  struct Op {
    const char* name;
    std::function<void(ShareWithAne&)> run;
    std::function<void(FakeSocialKit&)> failGuard;
    Calls guarded, unguarded;
    std::function<void(const FakeSocialKit&)> check;
  };
  const QImage& pic = picture;
  const std::vector<Op> ops = {
      {"getFriendsFacebook",
       [](ShareWithAne& a) { a.getFriendsFacebook(); },
       signedOut,
       {"facebookFriends"},
       {},
       [](const FakeSocialKit& k) {
         EXPECT_EQ(k.friendsFields.at(0), QStringList({"installed", "first_name"}));
       }},
      {"getMeFacebook", [](ShareWithAne& a) { a.getMeFacebook(); }, signedOut, {"facebookMe"}, {}, {}},
      {"getFacebookToken", [](ShareWithAne& a) { a.getFacebookToken(); }, signedOut, token, token, {}},
      {"postGraphFacebook",
       [](ShareWithAne& a) { a.postGraphFacebook(); },
       signedOut,
       {"facebookGraphRequest"},
       {},
       [](const FakeSocialKit& k) {
         const auto& r = k.graphRequests.at(0);
         EXPECT_EQ(r.method + " " + r.path, "POST me/feed");
         EXPECT_EQ(r.permissions, QStringList{"publish_actions"});
         for (const char* field : {"name", "caption", "link", "picture", "actions"})
           EXPECT_FALSE(r.params.at(field).isEmpty()) << field;
       }},
      {"inviteFriendsFacebook",
       [](ShareWithAne& a) { a.inviteFriendsFacebook(); },
       signedOut,
       {"facebookRequestDialog"},
       {},
       {}},
      {"postPhotoFacebook",
       [&](ShareWithAne& a) { a.postPhotoFacebook(pic); },
       signedOut,
       {"facebookPostPhoto"},
       {"facebookLogin", "facebookPostPhoto"},
       [&](const FakeSocialKit& k) {
         EXPECT_EQ(k.photoPosts.at(0).picture, pic);
         EXPECT_FALSE(k.photoPosts.at(0).caption.isEmpty());
       }},
      {"sendTestEmail",
       [](ShareWithAne& a) { a.sendTestEmail(); },
       noMail,
       {"sendMail"},
       {},
       [](const FakeSocialKit& k) {
         EXPECT_EQ(k.mails.at(0).to.size(), 2);
         EXPECT_TRUE(k.mails.at(0).picture.isNull());
       }},
      {"sendImageEmail",
       [&](ShareWithAne& a) { a.sendImageEmail(pic); },
       noMail,
       {"sendMail"},
       {},
       [&](const FakeSocialKit& k) { EXPECT_EQ(k.mails.at(0).picture, pic); }},
      {"sendGenericMessage",
       [](ShareWithAne& a) { a.sendGenericMessage(); },
       noShare,
       {"shareGenericMessage"},
       {},
       [](const FakeSocialKit& k) { EXPECT_TRUE(k.genericShares.at(0).picture.isNull()); }},
      {"sendGenericMessageWithImage",
       [&](ShareWithAne& a) { a.sendGenericMessageWithImage(pic); },
       noShare,
       {"shareGenericMessage"},
       {},
       [&](const FakeSocialKit& k) { EXPECT_EQ(k.genericShares.at(0).picture, pic); }},
      {"shareSocialComposer",
       [&](ShareWithAne& a) { a.shareSocialComposer(pic); },
       noComposer,
       {"facebookComposer"},
       {},
       [&](const FakeSocialKit& k) {
         EXPECT_EQ(k.composerPosts.at(0).picture, pic);
         EXPECT_FALSE(k.composerPosts.at(0).link.isEmpty());
       }},
      {"postTwitter",
       [](ShareWithAne& a) { a.postTwitter(); },
       noTweets,
       {"tweet"},
       {},
       [](const FakeSocialKit& k) { EXPECT_TRUE(k.tweets.at(0).picture.isNull()); }},
      {"postTwitterPic",
       [&](ShareWithAne& a) { a.postTwitterPic(pic); },
       noTweets,
       {"tweet"},
       {},
       [&](const FakeSocialKit& k) { EXPECT_EQ(k.tweets.at(0).picture, pic); }},
  };
  for (const Op& op : ops) {
    SCOPED_TRACE(op.name);
    op.run(adapterOn([](FakeSocialKit&) {}));
    EXPECT_EQ(kit->calls, op.guarded);
    if (op.check) op.check(*kit);
    loopdrain::turn();  // the kit's notices reach the adapter, which ignores them

    op.run(adapterOn(op.failGuard));
    EXPECT_EQ(kit->calls, op.unguarded);

    op.run(adapterOn([](FakeSocialKit& k) { k.supported = false; }));
    EXPECT_EQ(kit->calls, Calls{});
  }
}

// A touch down and up at point on stage, as the person's click.
void click(native::NativeStage& stage, QPointF point) {
  stage.processTouch({0, vesto::TouchPhase::Began, point, 0});
  stage.processTouch({0, vesto::TouchPhase::Ended, point, 10});
}

// The column below the status text: 14 px in from the left and below the status text, 14 px
// apart, each button the stage's width less 28 wide and 1.1 label heights high with the label
// centred and rounded corners. Its last button brings up the Facebook menu in its place only
// when Facebook is supported.
TEST_F(ShareWithAneTest, ButtonColumnAndFacebookMenu) {
  for (const bool facebook : {true, false}) {
    SCOPED_TRACE(facebook ? "Facebook supported" : "no Facebook");
    auto stage = std::make_shared<native::NativeStage>(640, 1136);
    ShareWithAne& adapter = adapterOn([facebook](FakeSocialKit& k) { k.facebookSupported = facebook; });
    adapter.createUI();
    adapter.showMainUI();
    stage->addChild(adapter.sharedSelf());
    EXPECT_EQ(adapter.statusText->getBounds(stage.get()).width(), 640);
    EXPECT_FALSE(adapter.statusText->touchable());

    const auto expectColumn = [&](std::size_t count) {
      ASSERT_EQ(adapter.buttonColumn->buttons().size(), count);
      double top = adapter.statusText->getBounds(stage.get()).bottom() + 14;
      for (const auto& b : adapter.buttonColumn->buttons()) {
        const double labelHeight = b->label()->height();
        const QRectF face(14, top, 640 - 28, 1.1 * labelHeight);
        // The outline's half width lies outside the face.
        EXPECT_EQ(b->background()->getBounds(stage.get()), face.adjusted(-1, -1, 1, 1));
        const QPointF labelCentre = b->label()->getBounds(stage.get()).center();
        EXPECT_NEAR(labelCentre.x(), face.center().x(), 0.5);
        EXPECT_NEAR(labelCentre.y(), face.center().y(), 0.5);
        EXPECT_EQ(b->label()->fontSize(), 42);
        EXPECT_EQ(b->hitTest(b->globalToLocal(face.topLeft() + QPointF(1, 1))), nullptr);
        EXPECT_NE(b->hitTest(b->globalToLocal(face.center())), nullptr);
        top = face.bottom() + 14;
      }
    };
    expectColumn(8);
    const auto mainMenu = adapter.buttonColumn;
    click(*stage, mainMenu->buttons().back()->getBounds(stage.get()).center());
    if (facebook) {
      EXPECT_NE(adapter.buttonColumn, mainMenu);
      EXPECT_EQ(mainMenu->parent(), nullptr);
      expectColumn(10);
    } else {
      EXPECT_EQ(adapter.buttonColumn, mainMenu);
      expectColumn(8);
    }
    adapter.removeFromParent();
  }
}

}  // namespace
