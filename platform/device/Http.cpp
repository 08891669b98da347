/*
 * Sends HTTP requests through Qt's network manager and reports them through handlers: onHead
 * first, then onData and onProgress as bytes arrive, then onFinished or onError. Each send() makes
 * a QtHttpTransfer, which runs one reply at a time; a redirect ends the current hop and startHop()
 * opens the next, so the credential check is repeated for every address. A handler may destroy its
 * transfer, so the code calls a copy of the handler and then either returns or checks the alive_
 * flag before touching a member.
 */
#include "device/Http.h"

#include <QHostAddress>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslConfiguration>

#include "core/Loop.h"
#include "core/Timer.h"

namespace device {

namespace {
constexpr qint64 kReadBufferSize = 1 << 20;  // bytes held for the app between reads

// The first match wins, in any letter case. A missing header gives a null array, which startHop()
// tells apart from a header that is present but empty.
QByteArray findHeader(const HttpHeaders& headers, const QByteArray& name) {
  for (const auto& [k, v] : headers)
    if (k.compare(name, Qt::CaseInsensitive) == 0) return v;
  return {};
}

int defaultPort(const QUrl& url) { return url.scheme() == QLatin1String("https") ? 443 : 80; }

// Qt reports HTTP error statuses as reply errors; those replies are still whole replies.
bool isStatusError(QNetworkReply::NetworkError e) {
  // Compares positions in Qt's enum: 404 falls in the content range and 500 in the server range,
  // while status 400 is reported as ProtocolInvalidOperationError and needs its own test.
  return (e >= QNetworkReply::ContentAccessDenied && e <= QNetworkReply::UnknownContentError) ||
         e == QNetworkReply::ProtocolInvalidOperationError ||
         (e >= QNetworkReply::InternalServerError && e <= QNetworkReply::UnknownServerError);
}

// Reached only for failures that are not whole replies; onFinished() has already sorted out errors
// that merely mirror an HTTP status.
HttpError classify(QNetworkReply::NetworkError e) {
  switch (e) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProtocolFailure:
    case QNetworkReply::UnknownNetworkError:
      return HttpError::Connection;
    case QNetworkReply::SslHandshakeFailedError:
      return HttpError::Tls;
    default:
      return HttpError::Other;
  }
}

QHttpMultiPart* makeMultiPart(const std::vector<HttpFormPart>& form) {
  auto* multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
  for (const HttpFormPart& f : form) {
    QHttpPart part;
    QByteArray disposition = "form-data; name=\"" + f.name + "\"";
    if (!f.fileName.isEmpty()) disposition += "; filename=\"" + f.fileName + "\"";
    part.setRawHeader("Content-Disposition", disposition);
    if (!f.contentType.isEmpty()) part.setRawHeader("Content-Type", f.contentType);
    part.setBody(f.bytes);
    multi->append(part);
  }
  return multi;
}

}  // namespace

QByteArray HttpRequest::header(const QByteArray& name) const { return findHeader(headers, name); }

// Replaces the value of the first match and keeps the name as it was first spelled; otherwise
// appends. removeHeader() drops every match.
void HttpRequest::setHeader(const QByteArray& name, const QByteArray& value) {
  for (auto& [k, v] : headers)
    if (k.compare(name, Qt::CaseInsensitive) == 0) {
      v = value;
      return;
    }
  headers.emplace_back(name, value);
}

void HttpRequest::removeHeader(const QByteArray& name) {
  std::erase_if(headers, [&](const HttpHeader& h) { return h.first.compare(name, Qt::CaseInsensitive) == 0; });
}

QByteArray HttpResponseHead::header(const QByteArray& name) const { return findHeader(headers, name); }

std::unique_ptr<HttpTransfer> Http::get(const QUrl& url, HttpHeaders headers, HttpHandlers handlers) {
  HttpRequest r;
  r.url = url;
  r.headers = std::move(headers);
  return send(r, std::move(handlers));
}

bool Http::isLoopback(const QUrl& url) {
  const QString host = url.host();
  if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
  QHostAddress address;
  return address.setAddress(host) && address.isLoopback();
}

// A missing port counts as the scheme's default, so an https address with port 443 written out has
// the same origin as one without it.
bool Http::sameOrigin(const QUrl& a, const QUrl& b) {
  return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
         a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(defaultPort(a)) == b.port(defaultPort(b));
}

bool Http::mayCarryCredentials(const QUrl& url) {
  if (url.scheme() == QLatin1String("https")) return true;
  return url.scheme() == QLatin1String("http") && isLoopback(url);
}

// Other 3xx statuses, such as 304, are not followed and reach onHead as ordinary answers.
bool Http::isRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Shared between QtHttp and its transfers, so the network manager outlives a QtHttp destroyed
// while transfers still run.
struct QtHttp::Impl {
  QNetworkAccessManager nam;
  QList<QSslCertificate> extraCas;
};

namespace {

class QtHttpTransfer : public HttpTransfer, public core::Lifetime {
 public:
  QtHttpTransfer(std::shared_ptr<QtHttp::Impl> impl, const HttpRequest& request, HttpHandlers handlers)
      : impl_(std::move(impl)), request_(request), handlers_(std::move(handlers)) {}

  ~QtHttpTransfer() override { stop(); }

  void begin() {
    if (request_.url.scheme() != QLatin1String("http") && request_.url.scheme() != QLatin1String("https")) {
      // Posted to the loop instead of failing at once, because send() has not yet handed the
      // transfer to its caller.
      failLater(HttpError::BadUrl, QStringLiteral("unsupported address"));
      return;
    }
    startHop(request_.url);
  }

  void abort() override { stop(); }

  qint64 bytesAvailable() const override { return buffer_.size(); }

  // Hands over the bytes and leaves the buffer empty, so each byte is read once. Bytes received
  // before an abort() can still be read.
  QByteArray readAll() override {
    QByteArray out;
    out.swap(buffer_);
    return out;
  }

  QUrl currentUrl() const override { return url_; }

 private:
  void startHop(const QUrl& url) {
    url_ = url;
    // Checked on every hop, so a redirect from https to plain http on the same machine name cannot
    // slip past a test made only at the start.
    if (!request_.header("Authorization").isNull() && !Http::mayCarryCredentials(url)) {
      failLater(HttpError::InsecureCredentials, QStringLiteral("credentials refused over an unprotected connection"));
      return;
    }
    QNetworkRequest req(url);
    // Qt must not follow redirects itself, or the redirect limit, redirectAllowed and the removal
    // of Authorization in followRedirect() would be skipped.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    for (const auto& [k, v] : request_.headers) {
      // A form's type carries the boundary the transfer chose.
      if (!request_.form.empty() && k.compare("Content-Type", Qt::CaseInsensitive) == 0) continue;
      req.setRawHeader(k, v);
    }
    // Byte counts must be those of the body as sent, so no transparent decompression.
    if (request_.header("Accept-Encoding").isNull()) req.setRawHeader("Accept-Encoding", "identity");
    if (url.scheme() == QLatin1String("https")) {
      QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
      ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
      // The list is read for each https hop, so certificates added during a transfer count from
      // its next hop. They add to the default authorities and do not replace them.
      if (!impl_->extraCas.isEmpty()) ssl.addCaCertificates(impl_->extraCas);
      req.setSslConfiguration(ssl);
    }
    // Every hop gets a new context object for its connections; destroying it in dropReply() cuts
    // them all at once.
    ctx_ = std::make_unique<QObject>();
    if (!request_.form.empty()) {
      auto* multi = makeMultiPart(request_.form);
      reply_ = impl_->nam.sendCustomRequest(req, request_.method, multi);
      // The form must live as long as the reply that reads from it, and the reply exists only
      // after the send, so the parent is set here.
      multi->setParent(reply_);
    } else if (request_.method == "GET") {
      reply_ = impl_->nam.get(req);
    } else {
      reply_ = impl_->nam.sendCustomRequest(req, request_.method, request_.body);
    }
    QNetworkReply* r = reply_;
    // Without a limit the network thread buffers the whole body when the sink is slower than the
    // socket; a bounded buffer keeps memory flat however large the file.
    r->setReadBufferSize(kReadBufferSize);
    QObject::connect(r, &QNetworkReply::metaDataChanged, ctx_.get(), [this] { onMeta(); });
    QObject::connect(r, &QNetworkReply::readyRead, ctx_.get(), [this] { onReadyRead(); });
    QObject::connect(r, &QNetworkReply::uploadProgress, ctx_.get(), [this](qint64, qint64) { touch(); });
    QObject::connect(r, &QNetworkReply::finished, ctx_.get(), [this] { onFinished(); });
    touch();
  }

  void onMeta() {
    touch();
    const QVariant statusAttr = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Called from three places, so the head is reported only once. Without a status there is
    // nothing to report yet.
    if (!statusAttr.isValid() || headSent_ || redirecting_) return;
    const int status = statusAttr.toInt();
    if (Http::isRedirect(status)) {
      redirecting_ = true;
      return;  // followed once the redirect reply has ended (or now, see onFinished)
    }
    headSent_ = true;
    head_.status = status;
    head_.finalUrl = url_;
    head_.headers.clear();
    for (const auto& p : reply_->rawHeaderPairs()) head_.headers.emplace_back(p.first, p.second);
    bool ok = false;
    const qint64 len = head_.header("Content-Length").trimmed().toLongLong(&ok);
    // -1 stands for an unknown length: a missing header, text that is not a number or a negative
    // value. " 42 " is trimmed and gives 42.
    head_.contentLength = ok && len >= 0 ? len : -1;
    head_.chunked = head_.header("Transfer-Encoding").toLower().contains("chunked");
    // Must stay the last statement, since the handler may destroy the transfer; callers check
    // their copy of the alive flag afterwards.
    if (auto cb = handlers_.onHead) cb(head_);
  }

  void onReadyRead() {
    touch();
    if (redirecting_) {
      reply_->readAll();  // the redirect's own body is not wanted
      return;
    }
    // Data can be signalled before the head was reported; reporting it here keeps onHead ahead of
    // onData.
    if (!headSent_) {
      auto alive = alive_;
      onMeta();
      if (!*alive) return;
    }
    // onMeta() may have found no status yet or a redirect, and then these bytes are not for the
    // app.
    if (!reply_ || !headSent_) return;
    QByteArray chunk = reply_->readAll();
    if (chunk.isEmpty()) return;
    received_ += chunk.size();
    // Handlers are called through copies: one may destroy this transfer.
    auto alive = alive_;
    // Each chunk goes either to the sink or into buffer_ for readAll(), not both.
    if (auto sink = handlers_.onData) {
      sink(chunk);
      if (!*alive) return;
    } else if (buffer_.isEmpty()) {
      buffer_ = std::move(chunk);
    } else {
      buffer_.append(chunk);
    }
    // A total of 0 tells the handler that the length is unknown or zero: 500 bytes of an answer
    // without Content-Length are reported as (500, 0).
    if (auto cb = handlers_.onProgress) cb(received_, head_.contentLength > 0 ? head_.contentLength : 0);
  }

  void onFinished() {
    if (!reply_) return;
    if (redirecting_) {
      followRedirect();
      return;
    }
    // Takes the last bytes before the end is announced, so that no data follows onFinished.
    if (reply_->bytesAvailable() > 0) {
      auto alive = alive_;
      onReadyRead();
      if (!*alive) return;
    }
    const QNetworkReply::NetworkError err = reply_->error();
    const bool isReply = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    // A 404 with its page ends in onFinished, with the status in the head. A connection lost
    // halfway through a 200 answer has a status too, but its error is not a status error, so it
    // ends in onError.
    if (err == QNetworkReply::NoError || (isReply && isStatusError(err))) {
      if (!headSent_) {
        auto alive = alive_;
        onMeta();
        if (!*alive) return;
      }
      dropReply();
      // Without this the inactivity timer could report a timeout for a transfer that has already
      // finished.
      stopTimer();
      if (auto cb = handlers_.onFinished) cb();
      return;
    }
    // The text is read first because dropReply() clears reply_.
    const QString text = reply_->errorString();
    dropReply();
    fail(classify(err), text);
  }

  void followRedirect() {
    // Read before dropReply() takes the reply away. A relative target is resolved against the
    // current address: "/b" from a page at "/a" stays on the same host. A missing target leaves an
    // invalid URL, which fails below.
    const QVariant target = reply_->attribute(QNetworkRequest::RedirectionTargetAttribute);
    QUrl next = target.isValid() ? url_.resolved(target.toUrl()) : QUrl();
    dropReply();
    // Cleared so that the next hop's head is reported and its body is not thrown away.
    redirecting_ = false;
    if (!next.isValid() || (next.scheme() != QLatin1String("http") && next.scheme() != QLatin1String("https"))) {
      fail(HttpError::Redirect, QStringLiteral("redirect without a usable target"));
      return;
    }
    // Counts before comparing: with a limit of 5 the fifth redirect is followed and the sixth
    // fails; with 0 the first one fails.
    if (++redirects_ > request_.maxRedirects) {
      fail(HttpError::Redirect, QStringLiteral("too many redirects"));
      return;
    }
    if (request_.redirectAllowed && !request_.redirectAllowed(next)) {
      fail(HttpError::Redirect, QStringLiteral("redirect to an address the request does not allow"));
      return;
    }
    // Removed from the transfer's own copy of the request and not put back, so a later redirect to
    // the first origin goes without it too.
    if (!Http::sameOrigin(url_, next)) request_.removeHeader("Authorization");
    startHop(next);
  }

  // A sign of life: the inactivity limit starts again.
  void touch() {
    // A limit of 0 or less switches the timer off. It measures silence, not total time: with 10
    // seconds allowed, a long download goes on as long as something arrives more often than that.
    if (request_.inactivityTimeoutMs <= 0) return;
    if (timer_) core::cancelLater(timer_);
    timer_ = core::callLater(request_.inactivityTimeoutMs, this, [this] {
      // This timer has just fired, so its id is cleared before fail() calls stopTimer(), which
      // would otherwise cancel a spent id.
      timer_ = 0;
      dropReply();
      fail(HttpError::Timeout, QStringLiteral("no answer in time"));
    });
  }

  void failLater(HttpError e, QString text) {
    core::Loop::post([this, e, text] { fail(e, text); }, this);
  }

  // The handler may destroy the transfer, so callers do nothing more after this. After stop() the
  // handlers are empty and a failure still waiting in the loop reports nothing.
  void fail(HttpError e, const QString& text) {
    stopTimer();
    if (auto cb = handlers_.onError) cb(e, text);
  }

  void dropReply() {
    // Comes before abort(), which emits finished() on the spot and would otherwise lead back into
    // onFinished().
    ctx_.reset();  // disconnects every signal of the reply
    if (reply_) {
      // A reply with an error status gets its error from the network layer anyway; a second one
      // from abort() upsets it, so such a reply is only deleted.
      const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
      if (reply_->isRunning() && reply_->error() == QNetworkReply::NoError && status < 400) reply_->abort();
      // Deletion is deferred because this often runs inside one of the reply's own signals.
      reply_->deleteLater();
      reply_ = nullptr;
    }
  }

  void stopTimer() {
    if (timer_) core::cancelLater(timer_);
    timer_ = 0;
  }

  void stop() {
    *alive_ = false;
    // Calls still on the stack hold the old flag, now false, and return without touching members.
    // The new flag serves the object if it lives on, as it does after abort().
    alive_ = std::make_shared<bool>(true);
    stopTimer();
    dropReply();
    handlers_ = {};
    endLifetime();
  }

  std::shared_ptr<QtHttp::Impl> impl_;
  HttpRequest request_;
  HttpHandlers handlers_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::unique_ptr<QObject> ctx_;
  QPointer<QNetworkReply> reply_;
  QUrl url_;
  HttpResponseHead head_;
  QByteArray buffer_;
  // Body bytes of the final answer only; those of redirect replies are dropped uncounted.
  qint64 received_ = 0;
  int redirects_ = 0;
  bool headSent_ = false;
  bool redirecting_ = false;
  core::Clock::TimerId timer_ = 0;
};

}  // namespace

QtHttp::QtHttp() : impl_(std::make_shared<Impl>()) {}
QtHttp::~QtHttp() = default;

// The caller owns the transfer, and dropping it stops the request without calling any handler.
std::unique_ptr<HttpTransfer> QtHttp::send(const HttpRequest& request, HttpHandlers handlers) {
  auto t = std::make_unique<QtHttpTransfer>(impl_, request, std::move(handlers));
  t->begin();
  return t;
}

void QtHttp::addCaCertificates(const QList<QSslCertificate>& certificates) { impl_->extraCas.append(certificates); }

}  // namespace device
