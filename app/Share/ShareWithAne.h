#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

#include "vesto/DisplayObjectContainer.h"

namespace device {
class SocialKit;
}

// The adapter over the social-sharing kit: its Facebook sign-in and the Facebook feed dialog.
// One adapter for the app's lifetime, made at first use; it is a container of the native layer
// that is never put on a stage. When the kit is not supported on this platform, every
// operation does nothing. The kit's notices reach the adapter, which ignores them.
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

  static inline std::shared_ptr<ShareWithAne> instance_;
  static inline bool creating_ = false;
  std::shared_ptr<device::SocialKit> kit_;
  bool supported_ = false;
  bool facebook_ = false;
};
