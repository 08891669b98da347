/*
 * Scripted doubles of the device services: they log what the app asks for and answer from fields a
 * test sets beforehand. Extension, stream and camera objects are handed out by their kits, which
 * keep a reference so that a test can reach them later. Video pictures and ends run through the
 * core clock and social outcomes through the core loop, so the app meets them as separate events.
 * Image coding is logged, then passed to the real codecs unless file writing is set to fail.
 */
#include "device/Fakes.h"

#include "core/Loop.h"
#include <algorithm>

namespace device::fake {

// An empty installDir puts the app folder under the root: "/tmp/a" gives "/tmp/a/install".
FakeFolders::FakeFolders(const QString& root, const QString& installDir)
    : app(installDir.isEmpty() ? root + QStringLiteral("/install") : installDir),
      documents(QtFolders::documentsUnder(root)),
      storage(QtFolders::storageUnder(root)),
      user(QtFolders::userUnder(root)) {}

std::vector<NetworkInterfaceInfo> FakeNetworkInfo::findInterfaces() {
  // Counted before the throw, so failed lookups show up too.
  ++findCount;
  if (unreachable) throw ServiceUnavailable("The network information cannot be reached.");
  return interfaces;
}

// The link back is weak, so a context never keeps its extension alive. The extension must already
// be owned by a shared_ptr, as add() arranges; otherwise weak_from_this() is empty and call()
// reports it gone.
FakeExtensionContext::FakeExtensionContext(FakeExtension& extension, QString contextType)
    : extension_(extension.weak_from_this()), type_(std::move(contextType)) {}

QVariant FakeExtensionContext::call(const QString& name, const QVariantList& args) {
  if (disposed_) throw std::logic_error("The extension context has been disposed.");
  auto ext = extension_.lock();
  if (!ext) throw ArgumentError("The extension is gone.");
  // Logged before the lookup, so a call to a missing function is recorded as well.
  ext->calls.push_back({type_, name, args});
  auto it = ext->functions.find(name);
  if (it == ext->functions.end())
    throw ArgumentError("The native function \"" + name.toStdString() + "\" does not exist.");
  // Runs a copy, because the function may replace or erase its own entry in the map. An empty
  // function answers an invalid QVariant.
  const FakeExtension::Function fn = it->second;
  return fn ? fn(args) : QVariant();
}

void FakeExtensionContext::dispose() {
  // A repeated dispose() is ignored, so disposeCount rises once per context.
  if (disposed_) return;
  disposed_ = true;
  removeEventListeners();
  if (auto ext = extension_.lock()) ++ext->disposeCount;
}

void FakeExtension::answer(const QString& name, QVariant result) {
  functions[name] = [result](const QVariantList&) { return result; };
}

void FakeExtension::sendStatus(const QString& code, const QString& level) {
  // Iterates over a copy: a listener may open another context, and that push_back on contexts_
  // could invalidate the iterators.
  const auto live = contexts_;
  for (const auto& weak : live)
    if (auto ctx = weak.lock()) ctx->sendStatus(code, level);
}

// Expired entries stay in the list, so each one is locked and tested here.
int FakeExtension::openContexts() const {
  return static_cast<int>(std::count_if(contexts_.begin(), contexts_.end(), [](const auto& w) {
    auto c = w.lock();
    return c && !c->isDisposed();
  }));
}

std::shared_ptr<FakeExtension> FakeExtensions::add(const QString& extensionId) {
  auto ext = std::make_shared<FakeExtension>();
  // Adding an id again replaces its extension; contexts of the old one work only while someone
  // else still holds it.
  extensions_[extensionId] = ext;
  return ext;
}

std::shared_ptr<ExtensionContext> FakeExtensions::createContext(const QString& extensionId,
                                                                const QString& contextType) {
  Request req{extensionId, contextType, false};
  auto it = extensions_.find(extensionId);
  std::shared_ptr<FakeExtensionContext> ctx;
  if (it != extensions_.end()) {
    FakeExtension& ext = *it->second;
    if (std::find(ext.refusedTypes.begin(), ext.refusedTypes.end(), contextType) == ext.refusedTypes.end()) {
      ctx = std::make_shared<FakeExtensionContext>(ext, contextType);
      ext.contexts_.push_back(ctx);
    }
  }
  // Refused and unknown requests are logged too, with opened false.
  req.opened = ctx != nullptr;
  requests.push_back(req);
  return ctx;
}

QByteArray FakeImageCodecs::encodeJpeg(const QImage& picture, double quality) {
  requests.push_back({QStringLiteral("jpeg"), {}, quality, picture.size()});
  return real_.encodeJpeg(picture, quality);
}

bool FakeImageCodecs::encodeJpegFile(const QImage& picture, const QString& path, double quality) {
  requests.push_back({QStringLiteral("jpegFile"), path, quality, picture.size()});
  // The request is already logged when failFiles skips the real encoder, so a simulated failure
  // writes no file.
  return !failFiles && real_.encodeJpegFile(picture, path, quality);
}

QByteArray FakeImageCodecs::encodePng(const QImage& picture) {
  requests.push_back({QStringLiteral("png"), {}, -1, picture.size()});
  // PNG has no quality setting; the log carries -1 in its place.
  return real_.encodePng(picture);
}

bool FakeImageCodecs::encodePngFile(const QImage& picture, const QString& path) {
  requests.push_back({QStringLiteral("pngFile"), path, -1, picture.size()});
  return !failFiles && real_.encodePngFile(picture, path);
}

void FakeImageCodecs::decodeAsync(const QByteArray& bytes, const core::Lifetime* owner,
                                  std::function<void(QImage)> done) {
  requests.push_back({QStringLiteral("decode"), {}, -1, {}});
  real_.decodeAsync(bytes, owner, std::move(done));
}

void FakeVideoStream::open() {
  ++openCount;
  open_ = true;
}

void FakeVideoStream::play(const QString& file) {
  if (!open_) return;
  played.push_back(file);
  // Drops the previous file's pending picture and end, which would otherwise fire during the new
  // playback.
  cancel();
  auto& clock = core::Clock::get();
  // A failing stream reports just the error: no picture is sent and no end is armed.
  if (failing) {
    start_ = clock.schedule(0, [this] {
      // Holds the stream while listeners run, as one of them may release the last outside
      // reference.
      auto hold = shared_from_this();
      VideoErrorEvent e(PLAYBACK_ERROR, QStringLiteral("cannot play"));
      dispatchEvent(e);
    }, this);
    return;
  }
  start_ = clock.schedule(0, [this] {
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(0xFF3060A0u);
    sendFrame(picture);
  }, this);
  armEnd();
}

void FakeVideoStream::seekToStart() {
  if (!open_ || failing) return;
  ++seekCount;
  // The end moves a full duration on from now: with durationMs 1000, a seek 400 ms in puts it at
  // 1400 ms.
  armEnd();
}

void FakeVideoStream::armEnd() {
  core::Clock::get().cancel(end_);
  end_ = core::Clock::get().schedule(durationMs, [this] {
    auto hold = shared_from_this();
    dispatchEventWith(PLAYBACK_END);
  }, this);
}

void FakeVideoStream::close() {
  // Closing a closed stream does nothing, so closeCount counts real closings.
  if (!open_) return;
  ++closeCount;
  open_ = false;
  cancel();
}

void FakeVideoStream::sendFrame(const QImage& picture) {
  auto hold = shared_from_this();
  // The picture and count are stored before any event, so listeners read the new state. Two
  // 320x240 pictures in a row give one RENDER_STATE, ahead of the first FRAME, and two FRAME
  // events.
  frame = picture;
  ++frames_;
  if (picture.size() != known_) {
    known_ = picture.size();
    dispatchEventWith(RENDER_STATE);
  }
  dispatchEventWith(FRAME);
}

void FakeVideoStream::cancel() {
  core::Clock::get().cancel(start_);
  core::Clock::get().cancel(end_);
  start_ = end_ = 0;
}

std::shared_ptr<VideoStream> FakeVideoStreamKit::create() {
  auto s = std::make_shared<FakeVideoStream>();
  // Settings are copied at creation; changing the kit later leaves streams already made as they
  // were.
  s->durationMs = durationMs;
  s->size = size;
  s->failing = failing;
  streams.push_back(s);
  return s;
}

void FakeCamera::sendFrame(const QImage& picture) {
  // Pictures sent to an inactive camera are dropped and not counted, which keeps the rule that
  // none come after stop().
  if (!active_) return;
  // Converts to the format Camera promises, whatever the test passes in.
  frame_ = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  ++frames_;
  dispatchEventWith(FRAME);
}

std::shared_ptr<Camera> FakeCameraKit::open(int index) {
  if (!supported || index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  auto camera = std::make_shared<FakeCamera>();
  opened.push_back({index, camera});
  return camera;
}

void FakeSocialKit::answer(const std::string& type) {
  // Posted rather than dispatched here, so the caller can finish its own bookkeeping before the
  // outcome arrives. The type is captured by value because the reference may not outlive the call.
  core::Loop::post([this, type] { dispatchEventWith(type); }, this);
}

void FakeSocialKit::init(const QString& facebookAppId) {
  calls.push_back("init");
  initIds.push_back(facebookAppId);
}

// Recorded without an answer, unlike shareGenericMessage, so a test waiting for an outcome must
// dispatch one itself.
void FakeSocialKit::shareWithPicture(const QString& subject, const QString& message, bool messageIsHtml,
                                     const QImage& picture, int width, int height) {
  calls.push_back("shareWithPicture");
  shares.push_back({subject, message, messageIsHtml, picture, width, height});
}

void FakeSocialKit::shareGenericMessage(const QString& subject, const QString& message, const QImage& picture) {
  calls.push_back("shareGenericMessage");
  genericShares.push_back({subject, message, false, picture, 0, 0});
  answer(SHARE_GENERIC_MESSAGE_SHARED);
}

void FakeSocialKit::sendMail(const Mail& mail) {
  calls.push_back("sendMail");
  mails.push_back(mail);
  answer(mailOutcome);
}

void FakeSocialKit::initFacebook(const QString& appId) {
  calls.push_back("initFacebook");
  facebookInitIds.push_back(appId);
}

void FakeSocialKit::facebookLogin(const QStringList& permissions) {
  calls.push_back("facebookLogin");
  logins.push_back(permissions);
  // The state changes at once, ahead of the posted event. A failed login leaves an earlier
  // logged-in state untouched.
  if (!loginFails) loggedIn = true;
  answer(loginFails ? FACEBOOK_LOGIN_FAILED : FACEBOOK_LOGGED_IN);
}

void FakeSocialKit::facebookLogout() {
  calls.push_back("facebookLogout");
  ++logouts;
  loggedIn = false;
  answer(FACEBOOK_LOGGED_OUT);
}

void FakeSocialKit::facebookFeedDialog(const FeedPost& post) {
  calls.push_back("facebookFeedDialog");
  feedPosts.push_back(post);
  answer(dialogOutcome);
}

void FakeSocialKit::facebookRequestDialog(const QString& message, const QString& title) {
  calls.push_back("facebookRequestDialog");
  requestDialogs.emplace_back(message, title);
  answer(dialogOutcome);
}

void FakeSocialKit::facebookFriends(const QStringList& fields) {
  calls.push_back("facebookFriends");
  friendsFields.push_back(fields);
  // The outcome is chosen at call time; changing requestsFail afterwards does not alter an answer
  // already posted.
  answer(requestsFail ? FACEBOOK_REQUEST_FAILED : FACEBOOK_REQUEST_RESPONSE);
}

void FakeSocialKit::facebookMe() {
  calls.push_back("facebookMe");
  answer(requestsFail ? FACEBOOK_REQUEST_FAILED : FACEBOOK_REQUEST_RESPONSE);
}

void FakeSocialKit::facebookGraphRequest(const GraphRequest& request) {
  calls.push_back("facebookGraphRequest");
  graphRequests.push_back(request);
  answer(requestsFail ? FACEBOOK_REQUEST_FAILED : FACEBOOK_REQUEST_RESPONSE);
}

void FakeSocialKit::facebookPostPhoto(const QImage& picture, const QString& caption) {
  calls.push_back("facebookPostPhoto");
  photoPosts.push_back({picture, caption});
  answer(requestsFail ? FACEBOOK_REQUEST_FAILED : FACEBOOK_REQUEST_RESPONSE);
}

// Even this read is logged, so token queries take their place in the order of calls.
QString FakeSocialKit::facebookAccessToken() const {
  calls.push_back("facebookAccessToken");
  return accessToken;
}

QDateTime FakeSocialKit::facebookAccessExpiry() const {
  calls.push_back("facebookAccessExpiry");
  return accessExpiry;
}

void FakeSocialKit::facebookComposer(const QString& message, const QImage& picture, const QString& link) {
  calls.push_back("facebookComposer");
  composerPosts.push_back({message, picture, link});
  answer(composerOutcome);
}

void FakeSocialKit::tweet(const QString& text, const QImage& picture) {
  calls.push_back("tweet");
  tweets.push_back({text, picture});
  answer(tweetOutcome);
}

}  // namespace device::fake
