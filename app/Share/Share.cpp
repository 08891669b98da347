/*
 * Shows a picture with its buttons for mail, Facebook and saving, and carries the Twitter sign-in
 * and the posts to Twitter and Facebook through their chains of replies. The string shareType is
 * the shared state: empty means the person is still choosing, "twitter" or "facebook" means a
 * share is under way, and late replies, the back button and the share button decide by it. The
 * Twitter chain goes from stored token or web view to access token, verification, profile picture
 * and panel, and the panel step brings the share button. A dark busy layer covers the screen while
 * a step waits, so a path that ends the wait has to lower it. The callbacks capture this, which is
 * why leaving the screen aborts requests, closes the web view and drops the listeners.
 */
#include "Share/Share.h"

#include <QBuffer>
#include <QImageReader>
#include <QUrlQuery>

#include "ColorHeader.h"
#include "InterfaceManager.h"
#include "SME_Manager.h"
#include "Share/SharePanel.h"
#include "Share/ShareWithAne.h"
#include "Share/TwitterOAuth.h"
#include "Share/TwitterTokenFile.h"
#include "button/PictureButton.h"
#include "core/Loop.h"
#include "core/OffLoop.h"
#include "controls/LayoutGroup.h"
#include "device/DataStorage.h"
#include "device/Services.h"
#include "events/ShareEvents.h"
#include "globalvars/GlobalVars.h"
#include "globalvars/ServiceSettings.h"
#include "locale/CatalogueText.h"
#include "native/NativeStage.h"
#include "tween/Tween.h"
#include "ui/vesto_ui/SizeUI_Vesto.h"
#include "vesto/Image.h"
#include "vesto/Shape.h"
#include "vesto/Stage.h"
#include "vesto/Texture.h"

namespace {
constexpr double kFade = 0.3;
// The second of two buttons starts fading this much after the first, so a pair is done 0.5 s after
// the start (0.2 + 0.3).
constexpr double kFadeDelay = 0.2;

void popup(const QString& text) { InterfaceManager::getInstance().showKorvelPopup(text); }

bool isSuccess(int status) { return status >= 200 && status < 300; }

// The last two fields, token key and token secret, stay empty: the request-token call is signed
// before any token exists.
TwitterOAuth::Credentials consumer() {
  return {ServiceSettings::TWITTER_CONSUMER_KEY, ServiceSettings::TWITTER_CONSUMER_SECRET, {}, {}};
}
}  // namespace

Share::Share() : BasicView(QStringLiteral("SHARE"), QStringLiteral("Something"), 0x3A589E, false) {
  // Built once here, while the other Twitter addresses are built at each use; a later change of
  // TWITTER_URL would not reach this one.
  VERIFY_CREDENTIALS = twitterUrl(QStringLiteral("/1.1/account/verify_credentials.json"));
}

// Replies still under way hold callbacks into this object, so they are aborted before the members
// go.
Share::~Share() {
  requests_.abortAll();
  if (webView) webView->close();
}

QString Share::twitterUrl(const QString& path) const {
  // Trailing slashes are cut because path brings its own leading one: "base//" and "/x" give
  // "base/x".
  QString base = ServiceSettings::TWITTER_URL;
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  return base + path;
}

QString Share::tokenFilePath() const { return DataStorage::filePublic() + QStringLiteral("/tw.file"); }

void Share::initSpecificElement() {
  mailButton = std::make_shared<PictureButton>(QStringLiteral("shareMailpassif"), QStringLiteral("shareMailActif"));
  facebookButton =
      std::make_shared<PictureButton>(QStringLiteral("shareFacebookPassif"), QStringLiteral("shareFacebookActif"));
  backButton = std::make_shared<PictureButton>(QStringLiteral("back_passive"), QStringLiteral("back_active"));
  saveButton = std::make_shared<PictureButton>(QStringLiteral("download_passive"), QStringLiteral("download_active"));
  shareButton = std::make_shared<PictureButton>(QStringLiteral("share_passive"), QStringLiteral("share_active"));
  // The logo's own height, before the base sizes it.
  logoNaturalHeight_ = logo ? logo->height() : 0;
}

void Share::addSpecificElement() {
  logoNaturalHeight_ = logo ? logo->height() : logoNaturalHeight_;
  buildControls();
  listenToServices();
}

// Expects firstRow laid out at full scale; below is the top of the bottom row. With gap 10, below
// 400, row height 155 and row y 300, the bottom edge 465 is too low: under a header ending at 100
// the row moves to 235 and keeps its size. Under a header ending at 280 it starts at 290, only 100
// is left, and the buttons shrink by 100/155.
void Share::fitFirstRow(double below) {
  // On a low stage (800x480) the row's place lies under the back button's row or beyond the
  // bottom: the row moves up, no higher than just under the header, and where it still does
  // not fit, its buttons shrink alike.
  const double gap = 10 * GlobalVars::layoutScaleY();
  const double rowHeight = firstRow->height();
  // An empty row has no height to scale by; the division further down relies on this exit.
  if (rowHeight <= 0 || firstRow->y() + rowHeight + gap <= below) return;
  const double headerBottom = header ? header->getBounds(this).bottom() : 0;
  const double top = std::max(headerBottom + gap, below - gap - rowHeight);
  firstRow->setY(top);
  const double room = below - gap - top;
  if (room < rowHeight && room > 0) {
    for (auto* b : {mailButton.get(), facebookButton.get()}) b->setScale(b->scaleX() * room / rowHeight);
    firstRow->updateLayout();
  }
}

void Share::buildControls() {
  firstRow = std::make_shared<controls::LayoutGroup>(controls::LayoutGroup::Direction::Horizontal, 0,
                                                     controls::LayoutGroup::Align::Center);
  firstRow->setJustify(controls::LayoutGroup::Align::Center);
  firstRow->addItem(mailButton);
  firstRow->addItem(facebookButton);

  // With the pivot in the middle, the button's x and y mean its centre; layout() counts on this
  // when it derives the bottom row's top edge.
  backButton->setPivotX(backButton->width() / 2);
  backButton->setPivotY(backButton->height() / 2);
  // The share button belongs to no row yet; showPanel adds it to the second row and shows it, and
  // onBack takes it out again.
  shareButton->setVisible(false);
  shareButton->setTouchable(false);

  secondRow = std::make_shared<controls::LayoutGroup>(controls::LayoutGroup::Direction::Horizontal, 0,
                                                      controls::LayoutGroup::Align::Center);
  secondRow->setJustify(controls::LayoutGroup::Align::Center);
  secondRow->addItem(saveButton);

  busyLayer = std::make_shared<vesto::Shape>();
  busyLayer->setAlpha(0);
  busyLayer->setVisible(false);
  busyLayer->setTouchable(false);

  addChild(firstRow);
  addChild(backButton);
  addChild(secondRow);
  // Added last so that it lies above the buttons it has to cover.
  addChild(busyLayer);

  mailButton->onTap([this] { onMail(); });
  facebookButton->onTap([this] { onFacebook(); });
  backButton->onTap([this] { onBack(); });
  saveButton->onTap([this] { onSave(); });
  shareButton->onTap([this] { onShare(); });
}

// Both orientations share one pass, since layout() reads the stage's present size instead of
// assuming a shape.
void Share::portraitHandler() { layout(); }

void Share::landscapeHandler() { layout(); }

void Share::layout() {
  vesto::Stage* st = stage();
  // Without a stage there is no size to lay out for, and without firstRow the controls have not
  // been built.
  if (!st || !firstRow) return;
  // Each pass lays the screen out for the stage as it is now: a phone that turns while the
  // screen is up gets the same layout as one that opened it in the new shape.
  const double W = st->stageWidth(), H = st->stageHeight();
  const double SY = GlobalVars::layoutScaleY();
  // Kept as a member because showPanel places the panel from it later.
  bottomheight = H / 4.2;
  auto& sizes = SizeUI_Vesto::getInstance();

  // A quarter of what three widths of 155 leave: a stage 1080 wide gives (1080 - 465) / 4 =
  // 153.75.
  firstRow->setGap((W - 3 * 155) / 4);
  firstRow->setGroupSize(W, -1);
  firstRow->setPosition(0, H / 4.2 + 30 * SY + logoNaturalHeight_ + 150);

  // The back button is sized first, because its own offset and the height and place of the second
  // row are taken from its result.
  sizes.getSizeAbs(backButton.get(), 0.94 * W, 0.94 * H, QStringLiteral("specialRatio"));
  sizes.getPosition(QStringLiteral("DL"), backButton.get(), 0.75 * backButton->width(), -0.75 * backButton->height());
  sizes.getSizeAbs(saveButton.get(), 0.94 * W, 0.94 * H, QStringLiteral("specialRatio"));
  sizes.getSizeAbs(shareButton.get(), 0.94 * W, 0.94 * H, QStringLiteral("specialRatio"));

  secondRow->setGap(0.05 * W);
  secondRow->setGroupSize(W, backButton->height());
  // The button's y is its centre, so half its height is taken off to get the top edge of the row.
  secondRow->setPosition(0, backButton->y() - backButton->height() / 2);
  // An earlier pass may have shrunk these buttons. Going back to full scale before measuring keeps
  // the shrinking from adding up over several turns of the phone.
  for (auto* b : {mailButton.get(), facebookButton.get()}) b->setScale(1);
  firstRow->updateLayout();
  // Comes after the second row is placed and the first row is measured, since it compares the two.
  fitFirstRow(secondRow->y());

  // Cleared first so that a new pass replaces the rectangle of the old stage size instead of
  // drawing over it.
  busyLayer->clear();
  busyLayer->lineStyle(1, 0x000000);
  busyLayer->beginFill(0x000000);
  busyLayer->drawRect(0, 0, W, H);
  busyLayer->endFill();
}

// Each listener is registered with this as its owner, which lets removeEvents drop them all by
// owner. The results of onMail and onSave arrive here, not at the call.
void Share::listenToServices() {
  auto& mail = device::Services::mailComposer();
  for (const std::string& type : {device::MailComposer::ATTACHMENT_FAILED, device::MailComposer::COMPOSE_FAILED,
                                  device::MailComposer::COMPOSE_RESULT_UNKNOWN})
    mail.addEventListener(type, this, "mail" + type, [](core::Event&) { popup(catalogueText("NO_MAIL_ACCOUNT")); });
  auto& library = device::Services::photoLibrary();
  library.addEventListener(device::PhotoLibrary::COMPLETE, this, "saved", [this](core::Event&) {
    // Only the "photo" and "mood" kinds report the outcome of a save; for other values of
    // typeShare it passes without a message.
    if (typeShare == QLatin1String("photo") || typeShare == QLatin1String("mood")) popup(catalogueText("SAVE_PHOTO_OK"));
  });
  library.addEventListener(device::PhotoLibrary::ERROR, this, "notSaved", [this](core::Event&) {
    if (typeShare == QLatin1String("photo") || typeShare == QLatin1String("mood")) popup(catalogueText("SAVE_PHOTO_KO"));
  });
  // The feed dialog's end lowers the busy layer; what it ended with is the adapter's to hear.
  if (auto kit = device::Services::obtain<device::SocialKit>({}))
    for (const std::string& type : {device::SocialKit::FACEBOOK_DIALOG_FINISHED,
                                    device::SocialKit::FACEBOOK_DIALOG_FAILED,
                                    device::SocialKit::FACEBOOK_DIALOG_CANCELLED})
      kit->addEventListener(type, this, "dialog" + type, [this](core::Event&) { busyDown(); });
}

bool Share::busy() const { return busyLayer && busyLayer->visible(); }

void Share::busyUp() {
  if (!busyLayer) return;
  // Added again to bring it above whatever joined the screen since, such as the panel.
  addChild(busyLayer);
  busyLayer->setVisible(true);
  // Being touchable, the layer takes the touches meant for the buttons beneath it while a step
  // runs.
  busyLayer->setTouchable(true);
  tween::to(busyLayer.get(), tween::seconds(kFade), {{"alpha", 0.7}});
}

void Share::busyDown() {
  if (!busyLayer) return;
  // The layer disappears and lets touches through at once. The tween that follows is not seen; it
  // brings alpha back to 0 so that the next busyUp can fade in from clear.
  busyLayer->setVisible(false);
  busyLayer->setTouchable(false);
  tween::to(busyLayer.get(), tween::seconds(kFade), {{"alpha", 0}});
}

// --- Mail, Facebook, save ---

void Share::onMail() {
  auto& mail = device::Services::mailComposer();
  if (!mail.isMailSupported()) {
    popup(catalogueText("NO_MAIL_ACCOUNT"));
    return;
  }
  device::MailComposer::Mail m;
  m.subject = mediaTitle;
  m.body = mediaContent;
  m.bodyIsHtml = false;
  // The mail takes the picture through SHARE_FILE, while the posts send mediaByteArray and saving
  // uses mediaBitmapdata; the three have to be set for the same picture.
  m.attachments.push_back({GlobalVars::SHARE_FILE, QStringLiteral("image/jpeg")});
  mail.compose(m);
}

void Share::onFacebook() {
  busyUp();
  // Stays set after the dialog ends, so the next press of back returns to the choice and only the
  // one after it closes the screen.
  shareType = QStringLiteral("facebook");
  ShareWithAne& adapter = ShareWithAne::getInstance();
  adapter.postFeedFacebook(mediaByteArray);
  // Without a dialog there is no end to wait for.
  if (!adapter.facebookReady()) busyDown();
}

void Share::onSave() {
  auto& library = device::Services::photoLibrary();
  if (!library.supportsAddImage()) {
    popup(catalogueText("SAVE_PHOTO_KO"));
    return;
  }
  // The outcome comes later as COMPLETE or ERROR, handled in listenToServices.
  library.addImage(mediaBitmapdata);
}

// --- Back ---

void Share::resumeEngineForMood() {
  // hasInstance() is asked first because instance() would create the engine, and with it the
  // sensor feed, just to leave this screen.
  if (typeShare != QLatin1String("mood") || !SME_Manager::hasInstance()) return;
  SME_Manager& engine = SME_Manager::instance();
  // resume() may be called only while the engine is paused, hence the test.
  if (engine.paused) engine.resume();
}

void Share::onBack() {
  // Back has two meanings: with no share begun it asks for the screen to be closed, otherwise it
  // undoes the share and returns to the choice of buttons.
  if (shareType.isEmpty()) {
    resumeEngineForMood();
    ShareEvents close(ShareEvents::shareEvents_CLOSE);
    dispatchEvent(close);
    return;
  }
  // Aborted before the state is reset, so that no reply continues a sign-in that has been left.
  requests_.abortAll();
  closeWebView();
  accessRequested_ = false;
  // The aborted request will not answer, so nothing else would take the layer down.
  busyDown();
  if (panel) {
    removeChild(panel.get());
    panel->kill();
    panel.reset();
  }
  tween::to(mailButton.get(), tween::seconds(kFade), {{"alpha", 1}});
  tween::to(facebookButton.get(), tween::seconds(kFade), {{"alpha", 1}}, tween::Options().delay(kFadeDelay));
  shareButton->setVisible(false);
  shareButton->setTouchable(false);
  if (shareButton->parent() == secondRow.get()) secondRow->removeItem(shareButton.get());
  shareType.clear();
  // Undoes the dimming that showPanel applies when a profile picture was loaded.
  saveButton->setAlpha(1);
  saveButton->setTouchable(true);
  resumeEngineForMood();
}

// --- Twitter sign-in ---

void Share::readTwitterAccess(std::function<void()> next) {
  TwitterTokenFile::read(tokenFilePath(), this, [this, next = std::move(next)](std::optional<TwitterTokenFile::Token> t) {
    // When no token can be read, twitterAccessObj keeps its value, so a token obtained earlier on
    // this screen still serves even if storing it failed. The next step runs in both cases.
    if (t) twitterAccessObj = {t->accessKey, t->accessSecret};
    if (next) next();
  });
}

void Share::writeTwitterAccess() {
  // Copied because the write ends later. If verification gets a 401 meanwhile, it removes the file
  // and clears twitterAccessObj, yet the write may still put the old token back; comparing with
  // this copy reveals that, and the file is removed again.
  const TwitterAccess written = twitterAccessObj;
  TwitterTokenFile::write(tokenFilePath(), {written.accessKey, written.accessSecret}, this, [this, written](bool ok) {
    if (!ok)
      qWarning(
          "The Twitter sign-in could not be stored (key store or token file not writable); the next sign-in "
          "goes through the web view again.");
    // A verification that refused this token while it was being written has the last word.
    if (twitterAccessObj.accessKey != written.accessKey) TwitterTokenFile::remove(tokenFilePath());
  });
}

void Share::startTwitterSignIn() {
  busyUp();
  shareType = QStringLiteral("twitter");
  tween::to(mailButton.get(), tween::seconds(kFade), {{"alpha", 0}});
  tween::to(facebookButton.get(), tween::seconds(kFade), {{"alpha", 0}}, tween::Options().delay(kFadeDelay));
  saveButton->setVisible(true);
  saveButton->setTouchable(true);
  accessRequested_ = false;
  readTwitterAccess([this] {
    if (shareType != QLatin1String("twitter")) return;  // left meanwhile
    // A complete stored pair skips the web view; verification then tells whether Twitter still
    // accepts it.
    if (!twitterAccessObj.accessKey.isEmpty() && !twitterAccessObj.accessSecret.isEmpty()) {
      verifyAccessToken();
      return;
    }
    const QUrl url(twitterUrl(QStringLiteral("/oauth/request_token")));
    // Checked before anything is signed, so a refused address ends the sign-in with no request
    // sent.
    if (!ServiceSettings::isSafeTransport(url.toString())) return twitterFailed();
    device::HttpRequest request;
    request.url = TwitterOAuth::signedGetUrl(url, consumer());
    requests_.send(request, kMaxReplyBytes, [this](int status, const QByteArray& body) {
      const std::optional<TwitterOAuth::Token> token = TwitterOAuth::readTokenReply(body);
      // The pair is used again later: the key goes into the authorize address and is compared with
      // the callback, and both parts sign the exchange for the access token.
      requestKey = token ? token->key : QString();
      requestSecret = token ? token->secret : QString();
      if (!isSuccess(status) || !token) return twitterFailed();
      auto& kit = device::Services::webViews();
      webView = kit.isSupported() ? kit.create() : nullptr;
      if (!webView) return twitterFailed();
      // The callback may be announced by either event or by both; accessRequested_ makes sure the
      // exchange starts only once.
      for (const std::string& type : {device::WebViewEvent::LOCATION_CHANGING, device::WebViewEvent::LOCATION_CHANGE})
        webView->addEventListener(type, this, "where" + type,
                                  [this](core::Event& e) { onWebViewLocation(static_cast<device::WebViewEvent&>(e)); });
      webView->addEventListener(device::WebViewEvent::CLOSED, this, "closed", [this](core::Event&) { onWebViewClosed(); });
      QUrl authorize(twitterUrl(QStringLiteral("/oauth/authorize")));
      QUrlQuery q;
      // QUrlQuery leaves a plus sign as it is, and servers commonly read that as a space. Encoded
      // beforehand, "a+b" goes out as "a%2Bb".
      q.addQueryItem(QStringLiteral("oauth_token"), QString::fromLatin1(QUrl::toPercentEncoding(requestKey)));
      authorize.setQuery(q);
      native::NativeStage* nativeStage = native::NativeStage::current();
      const QRectF whole = nativeStage ? QRectF(0, 0, nativeStage->stageWidth(), nativeStage->stageHeight())
                                       : QRectF(0, 0, stage() ? stage()->stageWidth() : 0,
                                                stage() ? stage()->stageHeight() : 0);
      webView->open(authorize, whole);
    });
  });
}

// Has three outcomes. No value means the location is not the callback and browsing goes on; an
// empty string means refused, a foreign token or no verifier; other text is the verifier. With
// requestKey "k1", "oauth_token=k1&oauth_verifier=v9" gives "v9", while
// "oauth_token=k2&oauth_verifier=v9" gives the empty string.
std::optional<QString> Share::readCallback(const QUrl& location, const QString& callback, const QString& requestKey) {
  // An empty callback is ruled out because every address starts with the empty string, and the
  // first page would be taken for the callback.
  if (callback.isEmpty() || !location.toString(QUrl::FullyEncoded).startsWith(callback)) return std::nullopt;
  const QUrlQuery query(location);
  const QString verifier = query.queryItemValue(QStringLiteral("oauth_verifier"), QUrl::FullyDecoded);
  const QString token = query.queryItemValue(QStringLiteral("oauth_token"), QUrl::FullyDecoded);
  if (query.hasQueryItem(QStringLiteral("denied")) || token != requestKey) return QString();
  return verifier;
}

void Share::onWebViewLocation(device::WebViewEvent& e) {
  const std::optional<QString> verifier = readCallback(e.location, ServiceSettings::TWITTER_CALLBACK_URL, requestKey);
  if (!verifier) return;
  // The callback address is the app's: the view does not go there.
  e.preventDefault();
  if (accessRequested_) return;
  if (verifier->isEmpty()) {
    closeWebView();
    twitterFailed();
    return;
  }
  // The view stays open during the exchange; the reply in requestAccessToken closes it.
  accessRequested_ = true;
  requestAccessToken(*verifier);
}

void Share::onWebViewClosed() {
  // Released on a later turn: this runs inside the view's own notice.
  core::Loop::post([view = std::move(webView)] {});
  // Closing the view ends the wait for a callback, so the layer must come down here. shareType
  // stays "twitter", and back then restores the buttons.
  busyDown();
}

void Share::closeWebView() {
  if (!webView) return;
  // Moving the pointer out empties webView first, so a nested call finds nothing left to close.
  auto view = std::move(webView);
  // Removed before close() so that the view's CLOSED notice does not reach onWebViewClosed and
  // lower the busy layer while the sign-in continues.
  view->removeEventListenersOf(this);
  view->close();
  // Released on a later turn: this may run inside the view's own notice.
  core::Loop::post([view] {});
}

void Share::requestAccessToken(const QString& verifier) {
  QUrl url(twitterUrl(QStringLiteral("/oauth/access_token")));
  QUrlQuery q;
  q.addQueryItem(QStringLiteral("oauth_verifier"), QString::fromLatin1(QUrl::toPercentEncoding(verifier)));
  // Set before signing, because OAuth 1.0 counts the query parameters into the signature.
  url.setQuery(q);
  device::HttpRequest request;
  request.url = TwitterOAuth::signedGetUrl(url, {ServiceSettings::TWITTER_CONSUMER_KEY,
                                                 ServiceSettings::TWITTER_CONSUMER_SECRET, requestKey, requestSecret});
  requests_.send(request, kMaxReplyBytes, [this](int status, const QByteArray& body) {
    const std::optional<TwitterOAuth::Token> token = TwitterOAuth::readTokenReply(body);
    closeWebView();
    if (!isSuccess(status) || !token) return twitterFailed();
    twitterAccessObj = {token->key, token->secret};
    // Verification does not wait for the token to be stored; a failed write costs only a new
    // sign-in another time.
    verifyAccessToken();
    writeTwitterAccess();
  });
}

void Share::twitterFailed() {
  // shareType is left alone, so the faded buttons come back when the person presses back.
  busyDown();
  popup(QStringLiteral("TWEET ERROR"));
}

// Cuts the fields out by position and expects compact JSON with "location" right after
// "screen_name". In {"screen_name":"ann","location":"x"} the name key is at 2 and the location key
// at 22: the value runs from 2 + 14 (11 letters and the three characters between key and value) to
// 22 - 3, which gives "ann". A missing key leaves its field empty.
Share::Credentials Share::readCredentials(const QString& reply) {
  Credentials c;
  const qsizetype name = reply.indexOf(QLatin1String("screen_name"));
  const qsizetype location = reply.indexOf(QLatin1String("location"));
  if (name >= 0 && location - 3 >= name + 14) c.userName = reply.mid(name + 14, location - 3 - (name + 14));
  const QLatin1String httpsKey("profile_image_url_https");
  const qsizetype picture = reply.indexOf(QLatin1String("profile_image_url"));
  const qsizetype https = reply.indexOf(httpsKey);
  // If only the https key is present, both searches find the same place, the length test fails and
  // the plain address stays empty.
  if (picture >= 0 && https - 3 >= picture + 20) c.profileImageUrl = reply.mid(picture + 20, https - 3 - (picture + 20));
  if (https >= 0) {
    const qsizetype from = https + httpsKey.size() + 3;
    const qsizetype to = reply.indexOf(QLatin1Char('"'), from);
    // Tests that a quoted text follows the key, so null, an empty value or a missing end quote
    // leaves the field empty.
    if (reply.mid(https + httpsKey.size(), 3) == QLatin1String("\":\"") && to > from)
      c.profileImageUrlHttps = reply.mid(from, to - from);
  }
  return c;
}

// JSON may write a slash as "\/"; dropping the backslashes turns "a\/b" into "a/b".
void Share::clearProfilUrl(const QString& text) { profileUrl = QString(text).remove(QLatin1Char('\\')); }

QImage Share::decodePicture(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  QImageReader reader(&buffer);
  // The size is read before the pixels are decoded, so an oversized picture is turned down without
  // its pixel memory being taken. Bytes that are no readable picture give an invalid size and end
  // the same way, as a null image.
  const QSize size = reader.size();
  if (!size.isValid() || size.width() > kMaxPictureSide || size.height() > kMaxPictureSide) return {};
  return reader.read();
}

bool Share::isPictureAddressAllowed(const QUrl& url) { return ShareRequests::isAddressAllowed(url); }

void Share::verifyAccessToken() {
  busyUp();
  const QUrl url(VERIFY_CREDENTIALS);
  if (!ServiceSettings::isSafeTransport(url.toString())) return twitterFailed();
  device::HttpRequest request;
  request.url = TwitterOAuth::signedGetUrl(url, {ServiceSettings::TWITTER_CONSUMER_KEY,
                                                 ServiceSettings::TWITTER_CONSUMER_SECRET,
                                                 twitterAccessObj.accessKey, twitterAccessObj.accessSecret});
  requests_.send(request, kMaxReplyBytes, [this](int status, const QByteArray& body) {
    // Only a 401 discards the token, in the file and in memory. Another failure, such as a 503,
    // says nothing against the token, which stays for the next attempt.
    if (status == 401) {
      // A revoked token would block every later sign-in: it goes.
      TwitterTokenFile::remove(tokenFilePath());
      twitterAccessObj = {};
      return twitterFailed();
    }
    if (status != 200) return twitterFailed();
    const Credentials c = readCredentials(QString::fromUtf8(body));
    userName = c.userName;
    // The https address is preferred; the plain one serves only when the reply has no https value.
    clearProfilUrl(c.profileImageUrlHttps.isEmpty() ? c.profileImageUrl : c.profileImageUrlHttps);
    loadProfilePicture(QUrl(profileUrl));
  });
}

void Share::loadProfilePicture(const QUrl& url) {
  // A missing picture does not end the sign-in: each failure below still opens the panel, with the
  // logo in its place.
  auto failed = [this] {
    auto logoTexture =
        GlobalVars::ASSETS_MANAGER_NAVIGATION ? GlobalVars::ASSETS_MANAGER_NAVIGATION->getTexture("logo") : nullptr;
    showPanel(logoTexture, false);
  };
  // The address comes out of a server's reply, so it is tested before it is fetched.
  if (!isPictureAddressAllowed(url)) return failed();
  device::HttpRequest request;
  request.url = url;
  requests_.send(request, kMaxPictureBytes, [this, failed](int status, const QByteArray& body) {
    if (!isSuccess(status) || body.isEmpty()) return failed();
    // Decoded on a worker: a picture of up to 2 MB may take longer than a frame.
    core::offLoop<QImage>([body] { return decodePicture(body); }, this, [this, failed](QImage picture) {
      if (picture.isNull()) return failed();
      showPanel(vesto::Texture::fromImage(picture), true);
    });
  });
}

void Share::showPanel(const std::shared_ptr<vesto::Texture>& picture, bool loaded) {
  if (shareType.isEmpty()) return;  // the share was left meanwhile
  if (panel) {
    removeChild(panel.get());
    panel->kill();
  }
  const double SY = GlobalVars::layoutScaleY();
  panel = std::make_shared<SharePanel>(picture, userName,
                                       mediaBitmapdata.isNull() ? nullptr : vesto::Texture::fromImage(mediaBitmapdata),
                                       mediaContent);
  // Without a profile picture the panel sits 150 lower: with bottomheight 400, SY 1 and a logo 100
  // high, y is 530 when loaded and 680 when not.
  panel->setY(bottomheight + 30 * SY + (logo ? logo->height() : 0) + (loaded ? 0 : 150));
  addChild(panel);
  // Added again after the panel so that the buttons lie above it, with the busy layer on top of
  // them.
  addChild(backButton);
  addChild(secondRow);
  addChild(busyLayer);
  shareButton->setVisible(true);
  shareButton->setTouchable(true);
  // The button goes on the screen whether or not the profile picture came: without it the
  // person could not send the tweet they signed in for.
  if (shareButton->parent() != secondRow.get()) secondRow->addItem(shareButton);
  if (loaded) {
    saveButton->setAlpha(0.5);
    saveButton->setTouchable(false);
  }
  busyDown();
}

// --- Share button: the Graph photo post or the tweet ---

void Share::onShare() {
  addChild(busyLayer);
  busyLayer->setVisible(true);
  // The layer takes touches from the start of the fade, so a second tap cannot send the post
  // twice; the post itself begins when the fade is complete.
  busyLayer->setTouchable(true);
  tween::to(busyLayer.get(), tween::seconds(kFade), {{"alpha", 0.7}}, tween::Options().onComplete([this] {
    if (shareType == QLatin1String("facebook"))
      graphPhotoPost();
    else if (shareType == QLatin1String("twitter"))
      onPostToTwitter();
  }));
}

device::HttpRequest Share::tweetRequest(const QUrl& url, const TwitterOAuth::Credentials& credentials,
                                       const QString& status, const QByteArray& jpeg) {
  // Only the OAuth parameters are signed; the multipart body is not part of the signature.
  const QVariantMap oauth = TwitterOAuth::sign("POST", url, credentials);
  device::HttpRequest request;
  request.url = url;
  request.method = "POST";
  // The signature travels in this header, while the GET requests carry theirs in the address.
  request.setHeader("Authorization", TwitterOAuth::createAuthorizationHeader(oauth));
  // The upload writes "Filename" before the file and "Upload" once after it.
  request.form = {{"status", {}, {}, status.toUtf8()},
                  {"Filename", {}, {}, "image.jpg"},
                  {"media[]", "image.jpg", "application/octet-stream", jpeg},
                  {"Upload", {}, {}, "Submit Query"}};
  return request;
}

void Share::onPostToTwitter() {
  busyUp();
  const QUrl url(twitterUrl(QStringLiteral("/1.1/statuses/update_with_media.json")));
  if (!ServiceSettings::isSafeTransport(url.toString())) return twitterFailed();
  const device::HttpRequest request =
      tweetRequest(url, {ServiceSettings::TWITTER_CONSUMER_KEY, ServiceSettings::TWITTER_CONSUMER_SECRET,
                         twitterAccessObj.accessKey, twitterAccessObj.accessSecret},
                   mediaContent, mediaByteArray);
  requests_.send(request, kMaxReplyBytes, [this](int status, const QByteArray&) {
    busyDown();
    // The panel and shareType stay as they are, so after an error the person can press share
    // again.
    popup(isSuccess(status) ? QStringLiteral("Tweet SUCCESS") : QStringLiteral("TWEET ERROR"));
  });
}

void Share::graphPhotoPost() {
  // Uses the token stored by loginFacebookGraph; onFacebook, which goes through the adapter's
  // dialog, sets none here.
  graph_.postPhoto(mediaContent, mediaByteArray, facebookAccessToken, [this](bool ok) {
    busyDown();
    popup(ok ? QStringLiteral("Post SUCCESS") : QStringLiteral("Post Error"));
  });
}

// --- The Facebook login through the Graph client ---

void Share::loginFacebookGraph() {
  vesto::Stage* st = stage();
  // Each step starts in the reply to the one before: init, login, me, then the picture. An empty
  // token or id ends the chain with no message.
  graph_.init(GlobalVars::APP_ID, [this, st] {
    graph_.login(QRectF(0, 0, st ? st->stageWidth() : 0, st ? st->stageHeight() : 0), {QStringLiteral("publish_stream")},
                 [this](const QString& token) {
                   if (token.isEmpty()) return;
                   facebookAccessToken = token;
                   graph_.me(token, [this](const QString& id, const QString& name) {
                     if (id.isEmpty()) return;
                     facebookUserId = id;
                     userName = name;
                     // showPanel ignores a call while shareType is empty, so it has to be set
                     // before the picture is loaded.
                     if (shareType.isEmpty()) shareType = QStringLiteral("facebook");
                     loadProfilePicture(QUrl(graph_.pictureUrl(id)));
                   });
                 });
  });
}

// Also called by dispose, so it must stand being run twice. The device services are shared and may
// outlive this screen, and their listeners capture this.
void Share::removeEvents() {
  BasicView::removeEvents();
  requests_.abortAll();
  graph_.cancel();
  closeWebView();
  device::Services::mailComposer().removeEventListenersOf(this);
  device::Services::photoLibrary().removeEventListenersOf(this);
  if (auto kit = device::Services::obtain<device::SocialKit>({})) kit->removeEventListenersOf(this);
}

void Share::dispose() {
  // Callbacks are cut off first, so none can reach the panel while it is taken down.
  removeEvents();
  if (panel) panel->kill();
  panel.reset();
  BasicView::dispose();
}
