#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>
#include <map>
#include <string>

#include "core/EventDispatcher.h"
#include "device/Outbox.h"

namespace device {

// The social-sharing kit: the phone's generic share sheet, its mail composer, its Facebook part
// (sign-in, the feed and request dialogs, Graph requests, photo posts), the platform's own
// Facebook composer and the tweet sheet. Outcomes come as notices on the kit, on later turns of
// the loop (the share sheet of shareWithPicture tells nothing); the sign-in state is the kit's own
// and lasts across calls. A call whose part is not available is the caller's to avoid.
class SocialKit : public core::EventDispatcher {
 public:
  static inline const std::string MAIL_CANCELLED = "mailCancelled";
  static inline const std::string MAIL_FAILED = "mailFailed";
  static inline const std::string MAIL_SAVED = "mailSaved";
  static inline const std::string MAIL_SENT = "mailSent";

  static inline const std::string FACEBOOK_LOGGED_IN = "facebookLoggedIn";
  static inline const std::string FACEBOOK_LOGGED_OUT = "facebookLoggedOut";
  static inline const std::string FACEBOOK_LOGIN_CANCELLED = "facebookLoginCancelled";
  static inline const std::string FACEBOOK_LOGIN_FAILED = "facebookLoginFailed";
  static inline const std::string FACEBOOK_DIALOG_FINISHED = "facebookDialogFinished";
  static inline const std::string FACEBOOK_DIALOG_FAILED = "facebookDialogFailed";
  static inline const std::string FACEBOOK_DIALOG_CANCELLED = "facebookDialogCancelled";
  static inline const std::string FACEBOOK_REQUEST_FAILED = "facebookRequestFailed";
  static inline const std::string FACEBOOK_REQUEST_RESPONSE = "facebookRequestResponse";
  static inline const std::string TWITTER_DIALOG_CANCELLED = "twitterDialogCancelled";
  static inline const std::string TWITTER_DIALOG_FAILED = "twitterDialogFailed";
  static inline const std::string TWITTER_DIALOG_FINISHED = "twitterDialogFinished";
  static inline const std::string SHARE_GENERIC_MESSAGE_SHARED = "shareGenericMessageShared";
  static inline const std::string SHARE_COMPOSER_CANCELLED = "shareComposerCancelled";
  static inline const std::string SHARE_COMPOSER_FINISHED = "shareComposerFinished";

  // What the Facebook feed dialog shows.
  struct FeedPost {
    QString name, caption, message, description, link, pictureUrl;
    QByteArray picture;
  };
  // A Graph request: path below the Graph root ("me/feed"), "GET" or "POST", its parameters and
  // the permissions it needs beyond the sign-in's.
  struct GraphRequest {
    QString path, method;
    std::map<QString, QString> params;
    QStringList permissions;
  };
  // A mail of the kit's composer; a null picture attaches nothing.
  struct Mail {
    QString subject, body;
    QStringList to;
    QImage picture;
  };

  // True when the kit works on this platform at all.
  virtual bool isSupported() const = 0;
  // Sets the kit up with the app's Facebook application id.
  virtual void init(const QString& facebookAppId) = 0;
  // True when the generic share sheet can be shown now.
  virtual bool isGenericShareAvailable() const = 0;
  // Hands subject, message and picture to the share sheet. messageIsHtml says how the message
  // is to be read; a picture larger than width x height is scaled down to fit, aspect kept.
  // Returns at once; the sheet reports nothing back.
  virtual void shareWithPicture(const QString& subject, const QString& message, bool messageIsHtml,
                                const QImage& picture, int width, int height) = 0;
  // Shows the share sheet with subject, message and, unless null, the picture:
  // SHARE_GENERIC_MESSAGE_SHARED once it is handed on.
  virtual void shareGenericMessage(const QString& subject, const QString& message, const QImage& picture) = 0;

  // True when a mail account is set up and the kit's composer can be shown.
  virtual bool isMailComposerAvailable() const = 0;
  // Opens the composer: MAIL_SENT, MAIL_SAVED, MAIL_CANCELLED or MAIL_FAILED.
  virtual void sendMail(const Mail& mail) = 0;

  // True when the Facebook part works on this phone.
  virtual bool isFacebookSupported() const = 0;
  // Sets the Facebook part up with an application id.
  virtual void initFacebook(const QString& appId) = 0;
  virtual bool isFacebookUserLoggedIn() const = 0;
  // Signs the Facebook user in with these permissions: LOGGED_IN, LOGIN_CANCELLED or LOGIN_FAILED.
  virtual void facebookLogin(const QStringList& permissions) = 0;
  // LOGGED_OUT follows.
  virtual void facebookLogout() = 0;
  // Opens the feed dialog: DIALOG_FINISHED, DIALOG_FAILED or DIALOG_CANCELLED.
  virtual void facebookFeedDialog(const FeedPost& post) = 0;
  // Opens the request dialog that invites friends: DIALOG_FINISHED, DIALOG_FAILED or
  // DIALOG_CANCELLED.
  virtual void facebookRequestDialog(const QString& message, const QString& title) = 0;
  // The signed-in user's friends with these fields: REQUEST_RESPONSE or REQUEST_FAILED.
  virtual void facebookFriends(const QStringList& fields) = 0;
  // The signed-in user's own profile: REQUEST_RESPONSE or REQUEST_FAILED.
  virtual void facebookMe() = 0;
  // Sends a Graph request, asking for its permissions first: REQUEST_RESPONSE or REQUEST_FAILED.
  virtual void facebookGraphRequest(const GraphRequest& request) = 0;
  // Posts the picture with a caption to the user's photos: REQUEST_RESPONSE or REQUEST_FAILED.
  virtual void facebookPostPhoto(const QImage& picture, const QString& caption) = 0;
  // The session's access token and when it expires; empty and invalid while nobody is signed in.
  virtual QString facebookAccessToken() const = 0;
  virtual QDateTime facebookAccessExpiry() const = 0;

  // True when the platform's own Facebook composer can be shown.
  virtual bool isFacebookComposerAvailable() const = 0;
  // Opens it with a message, a picture (null: none) and a link: SHARE_COMPOSER_FINISHED or
  // SHARE_COMPOSER_CANCELLED.
  virtual void facebookComposer(const QString& message, const QImage& picture, const QString& link) = 0;

  // True when the tweet sheet can be shown.
  virtual bool isTweetSheetAvailable() const = 0;
  // Opens the tweet sheet with a text and a picture (null: none): TWITTER_DIALOG_FINISHED,
  // TWITTER_DIALOG_FAILED or TWITTER_DIALOG_CANCELLED.
  virtual void tweet(const QString& text, const QImage& picture) = 0;
};

// The host's kit: every sheet leaves what it is handed in the outbox as <kind>-NNNN.txt (the
// texts) and, with a picture, <kind>-NNNN.png, shows a notice and finishes (a write that fails
// is told, and fails the sheet where it has a failure notice). Kinds: share, mail, tweet,
// composer; the Facebook part signs in at once, and leaves facebook-NNNN.txt and .jpg (the
// picture bytes) for a feed dialog, invite-NNNN for a request dialog, graph-NNNN for a Graph
// request (friends and profile included) and photo-post-NNNN for a photo post. Graph requests
// and photo posts fail while nobody is signed in and answer no data.
class OutboxSocialKit : public SocialKit {
 public:
  explicit OutboxSocialKit(Outbox outbox);

  bool isSupported() const override { return true; }
  void init(const QString& facebookAppId) override;
  bool isGenericShareAvailable() const override { return true; }
  void shareWithPicture(const QString& subject, const QString& message, bool messageIsHtml, const QImage& picture,
                        int width, int height) override;
  void shareGenericMessage(const QString& subject, const QString& message, const QImage& picture) override;

  bool isMailComposerAvailable() const override { return true; }
  void sendMail(const Mail& mail) override;

  bool isFacebookSupported() const override { return true; }
  void initFacebook(const QString& appId) override { facebookPartId_ = appId; }
  bool isFacebookUserLoggedIn() const override { return loggedIn_; }
  void facebookLogin(const QStringList& permissions) override;
  void facebookLogout() override;
  void facebookFeedDialog(const FeedPost& post) override;
  void facebookRequestDialog(const QString& message, const QString& title) override;
  void facebookFriends(const QStringList& fields) override;
  void facebookMe() override;
  void facebookGraphRequest(const GraphRequest& request) override;
  void facebookPostPhoto(const QImage& picture, const QString& caption) override;
  QString facebookAccessToken() const override { return token_; }
  QDateTime facebookAccessExpiry() const override { return expiry_; }

  bool isFacebookComposerAvailable() const override { return true; }
  void facebookComposer(const QString& message, const QImage& picture, const QString& link) override;

  bool isTweetSheetAvailable() const override { return true; }
  void tweet(const QString& text, const QImage& picture) override;

  const QString& facebookAppId() const { return appId_; }

 private:
  // Writes text to <kind>-NNNN.txt and, when there is one, the picture (or its bytes, as .jpg)
  // beside it, and tells the person: what, with the file's base name, or that sheet could not
  // write. False when a write failed.
  bool leave(const QString& kind, const QString& sheet, const QString& what, const QString& text, const QImage& picture,
             const QByteArray& jpeg = {});
  void answer(const std::string& type);

  Outbox outbox_;
  QString appId_;
  QString facebookPartId_;
  bool loggedIn_ = false;
  QString token_;
  QDateTime expiry_;
};

// The picture scaled down to fit width x height, aspect kept; a smaller one unchanged.
// A non-positive width or height leaves that side free.
QImage fitPicture(const QImage& picture, int width, int height);

}  // namespace device
