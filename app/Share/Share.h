#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

#include "BasicView.h"
#include "Share/ShareRequests.h"
#include "Share/TwitterOAuth.h"
#include "facebook/GraphClient.h"

namespace controls {
class LayoutGroup;
}
namespace device {
class WebView;
class WebViewEvent;
}  // namespace device
namespace vesto {
class Shape;
}
class PictureButton;
class SharePanel;

// The in-app share screen: mails the picture, posts it to Facebook (the kit's feed dialog, or a
// Graph photo post after a Facebook login) or to Twitter (a sign-in through the web view, then
// a tweet with the picture), or saves it to the photo library. Nothing in the running app opens
// it. The creator sets the media fields before putting it on the stage; the screen builds at
// once, without an asset load, and lays itself out anew when the stage turns.
class Share : public BasicView {
 public:
  // The stored Twitter access token and its secret.
  struct TwitterAccess {
    QString accessKey;
    QString accessSecret;
  };

  Share();
  ~Share() override;

  // Set by the creator: the picture as pixels and as JPEG bytes, the mail's subject, the text
  // shared with it, and what is shared ("mood" or "photo").
  QImage mediaBitmapdata;
  QByteArray mediaByteArray;
  QString mediaTitle;
  QString mediaContent;
  QString typeShare;

  // "" while no share is under way, "facebook" after the Facebook button, "twitter" once the
  // Twitter sign-in starts.
  QString shareType;
  TwitterAccess twitterAccessObj;
  // The verification address: the Twitter API's /1.1/account/verify_credentials.json.
  QString VERIFY_CREDENTIALS;
  // The sign-in's request token.
  QString requestKey, requestSecret;
  // The Facebook access token and user id (from the Facebook login), the user's name and the
  // profile picture's address.
  QString facebookAccessToken, facebookUserId;
  QString userName;
  QString profileUrl;
  // The stage height / 4.2, taken when the screen is put on the stage.
  double bottomheight = 0;

  std::shared_ptr<PictureButton> mailButton, facebookButton, backButton, saveButton, shareButton;
  std::shared_ptr<controls::LayoutGroup> firstRow, secondRow;
  // Takes every touch while up.
  std::shared_ptr<vesto::Shape> busyLayer;
  std::shared_ptr<SharePanel> panel;
  std::shared_ptr<device::WebView> webView;

  // The Twitter sign-in: reads the stored token and verifies it, or signs in through the web
  // view (request token, authorize page, verifier, access token) first.
  void startTwitterSignIn();
  // Checks the held access token; on success the preview panel comes up.
  void verifyAccessToken();
  // Fills twitterAccessObj from the token file (left empty when the file is absent); then runs
  // next, if given.
  void readTwitterAccess(std::function<void()> next = {});
  // Replaces the token file with twitterAccessObj.
  void writeTwitterAccess();
  // Keeps text without its backslashes as the profile picture's address.
  void clearProfilUrl(const QString& text);
  // The Facebook login through the Graph client (in a web view the size of the screen): keeps
  // the token and the user id, asks for the user's name and loads the profile picture.
  void loginFacebookGraph();

  // The buttons' actions.
  void onMail();
  void onFacebook();
  void onShare();
  void onPostToTwitter();
  void onSave();
  void onBack();

  void busyUp();
  void busyDown();
  bool busy() const;

  void removeEvents() override;
  void dispose() override;

  // Reads the user name and the profile picture's address out of a verification reply, as text.
  struct Credentials {
    QString userName;
    QString profileImageUrl;
    QString profileImageUrlHttps;
  };
  static Credentials readCredentials(const QString& reply);
  // What an address of the sign-in's web view says: nothing when it is not the callback address;
  // at the callback, the verifier, or an empty text when the person refused or the address does
  // not carry the request token and a verifier.
  static std::optional<QString> readCallback(const QUrl& location, const QString& callback, const QString& requestKey);
  // The profile picture may come from url: https, or plain http to a loopback address.
  static bool isPictureAddressAllowed(const QUrl& url);
  // The tweet's upload to url: signed with credentials, the multipart fields status, Filename,
  // media[] (the picture) and Upload in this order.
  static device::HttpRequest tweetRequest(const QUrl& url, const TwitterOAuth::Credentials& credentials,
                                          const QString& status, const QByteArray& jpeg);
  static constexpr qint64 kMaxPictureBytes = 2 * 1024 * 1024;
  // A profile picture's bytes as a picture: null when they are not one, or when it is larger
  // than kMaxPictureSide on a side.
  static QImage decodePicture(const QByteArray& bytes);
  static constexpr int kMaxPictureSide = 4096;
  static constexpr qint64 kMaxReplyBytes = 256 * 1024;

 protected:
  void initSpecificElement() override;
  void addSpecificElement() override;
  void portraitHandler() override;
  void landscapeHandler() override;

 private:
  QString twitterUrl(const QString& path) const;
  QString tokenFilePath() const;
  // Creates the rows, the buttons' places in them, the busy layer and the taps; once.
  void buildControls();
  // Sizes and places them for the stage's present shape; at every layout pass.
  void layout();
  // Keeps the first row of buttons above the row of the back button (low stages).
  void fitFirstRow(double below);
  void onWebViewLocation(device::WebViewEvent& e);
  void onWebViewClosed();
  void closeWebView();
  void requestAccessToken(const QString& verifier);
  void twitterFailed();
  void loadProfilePicture(const QUrl& url);
  void showPanel(const std::shared_ptr<vesto::Texture>& picture, bool loaded);
  void graphPhotoPost();
  void resumeEngineForMood();
  void listenToServices();

  ShareRequests requests_;
  GraphClient graph_;
  bool accessRequested_ = false;
  double logoNaturalHeight_ = 0;
};
