#pragma once

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace device {

// One raw header line: name and value as sent or received.
using HttpHeader = std::pair<QByteArray, QByteArray>;
using HttpHeaders = std::vector<HttpHeader>;

// One field of a multipart/form-data body: a plain field, or a file field when fileName is set.
struct HttpFormPart {
  QByteArray name;
  QByteArray fileName;
  // The part's Content-Type; none when empty.
  QByteArray contentType;
  QByteArray bytes;
};

// What to fetch and how.
struct HttpRequest {
  QUrl url;
  // "GET" or "POST".
  QByteArray method = QByteArrayLiteral("GET");
  // Raw headers, sent as they stand on the first hop (see Http for what a redirect keeps).
  HttpHeaders headers;
  // Body of a POST.
  QByteArray body;
  // When not empty, the body is multipart/form-data made of these fields in this order (body is
  // then ignored, and the Content-Type with its boundary is set by the transfer).
  std::vector<HttpFormPart> form;
  // Redirects followed before the transfer fails with TooManyRedirects.
  int maxRedirects = 10;
  // When set, asked about every redirect target before it is followed (the first address is
  // the caller's to check); a target it refuses fails the transfer with Redirect, and nothing
  // is sent there.
  std::function<bool(const QUrl& target)> redirectAllowed;
  // Fails the transfer with Timeout when this long passes, on the one clock, without a sign of
  // life (connection, header, body bytes); 0 = no limit.
  double inactivityTimeoutMs = 0;

  // The value of a header (case-insensitive name), or a null array.
  QByteArray header(const QByteArray& name) const;
  // Replaces (or adds) a header.
  void setHeader(const QByteArray& name, const QByteArray& value);
  // Drops a header.
  void removeHeader(const QByteArray& name);
};

// The head of the final reply, after every redirect.
struct HttpResponseHead {
  int status = 0;
  // The address that answered: the request's, or the last redirect's target.
  QUrl finalUrl;
  HttpHeaders headers;
  // The announced length, or -1 when the reply announces none.
  qint64 contentLength = -1;
  // True when the body comes in chunked transfer coding.
  bool chunked = false;

  // The value of a header (case-insensitive name), or a null array.
  QByteArray header(const QByteArray& name) const;
};

// Why a transfer failed.
enum class HttpError {
  // The connection could not be made or broke off (refused, reset, closed mid-body).
  Connection,
  // The TLS handshake failed or the peer could not be verified.
  Tls,
  // The inactivity limit passed.
  Timeout,
  // Too many redirects, or a redirect without a usable target.
  Redirect,
  // The request would have sent credentials in the clear to a host that is not loopback.
  InsecureCredentials,
  // The address has no http or https scheme.
  BadUrl,
  // Anything else the network layer reported.
  Other,
};

// What a transfer tells its caller. Every callback comes on a later turn of the loop, never
// inside get(); none comes after abort() or after the transfer was destroyed. A callback may
// abort or destroy the transfer.
struct HttpHandlers {
  // The final reply's head has arrived (redirect replies are not reported).
  std::function<void(const HttpResponseHead&)> onHead;
  // Body bytes of the final reply arrived; total is 0 when the reply announced no length.
  // The bytes wait in the transfer until read (pull), unless onData is set.
  std::function<void(qint64 loaded, qint64 total)> onProgress;
  // Optional sink: when set, every arriving piece of the body is handed over here at once,
  // before onProgress, and nothing waits in the transfer.
  std::function<void(const QByteArray& bytes)> onData;
  // The body ended cleanly (complete length, or the closing chunk).
  std::function<void()> onFinished;
  // The transfer failed; message is for people, never holds credentials.
  std::function<void(HttpError error, const QString& message)> onError;
};

// One request under way. Destroying it aborts it.
class HttpTransfer {
 public:
  virtual ~HttpTransfer() = default;
  // Stops the transfer; no callback follows.
  virtual void abort() = 0;
  // Bytes of the body that arrived and wait to be read.
  virtual qint64 bytesAvailable() const = 0;
  // Takes every waiting byte.
  virtual QByteArray readAll() = 0;
  // The address being fetched now (after redirects so far).
  virtual QUrl currentUrl() const = 0;
};

// The phone's web requests.
// - Redirects (301, 302, 303, 307, 308) are followed here, by hand. A hop that leaves the
//   origin (scheme, host, port) drops the Authorization header. A request may set a policy
//   that each target must meet (redirectAllowed) and a lower count (maxRedirects).
// - An Authorization header is sent only over https, or over plain http to a loopback address;
//   any other such request fails with InsecureCredentials before anything is sent.
// - TLS peers are always verified, against the system's authorities plus those added.
// - Replies of every status are delivered as replies (head, body, finish); only transport
//   problems are errors.
class Http {
 public:
  virtual ~Http() = default;
  // Starts a request.
  virtual std::unique_ptr<HttpTransfer> send(const HttpRequest& request, HttpHandlers handlers) = 0;
  // Adds certificate authorities that TLS peers may be signed by (besides the system's).
  virtual void addCaCertificates(const QList<QSslCertificate>& certificates) = 0;

  // Convenience: a GET of url with the given headers.
  std::unique_ptr<HttpTransfer> get(const QUrl& url, HttpHeaders headers, HttpHandlers handlers);

  // The policy of every implementation, shared so fakes and the Qt one agree.
  // True when host is a loopback address ("localhost", 127.0.0.0/8, ::1).
  static bool isLoopback(const QUrl& url);
  // True when both addresses have the same scheme, host and port.
  static bool sameOrigin(const QUrl& a, const QUrl& b);
  // True when credentials may go to url: https, or http to loopback.
  static bool mayCarryCredentials(const QUrl& url);
  // True for the statuses that redirect.
  static bool isRedirect(int status);
};

// The Qt network implementation.
class QtHttp : public Http {
 public:
  QtHttp();
  ~QtHttp() override;
  std::unique_ptr<HttpTransfer> send(const HttpRequest& request, HttpHandlers handlers) override;
  void addCaCertificates(const QList<QSslCertificate>& certificates) override;

  // Shared with the transfers, so the network layer outlives every transfer under way.
  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

}  // namespace device
