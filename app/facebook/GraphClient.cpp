/*
 * Builds Graph requests on the address from base() and turns the replies into plain values for the
 * callers' callbacks. A login runs in a web view whose address changes are watched until the
 * redirect address brings the token; photo posts and user queries go through requests_ instead. An
 * empty base address ends each of these three early with an empty or false answer, posted to the
 * loop so that the caller never gets it inside its own call.
 */
#include "facebook/GraphClient.h"

#include <QUrlQuery>

#include "core/Loop.h"
#include "device/Services.h"
#include "globalvars/ServiceSettings.h"

namespace {
constexpr qint64 kMaxReplyBytes = 256 * 1024;

// The text value of a key in a small JSON reply.
QString jsonText(const QString& text, const QString& key) {
  // For {"id":"42"} and the key id, the opening pattern is 6 characters long and found at 1, the
  // closing quote is at 9, and mid(7, 2) gives 42.
  const QString open = QStringLiteral("\"%1\":\"").arg(key);
  const qsizetype at = text.indexOf(open);
  if (at < 0) return {};
  const qsizetype to = text.indexOf(QLatin1Char('"'), at + open.size());
  return to < 0 ? QString() : text.mid(at + open.size(), to - at - open.size());
}
}  // namespace

GraphClient::~GraphClient() { closeView(); }

QString GraphClient::base() {
  // Trailing slashes go so that paths such as "/photos" can be appended without doubling the
  // slash.
  QString b = ServiceSettings::GRAPH_URL;
  while (b.endsWith(QLatin1Char('/'))) b.chop(1);
  return ServiceSettings::isSafeTransport(b) ? b : QString();
}

void GraphClient::init(const QString& appId, std::function<void()> ready) {
  appId_ = appId;
  core::Loop::post([ready = std::move(ready)] {
    if (ready) ready();
  }, this);
}

void GraphClient::cancel() {
  requests_.abortAll();
  closeView();
}

// Ends the view without answering the login: the listeners go before close(), so the "closed"
// handler cannot call done. webView_ is already null by then. The empty posted task holds a
// reference until a later turn, because this can run inside one of the view's own events; it is
// posted without this, as the destructor comes here too.
void GraphClient::closeView() {
  if (!webView_) return;
  auto view = std::move(webView_);
  view->removeEventListenersOf(this);
  view->close();
  core::Loop::post([view] {});
}

void GraphClient::login(const QRectF& viewport, const QStringList& permissions,
                        std::function<void(const QString&)> done) {
  const QString b = base();
  auto& kit = device::Services::webViews();
  if (b.isEmpty() || !kit.isSupported()) {
    core::Loop::post([done] { done({}); }, this);
    return;
  }
  // A second login replaces one under way, whose done is then never called.
  closeView();
  webView_ = kit.create();
  const QString redirect = b + QStringLiteral("/connect/login_success.html");
  QUrl dialog(b + QStringLiteral("/dialog/oauth"));
  QUrlQuery q;
  // Values are encoded before they enter the query, so an & or = inside one cannot split it into
  // further items.
  q.addQueryItem(QStringLiteral("client_id"), QString::fromLatin1(QUrl::toPercentEncoding(appId_)));
  q.addQueryItem(QStringLiteral("redirect_uri"), QString::fromLatin1(QUrl::toPercentEncoding(redirect)));
  q.addQueryItem(QStringLiteral("scope"), QString::fromLatin1(QUrl::toPercentEncoding(permissions.join(','))));
  q.addQueryItem(QStringLiteral("response_type"), QStringLiteral("token"));
  dialog.setQuery(q);
  webView_->addEventListener(device::WebViewEvent::LOCATION_CHANGING, this, "login", [this, redirect, done](core::Event& ev) {
    auto& e = static_cast<device::WebViewEvent&>(ev);
    const std::optional<QString> found = readLoginRedirect(e.location, redirect);
    if (!found) return;
    // The redirect address only carries the token: the view does not go there.
    e.preventDefault();
    const QString token = *found;
    closeView();
    // A redirect without a token leaves an earlier session in place, while done still gets the
    // empty text.
    if (!token.isEmpty()) sessionToken = token;
    done(token);
  });
  // Reached when the view closes by other means than closeView(); moving webView_ out marks the
  // login as over.
  webView_->addEventListener(device::WebViewEvent::CLOSED, this, "closed", [this, done](core::Event&) {
    core::Loop::post([view = std::move(webView_)] {});
    done({});
  });
  webView_->open(dialog, viewport);
}

void GraphClient::postPhoto(const QString& message, const QByteArray& jpeg, const QString& token,
                            std::function<void(bool)> done) {
  const QString b = base();
  if (b.isEmpty()) {
    core::Loop::post([done] { done(false); }, this);
    return;
  }
  device::HttpRequest request;
  request.url = QUrl(b + QStringLiteral("/photos"));
  request.method = "POST";
  request.form = {{"message", {}, {}, message.toUtf8()},
                  {"fileName", {}, {}, "FILE_NAME"},
                  {"image", "FILE_NAME", "image/jpeg", jpeg},
                  {"action_token", {}, {}, token.toUtf8()}};
  requests_.send(request, kMaxReplyBytes,
                 [done](int status, const QByteArray&) { done(status >= 200 && status < 300); });
}

void GraphClient::me(const QString& token, std::function<void(const QString&, const QString&)> done) {
  const QString b = base();
  if (b.isEmpty()) {
    core::Loop::post([done] { done({}, {}); }, this);
    return;
  }
  QUrl url(b + QStringLiteral("/me"));
  QUrlQuery q;
  q.addQueryItem(QStringLiteral("access_token"), QString::fromLatin1(QUrl::toPercentEncoding(token)));
  url.setQuery(q);
  device::HttpRequest request;
  request.url = url;
  requests_.send(request, kMaxReplyBytes, [done](int status, const QByteArray& body) {
    // A status outside 200 to 299 counts as no user, and the body is not read.
    const std::optional<User> user = status >= 200 && status < 300 ? readMe(body) : std::nullopt;
    if (!user) return done({}, {});
    done(user->id, user->name);
  });
}

std::optional<QString> GraphClient::readLoginRedirect(const QUrl& location, const QString& redirect) {
  // Compared as a prefix because the token follows the redirect address as a fragment:
  // "#access_token=abc&x=1" gives abc.
  if (!location.toString(QUrl::FullyEncoded).startsWith(redirect)) return std::nullopt;
  const QUrlQuery fragment(location.fragment(QUrl::FullyEncoded));
  return fragment.queryItemValue(QStringLiteral("access_token"), QUrl::FullyDecoded);
}

std::optional<GraphClient::User> GraphClient::readMe(const QByteArray& body) {
  const QString text = QString::fromUtf8(body);
  User user{jsonText(text, QStringLiteral("id")), jsonText(text, QStringLiteral("name"))};
  // Needed on its own, since the digit loop below would let an empty id through. An empty name is
  // accepted.
  if (user.id.isEmpty()) return std::nullopt;
  for (const QChar c : user.id)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
  return user;
}

QString GraphClient::pictureUrl(const QString& userId) const {
  return base() + QStringLiteral("/") + QString::fromLatin1(QUrl::toPercentEncoding(userId)) + QStringLiteral("/picture");
}
