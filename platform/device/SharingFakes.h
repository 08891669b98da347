#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QUrl>
#include <map>
#include <memory>
#include <vector>

#include "device/KeyStore.h"
#include "device/MailComposer.h"
#include "device/PhotoLibrary.h"
#include "device/WebView.h"

// Recording fakes of the sharing services: the mail composer, the photo library, the key store
// and the web view. Each records what it was asked and answers, on a later turn of the loop,
// what the test scripts.
namespace device::fake {

// Records every mail; unsupported, or answering the notice a test sets.
class FakeMailComposer : public MailComposer {
 public:
  bool isMailSupported() const override { return supported; }
  void compose(const Mail& mail) override;

  bool supported = true;
  // The notice each compose answers with.
  std::string outcome = COMPOSE_FINISHED;
  std::vector<Mail> mails;
};

// Records every picture; unsupported, or failing as a test sets.
class FakePhotoLibrary : public PhotoLibrary {
 public:
  bool supportsAddImage() const override { return supported; }
  void addImage(const QImage& picture) override;

  bool supported = true;
  bool failing = false;
  std::vector<QImage> added;
};

// Secrets in memory; unreachable answers not ok to everything.
class FakeKeyStore : public KeyStore {
 public:
  void read(const QString& name, const core::Lifetime* owner, ReadDone done) override;
  void write(const QString& name, const QByteArray& secret, const core::Lifetime* owner, WriteDone done) override;

  bool unreachable = false;
  std::map<QString, QByteArray> secrets;
  int reads = 0, writes = 0;
};

// A web view the test drives: it shows what it is told and announces each move as a real one.
class FakeWebView : public WebView {
 public:
  void open(const QUrl& url, const QRectF& viewport) override;
  void close() override;
  bool isOpen() const override { return open_; }
  QUrl location() const override { return location_; }

  // Test side: the view goes to url as after a tapped link or a redirect (LOCATION_CHANGING, then
  // LOCATION_CHANGE unless cancelled), inside this call.
  void navigate(const QUrl& url);
  // Test side: the person closes the view (CLOSED).
  void closeByUser();

  std::vector<QUrl> opened;
  QRectF viewport;
  int closeCount = 0;

 private:
  bool open_ = false;
  QUrl location_;
};

// Makes FakeWebViews and keeps each.
class FakeWebViewKit : public WebViewKit {
 public:
  bool isSupported() const override { return supported; }
  std::shared_ptr<WebView> create() override;
  FakeWebView* last() const { return views.empty() ? nullptr : views.back().get(); }

  bool supported = true;
  std::vector<std::shared_ptr<FakeWebView>> views;
};

}  // namespace device::fake
