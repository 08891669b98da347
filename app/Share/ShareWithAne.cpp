/*
 * Wraps the device's social kit in a single shared object that sends mail, tweets, generic shares
 * and Facebook posts, and adds a column of buttons to try them out. getInstance() creates the
 * object and then init() obtains the kit and records what it supports. The operations check those
 * flags, and often the kit's own availability answer, before they call it, and quietly do nothing
 * when the check fails. For the interface, createUI() comes first and showMainUI() second, since
 * the buttons are placed below the status text.
 */
#include "Share/ShareWithAne.h"

#include <QBuffer>
#include <stdexcept>

#include "Share/ButtonLayout.h"
#include "device/Services.h"
#include "globalvars/ServiceSettings.h"
#include "native/NativeStage.h"
#include "vesto/TextField.h"

namespace {
using Kit = device::SocialKit;

const QString kLink = QStringLiteral("https://www.korvel.example/wendrix");
const QString kPictureAddress = QStringLiteral("https://www.korvel.example/wendrix/pokko.png");
const QString kSubject = QStringLiteral("Hello from the KORVEL WENDRIX APP");
const QString kMessage = QStringLiteral("Testing the share kit of the KORVEL WENDRIX APP.");
const QStringList kRecipients = {QStringLiteral("first@korvel.example"), QStringLiteral("second@korvel.example")};
constexpr double kStatusHeight = 80;

// What the picture buttons of the test interface hand over.
QImage placeholderPicture() {
  // The fill is opaque: alpha FF, then red 33, green 66 and blue 99 in hexadecimal.
  QImage picture(200, 200, QImage::Format_ARGB32);
  picture.fill(0xFF336699);
  return picture;
}

QByteArray placeholderJpeg() {
  QByteArray bytes;
  // The buffer writes straight into bytes, which therefore has to be declared before it and
  // outlive it.
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  placeholderPicture().save(&buffer, "JPEG", 80);
  return bytes;
}
}  // namespace

ShareWithAne& ShareWithAne::getInstance() {
  if (!instance_) {
    // The constructor is open to std::make_shared, so this flag is what tells a call from here
    // from any other. It is up only while the object is constructed.
    creating_ = true;
    instance_ = std::make_shared<ShareWithAne>();
    creating_ = false;
    // Runs after instance_ is set, so a getInstance() call made during init() finds this object
    // and does not create a second one.
    instance_->init();
  }
  return *instance_;
}

// The next getInstance() builds and initialises a new object. A reference obtained earlier must
// not be used once the last owner has let go.
void ShareWithAne::resetInstance() { instance_.reset(); }

ShareWithAne::ShareWithAne() {
  if (!creating_) throw std::logic_error("Singleton error");
}

ShareWithAne::~ShareWithAne() {
  // The listeners capture this, so they have to go before the object does, as the kit may live
  // longer. kit_ is null when none was obtained.
  if (kit_) kit_->removeEventListenersOf(this);
}

void ShareWithAne::init() {
  kit_ = device::Services::obtain<Kit>({});
  // Leaving here keeps supported_ false, and that flag is what stops the later operations from
  // using a null kit_.
  if (!kit_ || !kit_->isSupported()) return;
  supported_ = true;
  // Facebook is optional: without it mail, tweets and generic shares still work, and facebook_
  // stays as it was.
  if (kit_->isFacebookSupported()) {
    kit_->initFacebook(ServiceSettings::FACEBOOK_APP_ID);
    facebook_ = true;
  }
  // Every notice goes to the same log(), under a listener name made of "log" and the event type,
  // so no two types share a name.
  for (const std::string& type :
       {Kit::MAIL_CANCELLED, Kit::MAIL_FAILED, Kit::MAIL_SAVED, Kit::MAIL_SENT, Kit::FACEBOOK_DIALOG_CANCELLED,
        Kit::FACEBOOK_DIALOG_FAILED, Kit::FACEBOOK_DIALOG_FINISHED, Kit::FACEBOOK_LOGGED_IN, Kit::FACEBOOK_LOGGED_OUT,
        Kit::FACEBOOK_LOGIN_CANCELLED, Kit::FACEBOOK_LOGIN_FAILED, Kit::FACEBOOK_REQUEST_FAILED,
        Kit::FACEBOOK_REQUEST_RESPONSE, Kit::TWITTER_DIALOG_CANCELLED, Kit::TWITTER_DIALOG_FAILED,
        Kit::TWITTER_DIALOG_FINISHED, Kit::SHARE_GENERIC_MESSAGE_SHARED, Kit::SHARE_COMPOSER_CANCELLED,
        Kit::SHARE_COMPOSER_FINISHED})
    kit_->addEventListener(type, this, "log" + type, [this](core::Event& e) { log(e.type()); });
}

// The kit's notices are not recorded anywhere.
void ShareWithAne::log(const std::string&) {}

// The order matters: the kit is asked about the user only after facebookReady() has agreed.
bool ShareWithAne::signedIn() const { return facebookReady() && kit_->isFacebookUserLoggedIn(); }

void ShareWithAne::loginFacebook() {
  // A user who is already logged in is not asked again, so callers may use this without checking
  // first.
  if (!facebookReady() || kit_->isFacebookUserLoggedIn()) return;
  kit_->facebookLogin({QStringLiteral("user_likes"), QStringLiteral("user_photos")});
}

void ShareWithAne::logoutFacebook() {
  if (!facebookReady()) return;
  kit_->facebookLogout();
}

void ShareWithAne::postFeedFacebook(const QByteArray& bytes) {
  if (!facebookReady()) return;
  // The login is only started here; the feed dialog is requested in the same call, without waiting
  // for its outcome.
  if (!kit_->isFacebookUserLoggedIn()) loginFacebook();
  Kit::FeedPost post;
  post.name = FEED_NAME;
  post.caption = FEED_CAPTION;
  post.message = FEED_MESSAGE;
  post.description = FEED_DESCRIPTION;
  post.link = FEED_LINK;
  post.picture = bytes;
  kit_->facebookFeedDialog(post);
}

// --- Test operations ---

void ShareWithAne::getFriendsFacebook() {
  if (signedIn()) kit_->facebookFriends({QStringLiteral("installed"), QStringLiteral("first_name")});
}

void ShareWithAne::getMeFacebook() {
  if (signedIn()) kit_->facebookMe();
}

void ShareWithAne::getFacebookToken() {
  if (!supported_) return;
  (void)kit_->facebookAccessToken();
  (void)kit_->facebookAccessExpiry();
}

void ShareWithAne::postGraphFacebook() {
  // Unlike the feed and photo posts, this one starts no login and does nothing for a user who is
  // not logged in.
  if (!signedIn()) return;
  Kit::GraphRequest request{QStringLiteral("me/feed"), QStringLiteral("POST"), {}, {QStringLiteral("publish_actions")}};
  // The link replaces %1 inside the JSON text without escaping, so kLink must not contain a quote
  // or a backslash.
  request.params = {{QStringLiteral("name"), FEED_NAME},
                    {QStringLiteral("caption"), FEED_CAPTION},
                    {QStringLiteral("link"), kLink},
                    {QStringLiteral("picture"), kPictureAddress},
                    {QStringLiteral("actions"), QStringLiteral(R"([{"name":"Get the app","link":"%1"}])").arg(kLink)}};
  kit_->facebookGraphRequest(request);
}

void ShareWithAne::inviteFriendsFacebook() {
  if (signedIn()) kit_->facebookRequestDialog(kMessage, QStringLiteral("Invite your friends"));
}

void ShareWithAne::postPhotoFacebook(const QImage& picture) {
  if (!facebookReady()) return;
  // Needs no check of its own, because loginFacebook() returns at once for a logged-in user.
  loginFacebook();
  kit_->facebookPostPhoto(picture, FEED_CAPTION);
}

void ShareWithAne::sendTestEmail() {
  // supported_ is tested first because kit_ may be null when it is false; the other senders below
  // keep the same order. The empty last field means no picture is attached.
  if (supported_ && kit_->isMailComposerAvailable()) kit_->sendMail({kSubject, kMessage, kRecipients, {}});
}

void ShareWithAne::sendImageEmail(const QImage& picture) {
  if (supported_ && kit_->isMailComposerAvailable()) kit_->sendMail({kSubject, kMessage, kRecipients, picture});
}

void ShareWithAne::sendGenericMessage() {
  if (supported_ && kit_->isGenericShareAvailable()) kit_->shareGenericMessage(kSubject, kMessage, {});
}

void ShareWithAne::sendGenericMessageWithImage(const QImage& picture) {
  if (supported_ && kit_->isGenericShareAvailable()) kit_->shareGenericMessage(kSubject, kMessage, picture);
}

void ShareWithAne::shareSocialComposer(const QImage& picture) {
  // Depends on the composer's own availability, not on facebookReady(), so it does not go through
  // the login used by the posts above.
  if (supported_ && kit_->isFacebookComposerAvailable()) kit_->facebookComposer(kMessage, picture, kLink);
}

void ShareWithAne::postTwitter() {
  if (supported_ && kit_->isTweetSheetAvailable()) kit_->tweet(kMessage, {});
}

void ShareWithAne::postTwitterPic(const QImage& picture) {
  if (supported_ && kit_->isTweetSheetAvailable()) kit_->tweet(kMessage, picture);
}

// --- Test interface ---

double ShareWithAne::stageWidth() const {
  const native::NativeStage* stage = native::NativeStage::current();
  // Without a stage the width is 0. Callers read it while building, so a column made then keeps
  // that width until it is built again.
  return stage ? stage->stageWidth() : 0;
}

void ShareWithAne::createUI() {
  // A repeated call replaces the earlier status text, so two are never stacked.
  if (statusText) statusText->removeFromParent(true);
  statusText =
      std::make_shared<vesto::TextField>(stageWidth(), kStatusHeight, QString(), QStringLiteral("_sans"), 28, 0xFFFFFF);
  statusText->setTouchable(false);
  addChild(statusText);
}

void ShareWithAne::replaceColumn(std::shared_ptr<ButtonLayout> column) {
  if (buttonColumn) buttonColumn->removeFromParent(true);
  buttonColumn = std::move(column);
  // With the status text at y 0 and 80 high the column starts at 80; without one it starts at the
  // top.
  buttonColumn->setY(statusText ? statusText->y() + statusText->height() : 0);
  addChild(buttonColumn);
}

void ShareWithAne::showMainUI() {
  auto column = std::make_shared<ButtonLayout>(stageWidth());
  column->addButton(QStringLiteral("Test mail"), [this] { sendTestEmail(); });
  // The placeholder is made when the button is pressed, not when the column is built.
  column->addButton(QStringLiteral("Mail with picture"), [this] { sendImageEmail(placeholderPicture()); });
  column->addButton(QStringLiteral("Tweet"), [this] { postTwitter(); });
  column->addButton(QStringLiteral("Tweet with picture"), [this] { postTwitterPic(placeholderPicture()); });
  column->addButton(QStringLiteral("Generic share"), [this] { sendGenericMessage(); });
  column->addButton(QStringLiteral("Generic share with picture"),
                    [this] { sendGenericMessageWithImage(placeholderPicture()); });
  column->addButton(QStringLiteral("Social composer"), [this] { shareSocialComposer(placeholderPicture()); });
  column->addButton(QStringLiteral("Facebook"), [this] { showFacebookUI(); });
  replaceColumn(std::move(column));
}

void ShareWithAne::showFacebookUI() {
  // Leaves the main column in place when Facebook cannot be used, so that button then has no
  // visible effect.
  if (!facebookReady()) return;
  auto column = std::make_shared<ButtonLayout>(stageWidth());
  column->addButton(QStringLiteral("Login"), [this] { loginFacebook(); });
  column->addButton(QStringLiteral("Feed post"), [this] { postFeedFacebook(placeholderJpeg()); });
  column->addButton(QStringLiteral("Photo post"), [this] { postPhotoFacebook(placeholderPicture()); });
  column->addButton(QStringLiteral("Friends"), [this] { getFriendsFacebook(); });
  column->addButton(QStringLiteral("Me"), [this] { getMeFacebook(); });
  column->addButton(QStringLiteral("Graph post"), [this] { postGraphFacebook(); });
  column->addButton(QStringLiteral("Invite friends"), [this] { inviteFriendsFacebook(); });
  column->addButton(QStringLiteral("Token"), [this] { getFacebookToken(); });
  column->addButton(QStringLiteral("Logout"), [this] { logoutFacebook(); });
  // Builds the main column anew, since replaceColumn() does not keep the one it removes.
  column->addButton(QStringLiteral("Back"), [this] { showMainUI(); });
  replaceColumn(std::move(column));
}
