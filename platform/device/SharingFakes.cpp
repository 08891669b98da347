/*
 * Answers service calls from fields a test sets, recording the calls and posting the answers to
 * the loop so that callers meet the same delay as with a real service. The mail and photo fakes
 * read their scripted outcome when the posted answer runs, while the key store settles its answer
 * during the call.
 */
#include "device/SharingFakes.h"

#include "core/Loop.h"

namespace device::fake {

void FakeMailComposer::compose(const Mail& mail) {
  mails.push_back(mail);
  // outcome is read when this runs, so a test may still change it after compose() returns.
  core::Loop::post([this] { dispatchEventWith(outcome); }, this);
}

void FakePhotoLibrary::addImage(const QImage& picture) {
  added.push_back(picture);
  core::Loop::post([this] { dispatchEventWith(failing ? ERROR : COMPLETE); }, this);
}

void FakeKeyStore::read(const QString& name, const core::Lifetime* owner, ReadDone done) {
  ++reads;
  const bool ok = !unreachable;
  // count() comes first because operator[] would add an empty secret for an unknown name. An
  // unknown name answers ok with empty bytes.
  const QByteArray secret = ok && secrets.count(name) ? secrets[name] : QByteArray();
  core::Loop::post([done = std::move(done), ok, secret] { done(ok, secret); }, owner);
}

void FakeKeyStore::write(const QString& name, const QByteArray& secret, const core::Lifetime* owner, WriteDone done) {
  ++writes;
  const bool ok = !unreachable;
  if (ok) secrets[name] = secret;
  core::Loop::post([done = std::move(done), ok] { done(ok); }, owner);
}

void FakeWebView::open(const QUrl& url, const QRectF& where) {
  opened.push_back(url);
  viewport = where;
  open_ = true;
  core::Loop::post([this, url] {
    // A view closed before this turn of the loop announces nothing.
    if (open_) navigate(url);
  }, this);
}

void FakeWebView::close() {
  ++closeCount;
  open_ = false;
}

void FakeWebView::navigate(const QUrl& url) {
  WebViewEvent changing(WebViewEvent::LOCATION_CHANGING, url);
  // Stops when a listener cancels the move or closes the view during the first event; location_
  // then keeps its old value.
  if (!dispatchEvent(changing) || !open_) return;
  location_ = url;
  WebViewEvent changed(WebViewEvent::LOCATION_CHANGE, url);
  dispatchEvent(changed);
}

void FakeWebView::closeByUser() {
  // Cleared before the event so that listeners already see the view as closed. closeCount is
  // untouched: it counts calls of close().
  open_ = false;
  WebViewEvent closed(WebViewEvent::CLOSED, location_);
  dispatchEvent(closed);
}

std::shared_ptr<WebView> FakeWebViewKit::create() {
  // The kit keeps a share of the view, so a test can inspect it after the caller lets go.
  views.push_back(std::make_shared<FakeWebView>());
  return views.back();
}

}  // namespace device::fake
