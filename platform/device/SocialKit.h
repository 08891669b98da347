#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <string>

#include "core/EventDispatcher.h"
#include "device/Outbox.h"

namespace device {

// The social-sharing kit: the phone's generic share sheet, and its Facebook part (sign-in and
// the feed dialog). The Facebook part's outcomes come as notices on the kit, on later turns of
// the loop; the sign-in state is the kit's own and lasts across calls.
class SocialKit : public core::EventDispatcher {
 public:
  static inline const std::string FACEBOOK_LOGGED_IN = "facebookLoggedIn";
  static inline const std::string FACEBOOK_LOGGED_OUT = "facebookLoggedOut";
  static inline const std::string FACEBOOK_LOGIN_CANCELLED = "facebookLoginCancelled";
  static inline const std::string FACEBOOK_LOGIN_FAILED = "facebookLoginFailed";
  static inline const std::string FACEBOOK_DIALOG_FINISHED = "facebookDialogFinished";
  static inline const std::string FACEBOOK_DIALOG_FAILED = "facebookDialogFailed";
  static inline const std::string FACEBOOK_DIALOG_CANCELLED = "facebookDialogCancelled";

  // What the Facebook feed dialog shows.
  struct FeedPost {
    QString name, caption, message, description, link, pictureUrl;
    QByteArray picture;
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
};

// The host's share sheet: each share leaves share-NNNN.txt (subject, message) and share-NNNN.png
// in the outbox and shows a notice. Its Facebook part signs in at once, and each feed dialog
// leaves facebook-NNNN.txt (the texts) and facebook-NNNN.jpg (the picture bytes) in the outbox,
// with a notice, and finishes.
class OutboxSocialKit : public SocialKit {
 public:
  explicit OutboxSocialKit(Outbox outbox);

  bool isSupported() const override { return true; }
  void init(const QString& facebookAppId) override;
  bool isGenericShareAvailable() const override { return true; }
  void shareWithPicture(const QString& subject, const QString& message, bool messageIsHtml, const QImage& picture,
                        int width, int height) override;

  bool isFacebookSupported() const override { return true; }
  void initFacebook(const QString& appId) override { facebookPartId_ = appId; }
  bool isFacebookUserLoggedIn() const override { return loggedIn_; }
  void facebookLogin(const QStringList& permissions) override;
  void facebookLogout() override;
  void facebookFeedDialog(const FeedPost& post) override;

  const QString& facebookAppId() const { return appId_; }

 private:
  Outbox outbox_;
  QString appId_;
  QString facebookPartId_;
  bool loggedIn_ = false;
};

// The picture scaled down to fit width x height, aspect kept; a smaller one unchanged.
// A non-positive width or height leaves that side free.
QImage fitPicture(const QImage& picture, int width, int height);

}  // namespace device
