#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <memory>

#include "vesto/DisplayObjectContainer.h"

namespace device {
class SocialKit;
}
namespace vesto {
class TextField;
}
class ButtonLayout;

// The adapter over the social-sharing kit: its Facebook sign-in and the Facebook feed dialog,
// and test operations that each make one call of the kit with fixed texts, skipped when their
// part of the kit is not available (or, for Facebook, nobody is signed in). One adapter for the
// app's lifetime, made at first use; it is a container of the native layer that is never put on
// a stage, and carries a test interface of buttons for those operations. When the kit is not
// supported on this platform, every operation does nothing. The kit's notices reach the
// adapter, which ignores them.
class ShareWithAne : public vesto::DisplayObjectContainer {
 public:
  static ShareWithAne& getInstance();
  // Drops the adapter (tests, after the kit was replaced).
  static void resetInstance();

  // Only getInstance() creates the adapter: any other construction throws std::logic_error.
  ShareWithAne();
  ~ShareWithAne() override;

  // Signs in when no Facebook user is, then, without waiting for the sign-in, opens the feed
  // dialog with fixed texts, a fixed link and the picture's bytes.
  void postFeedFacebook(const QByteArray& bytes);
  // Signs the Facebook user in (read permissions) when nobody is signed in.
  void loginFacebook();
  void logoutFacebook();

  // Test operations. Facebook ones need a signed-in user, except the photo post, which signs in
  // first when needed and does not wait for it, and the token read-out, which reads the token
  // and its expiry and does nothing with them.
  void getFriendsFacebook();
  void getMeFacebook();
  void getFacebookToken();
  void postGraphFacebook();
  void inviteFriendsFacebook();
  void postPhotoFacebook(const QImage& picture);
  // Need the kit's mail composer.
  void sendTestEmail();
  void sendImageEmail(const QImage& picture);
  // Need the generic share sheet.
  void sendGenericMessage();
  void sendGenericMessageWithImage(const QImage& picture);
  // Needs the platform's Facebook composer.
  void shareSocialComposer(const QImage& picture);
  // Need the tweet sheet.
  void postTwitter();
  void postTwitterPic(const QImage& picture);

  // The test interface. createUI adds the status text across the native stage's width (not
  // touchable); showMainUI and showFacebookUI replace the button column below it with the main
  // menu or (only when Facebook is supported) the Facebook menu. The picture buttons hand over
  // a plain placeholder picture.
  void createUI();
  void showMainUI();
  void showFacebookUI();
  // The test interface's status text and button column, once made.
  std::shared_ptr<vesto::TextField> statusText;
  std::shared_ptr<ButtonLayout> buttonColumn;

  // True when the kit works here and its Facebook part is set up: a feed dialog can open.
  bool facebookReady() const { return supported_ && facebook_; }

  // The fixed texts of the feed dialog.
  static inline const QString FEED_NAME = QStringLiteral("KORVEL WENDRIX APP");
  static inline const QString FEED_CAPTION = QStringLiteral("Shared from the KORVEL WENDRIX APP");
  static inline const QString FEED_MESSAGE = QStringLiteral("On the road with Pokko");
  static inline const QString FEED_DESCRIPTION = QStringLiteral("The KORVEL WENDRIX APP rides along.");
  static inline const QString FEED_LINK = QStringLiteral("https://www.korvel.example/wendrix");

 private:
  void init();
  void log(const std::string& notice);
  bool signedIn() const;
  void replaceColumn(std::shared_ptr<ButtonLayout> column);
  double stageWidth() const;

  static inline std::shared_ptr<ShareWithAne> instance_;
  static inline bool creating_ = false;
  std::shared_ptr<device::SocialKit> kit_;
  bool supported_ = false;
  bool facebook_ = false;
};
