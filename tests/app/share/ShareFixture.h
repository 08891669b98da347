#pragma once

#include <QBuffer>
#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <memory>
#include <vector>

#include "../navigation/MenuFixture.h"
#include "GraphStandin.h"
#include "SME_Manager.h"
#include "SensorManager.h"
#include "Share/Share.h"
#include "Share/SharePanel.h"
#include "Share/ShareWithAne.h"
#include "Share/TwitterTokenFile.h"
#include "TwitterStandin.h"
#include "button/PictureButton.h"
#include "controls/LayoutGroup.h"
#include "vesto/Shape.h"
#include "device/SharingFakes.h"
#include "events/ShareEvents.h"
#include "globalvars/ServiceSettings.h"

// The app booted to its menu on the fakes, the Twitter and Graph stand-ins on loopback with the
// app's settings pointing at them, recording mail, photo library, key store and web views, and
// a share screen put on the 2D stage with a picture.
class ShareTest : public MenuTest {
 protected:
  static inline const QString kConsumerKey = QStringLiteral("TestConsumerKey0000001");
  static inline const QString kConsumerSecret = QStringLiteral("TestConsumerSecret0000000000000000000001");
  static inline const QString kCallback = QStringLiteral("http://127.0.0.1/app-callback");

  void SetUp() override {
    MenuTest::SetUp();
    mail = std::make_shared<device::fake::FakeMailComposer>();
    photos = std::make_shared<device::fake::FakePhotoLibrary>();
    keys = std::make_shared<device::fake::FakeKeyStore>();
    views = std::make_shared<device::fake::FakeWebViewKit>();
    device::Services::install<device::MailComposer>(mail);
    device::Services::install<device::PhotoLibrary>(photos);
    device::Services::install<device::KeyStore>(keys);
    device::Services::install<device::WebViewKit>(views);
    twitter = std::make_unique<standin::TwitterStandin>();
    twitter->setConsumer(kConsumerKey, kConsumerSecret);
    twitter->setCallback(kCallback);
    ASSERT_TRUE(twitter->listen());
    graph = std::make_unique<standin::GraphStandin>();
    ASSERT_TRUE(graph->listen());
    bootMenu();
    ServiceSettings::TWITTER_CONSUMER_KEY = kConsumerKey;
    ServiceSettings::TWITTER_CONSUMER_SECRET = kConsumerSecret;
    ServiceSettings::TWITTER_URL = twitter->baseUrl();
    ServiceSettings::TWITTER_CALLBACK_URL = kCallback;
    ServiceSettings::GRAPH_URL = graph->baseUrl();
    stage2D().addEventListener(NavEvents::NavEvent_POPUP_START, nullptr, "popup", [this](core::Event& e) {
      popups.push_back(static_cast<NavEvents&>(e).popupText);
    });
    picture = QImage(800, 800, QImage::Format_ARGB32);
    picture.fill(0xFF336699);
    QBuffer b(&jpeg);
    b.open(QIODevice::WriteOnly);
    picture.save(&b, "JPEG", 80);
  }

  void TearDown() override {
    if (share) {
      share->removeFromParent();
      share->dispose();
      share.reset();
    }
    ShareWithAne::resetInstance();
    SME_Manager::dropInstance();
    SensorManager::reset();
    drainLoop();
    twitter.reset();
    graph.reset();
    ServiceSettings::load(QStringLiteral("/nonexistent"));
    MenuTest::TearDown();
  }

  // A share screen on the stage with the picture, its text and a kind of share.
  void openShare(const QString& type = "photo") {
    share = std::make_shared<Share>();
    share->mediaBitmapdata = picture;
    share->mediaByteArray = jpeg;
    share->mediaTitle = "Subject";
    share->mediaContent = QString::fromUtf8("Unterwegs mit Pokko \xC3\xA4");
    share->typeShare = type;
    stage2D().addChild(share);
    core::Loop::runPending();
  }

  // Turns the loop and lets frames run (25 ms each) until done holds; false when it never does
  // within the bound (wall time). The clock moves at most kClockBudgetMs in one wait: a turn
  // takes microseconds, so without the budget a loopback reply that is a little slow on a
  // loaded machine would outlast the requests' 30 s inactivity limit. A test that wants that
  // limit to pass steps the clock itself.
  static constexpr int kClockBudgetMs = 20000;
  template <class Pred>
  bool waitFor(Pred done, int limitMs = 20000) {
    const QDeadlineTimer deadline(limitMs);
    int moved = 0;
    while (!done()) {
      if (deadline.hasExpired()) return false;
      if (moved < kClockBudgetMs) {
        clock->advance(25);
        core::FrameHub::get().tick(0.025);
        moved += 25;
      }
      loopdrain::turn();
    }
    return true;
  }

  // A tap on the middle of obj, as the user makes it.
  void tapOn(vesto::DisplayObject* obj) {
    ASSERT_NE(obj, nullptr);
    ASSERT_NE(obj->stage(), nullptr);
    tap(obj->getBounds(nullptr).center());
    core::Loop::runPending();
  }

  std::string tokenFile() { return (DataStorage::filePublic() + "/tw.file").toStdString(); }
  QString tokenPath() { return DataStorage::filePublic() + "/tw.file"; }

  // Writes a token file as the app would, through the key store.
  void storeToken(const QString& key, const QString& secret) {
    bool done = false;
    TwitterTokenFile::write(tokenPath(), {key, secret}, nullptr, [&](bool ok) {
      EXPECT_TRUE(ok);
      done = true;
    });
    ASSERT_TRUE(waitFor([&] { return done; }));
  }

  // The stored token, read back.
  std::optional<TwitterTokenFile::Token> storedToken() {
    std::optional<TwitterTokenFile::Token> out;
    bool done = false;
    TwitterTokenFile::read(tokenPath(), nullptr, [&](std::optional<TwitterTokenFile::Token> t) {
      out = t;
      done = true;
    });
    EXPECT_TRUE(waitFor([&] { return done; }));
    return out;
  }

  // Fetches the stand-in's authorize page for the request token as the web view would and
  // returns the address its link leads to.
  QUrl authorizeLink(const QUrl& page) {
    QByteArray html;
    bool finished = false;
    device::HttpHandlers h;
    h.onData = [&](const QByteArray& b) { html += b; };
    h.onFinished = [&] { finished = true; };
    h.onError = [&](device::HttpError, const QString&) { finished = true; };
    auto t = device::Services::http().get(page, {}, h);
    EXPECT_TRUE(waitFor([&] { return finished; }));
    const auto m = QRegularExpression("href=\"([^\"]+)\"").match(QString::fromUtf8(html));
    return m.hasMatch() ? QUrl(m.captured(1).replace("&amp;", "&")) : QUrl();
  }

  // Signs in through the fake web view up to the preview panel.
  void signInThroughWebView() {
    share->startTwitterSignIn();
    ASSERT_TRUE(waitFor([&] { return views->last() && !views->last()->opened.empty(); }));
    const QUrl link = authorizeLink(views->last()->opened.back());
    ASSERT_TRUE(link.isValid());
    views->last()->navigate(link);
    ASSERT_TRUE(waitFor([&] { return share->panel != nullptr || !popups.isEmpty(); }));
  }

  std::shared_ptr<device::fake::FakeMailComposer> mail;
  std::shared_ptr<device::fake::FakePhotoLibrary> photos;
  std::shared_ptr<device::fake::FakeKeyStore> keys;
  std::shared_ptr<device::fake::FakeWebViewKit> views;
  std::unique_ptr<standin::TwitterStandin> twitter;
  std::unique_ptr<standin::GraphStandin> graph;
  std::shared_ptr<Share> share;
  QStringList popups;
  QImage picture;
  QByteArray jpeg;
};
