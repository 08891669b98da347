#pragma once

#include <QImage>
#include <QString>
#include <QVariantList>
#include "core/Clock.h"
#include <map>
#include <memory>
#include <vector>

#include "device/Application.h"
#include "device/Camera.h"
#include "device/Capabilities.h"
#include "device/Extensions.h"
#include "device/Folders.h"
#include "device/ImageCodecs.h"
#include "device/NetworkInfo.h"
#include "device/SocialKit.h"
#include "device/UrlOpener.h"
#include "device/VideoStream.h"

// Recording fakes of the phone services: each records what it was asked and answers what a
// test scripts.
namespace device::fake {

// Device facts a test sets.
class FakeCapabilities : public Capabilities {
 public:
  QString os() const override { return osText; }
  QString version() const override { return versionText; }
  QString language() const override { return languageCode; }
  double screenDPI() const override { return dpi; }
  int screenResolutionX() const override { return resolutionX; }
  int screenResolutionY() const override { return resolutionY; }
  bool autoClosePopups() const override { return closePopups; }

  QString osText = QStringLiteral("Test OS");
  QString versionText = QStringLiteral("TST 1,0,0");
  QString languageCode = QStringLiteral("en");
  double dpi = 160;
  int resolutionX = 640;
  int resolutionY = 1136;
  bool closePopups = false;
};

// Folders laid out under a test root as QtFolders lays them out under a data root.
class FakeFolders : public Folders {
 public:
  explicit FakeFolders(const QString& root, const QString& installDir = QString());

  QString applicationDirectory() const override { return app; }
  QString documentsDirectory() const override { return documents; }
  QString applicationStorageDirectory() const override { return storage; }
  QString userDirectory() const override { return user; }

  QString app, documents, storage, user;
};

// Records idle-mode requests and memory hints.
class FakeApplication : public Application {
 public:
  void setSystemIdleMode(IdleMode mode) override { idleModes.push_back(mode); }
  IdleMode systemIdleMode() const override { return idleModes.empty() ? IdleMode::Normal : idleModes.back(); }
  void collectMemory() override { ++collectCount; }

  std::vector<IdleMode> idleModes;
  int collectCount = 0;
};

// Interfaces a test scripts; unreachable makes findInterfaces throw.
class FakeNetworkInfo : public NetworkInfo {
 public:
  std::vector<NetworkInterfaceInfo> findInterfaces() override;
  // Sends NETWORK_CHANGE, as the kit does when connectivity changes.
  void notifyChange() { dispatchEventWith(NETWORK_CHANGE); }

  std::vector<NetworkInterfaceInfo> interfaces;
  bool unreachable = false;
  int findCount = 0;
};

class FakeExtension;

// A context of a FakeExtension: calls go to the extension's scripted functions.
class FakeExtensionContext : public ExtensionContext {
 public:
  FakeExtensionContext(FakeExtension& extension, QString contextType);
  QVariant call(const QString& name, const QVariantList& args = {}) override;
  void dispose() override;
  bool isDisposed() const override { return disposed_; }
  const QString& contextType() const { return type_; }

 private:
  std::weak_ptr<FakeExtension> extension_;
  QString type_;
  bool disposed_ = false;
};

// A scripted native extension: functions by name, every call recorded, status reports sent to
// its open contexts on demand.
class FakeExtension : public std::enable_shared_from_this<FakeExtension> {
 public:
  using Function = std::function<QVariant(const QVariantList& args)>;
  struct Call {
    QString contextType;
    QString name;
    QVariantList args;
  };

  // A function that answers result whatever it is given.
  void answer(const QString& name, QVariant result);
  void setFunction(const QString& name, Function fn) { functions[name] = std::move(fn); }
  // Sends a status report on every open context.
  void sendStatus(const QString& code, const QString& level);
  // Open (not disposed) contexts.
  int openContexts() const;

  std::map<QString, Function> functions;
  std::vector<Call> calls;
  // Context types this extension refuses (createContext answers nullptr).
  std::vector<QString> refusedTypes;
  int disposeCount = 0;

 private:
  friend class FakeExtensions;
  friend class FakeExtensionContext;
  std::vector<std::weak_ptr<FakeExtensionContext>> contexts_;
};

// A registry of scripted extensions that records every context request.
class FakeExtensions : public Extensions {
 public:
  struct Request {
    QString extensionId;
    QString contextType;
    bool opened = false;
  };

  // Registers a scripted extension under extensionId and returns it.
  std::shared_ptr<FakeExtension> add(const QString& extensionId);
  void remove(const QString& extensionId) { extensions_.erase(extensionId); }

  std::shared_ptr<ExtensionContext> createContext(const QString& extensionId, const QString& contextType) override;

  std::vector<Request> requests;

 private:
  std::map<QString, std::shared_ptr<FakeExtension>> extensions_;
};

// Records set-up, shares and every sheet and request; each part supported or available as a
// test says, and each outcome as it scripts (a sign-in succeeds unless loginFails). Asking the
// kit whether a part is available is not a call; reading the token is.
class FakeSocialKit : public SocialKit {
 public:
  struct Share {
    QString subject;
    QString message;
    bool messageIsHtml = false;
    QImage picture;
    int width = 0;
    int height = 0;
  };
  struct PhotoPost {
    QImage picture;
    QString caption;
  };
  struct ComposerPost {
    QString message;
    QImage picture;
    QString link;
  };
  struct Tweet {
    QString text;
    QImage picture;
  };

  bool isSupported() const override { return supported; }
  void init(const QString& facebookAppId) override;
  bool isGenericShareAvailable() const override { return available; }
  void shareWithPicture(const QString& subject, const QString& message, bool messageIsHtml, const QImage& picture,
                        int width, int height) override;
  void shareGenericMessage(const QString& subject, const QString& message, const QImage& picture) override;

  bool isMailComposerAvailable() const override { return mailAvailable; }
  void sendMail(const Mail& mail) override;

  bool isFacebookSupported() const override { return facebookSupported; }
  void initFacebook(const QString& appId) override;
  bool isFacebookUserLoggedIn() const override { return loggedIn; }
  void facebookLogin(const QStringList& permissions) override;
  void facebookLogout() override;
  void facebookFeedDialog(const FeedPost& post) override;
  void facebookRequestDialog(const QString& message, const QString& title) override;
  void facebookFriends(const QStringList& fields) override;
  void facebookMe() override;
  void facebookGraphRequest(const GraphRequest& request) override;
  void facebookPostPhoto(const QImage& picture, const QString& caption) override;
  QString facebookAccessToken() const override;
  QDateTime facebookAccessExpiry() const override;

  bool isFacebookComposerAvailable() const override { return composerAvailable; }
  void facebookComposer(const QString& message, const QImage& picture, const QString& link) override;

  bool isTweetSheetAvailable() const override { return tweetAvailable; }
  void tweet(const QString& text, const QImage& picture) override;

  // Scripted.
  bool supported = true;
  bool available = true;
  bool mailAvailable = true;
  bool facebookSupported = true;
  bool composerAvailable = true;
  bool tweetAvailable = true;
  bool loggedIn = false;
  bool loginFails = false;
  // Friends, profile, Graph requests and photo posts answer REQUEST_FAILED.
  bool requestsFail = false;
  std::string dialogOutcome = FACEBOOK_DIALOG_FINISHED;
  std::string mailOutcome = MAIL_SENT;
  std::string composerOutcome = SHARE_COMPOSER_FINISHED;
  std::string tweetOutcome = TWITTER_DIALOG_FINISHED;
  QString accessToken;
  QDateTime accessExpiry;
  // Recorded: the name of every call (the member's name), in order, then what each was handed.
  mutable std::vector<std::string> calls;
  std::vector<QString> initIds;
  std::vector<QString> facebookInitIds;
  std::vector<Share> shares;
  std::vector<Share> genericShares;
  std::vector<Mail> mails;
  std::vector<QStringList> logins;
  int logouts = 0;
  std::vector<FeedPost> feedPosts;
  std::vector<std::pair<QString, QString>> requestDialogs;  // message, title
  std::vector<QStringList> friendsFields;
  std::vector<GraphRequest> graphRequests;
  std::vector<PhotoPost> photoPosts;
  std::vector<ComposerPost> composerPosts;
  std::vector<Tweet> tweets;

 private:
  void answer(const std::string& type);
};

// Records every address; answers as a phone would (true for http, https and tel).
class FakeUrlOpener : public UrlOpener {
 public:
  bool openUrl(const QString& url) override {
    opened.push_back(url);
    return parseUrlRequest(url).kind != UrlRequest::Kind::Invalid;
  }
  std::vector<QString> opened;
};

// Real encoding and decoding with every request recorded; failFiles makes file writes fail.
class FakeImageCodecs : public ImageCodecs {
 public:
  struct Request {
    QString kind;  // "jpeg", "jpegFile", "png", "pngFile", "decode"
    QString path;
    double quality = -1;
    QSize size;
  };

  QByteArray encodeJpeg(const QImage& picture, double quality) override;
  bool encodeJpegFile(const QImage& picture, const QString& path, double quality) override;
  QByteArray encodePng(const QImage& picture) override;
  bool encodePngFile(const QImage& picture, const QString& path) override;
  void decodeAsync(const QByteArray& bytes, const core::Lifetime* owner, std::function<void(QImage)> done) override;

  std::vector<Request> requests;
  bool failFiles = false;

 private:
  QtImageCodecs real_;
};

// A stream that plays on the one clock: play() makes the size known at once (RENDER_STATE and
// a first FRAME on the next clock turn) and sends PLAYBACK_END durationMs later; seekToStart()
// starts the count again. A failing stream sends PLAYBACK_ERROR instead, and nothing else.
class FakeVideoStream : public VideoStream {
 public:
  void open() override;
  void play(const QString& file) override;
  void seekToStart() override;
  void close() override;
  bool isOpen() const override { return open_; }
  QSize videoSize() const override { return known_; }
  QImage currentFrame(QSize size = {}) override {
    if (frame.isNull() || !size.isValid() || size.isEmpty() || size == frame.size()) return frame;
    return frame.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  std::uint64_t frameNumber() const override { return frames_; }

  // Shows picture as the next frame now (RENDER_STATE first when its size is new).
  void sendFrame(const QImage& picture);

  // Scripted.
  double durationMs = 3000;
  QSize size{960, 540};
  bool failing = false;
  QImage frame;
  // Recorded.
  int openCount = 0, seekCount = 0, closeCount = 0;
  std::vector<QString> played;

 private:
  void cancel();
  void armEnd();
  bool open_ = false;
  QSize known_{0, 0};
  std::uint64_t frames_ = 0;
  core::Clock::TimerId start_ = 0, end_ = 0;
};

// Makes FakeVideoStreams with its scripted duration, size and failure, and keeps each.
class FakeVideoStreamKit : public VideoStreamKit {
 public:
  std::shared_ptr<VideoStream> create() override;
  // The stream made last, or nullptr.
  FakeVideoStream* last() const { return streams.empty() ? nullptr : streams.back().get(); }

  double durationMs = 3000;
  QSize size{960, 540};
  bool failing = false;
  std::vector<std::shared_ptr<FakeVideoStream>> streams;
};

// A camera that delivers what a test hands it: sendFrame() makes the picture current and sends
// FRAME at once (a test plays the loop). Records its modes, starts and stops.
class FakeCamera : public Camera {
 public:
  void setMode(const CaptureMode& m) override { modes.push_back(m); }
  CaptureMode mode() const override { return modes.empty() ? CaptureMode{} : modes.back(); }
  void start() override {
    active_ = true;
    ++starts;
  }
  void stop() override {
    if (active_) ++stops;
    active_ = false;
  }
  bool isActive() const override { return active_; }
  QImage currentFrame() const override { return frame_; }
  std::uint64_t frameNumber() const override { return frames_; }

  // Shows picture as the next frame (only while started, as a camera would).
  void sendFrame(const QImage& picture);

  std::vector<CaptureMode> modes;
  int starts = 0, stops = 0;

 private:
  bool active_ = false;
  QImage frame_;
  std::uint64_t frames_ = 0;
};

// Cameras a test lists; every camera opened is kept for the test to feed.
class FakeCameraKit : public CameraKit {
 public:
  bool isSupported() const override { return supported; }
  std::vector<CameraInfo> cameras() const override { return list; }
  int defaultIndex() const override { return preferred; }
  std::shared_ptr<Camera> open(int index) override;
  // The camera opened last, or nullptr.
  FakeCamera* last() const { return opened.empty() ? nullptr : opened.back().camera.get(); }

  bool supported = true;
  std::vector<CameraInfo> list{{QStringLiteral("back"), CameraPosition::Back},
                               {QStringLiteral("front"), CameraPosition::Front}};
  int preferred = 0;
  struct Opened {
    int index;
    std::shared_ptr<FakeCamera> camera;
  };
  std::vector<Opened> opened;
};

}  // namespace device::fake
