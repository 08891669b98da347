#pragma once

#include <QImage>
#include <QRectF>
#include <QUrl>
#include <memory>
#include <vector>

#include "device/WebView.h"
#include "vesto/DisplayObjectContainer.h"

namespace device {
class HttpTransfer;
}
namespace vesto {
class Image;
class Quad;
class TextField;
}  // namespace vesto

namespace native {

// The simulator's embedded web view: a panel on the native stage that fetches pages with the
// device HTTP service (redirects followed), draws simple HTML (text, headings, links) and
// follows a tapped link. A close control sits at its top right; the back key closes the
// topmost open view (see closeTopmost). Pages larger than kMaxPageBytes, and pages that do not
// load, show a short message instead. Scripts, pictures and forms are not run or fetched.
class NativeWebView : public device::WebView {
 public:
  static constexpr qint64 kMaxPageBytes = 1 << 20;

  NativeWebView();
  ~NativeWebView() override;

  void open(const QUrl& url, const QRectF& viewport) override;
  void close() override;
  bool isOpen() const override { return panel_ != nullptr; }
  QUrl location() const override { return location_; }

  // The person's side, as the host feeds it: a tap at a point of the native stage (the close
  // control, a link, or nothing).
  void tapAt(QPointF stagePoint);
  // The link under a point of the native stage, or an empty address.
  QUrl linkAt(QPointF stagePoint) const;
  // The panel on the native stage (nullptr while closed).
  vesto::DisplayObjectContainer* panel() const { return panel_.get(); }
  // The close control's area in native stage coordinates.
  QRectF closeControlRect() const;

  // The back key: closes the open view shown last and returns true; false when none is open.
  static bool closeTopmost();

 private:
  void go(const QUrl& url);
  void show(const QByteArray& html, const QUrl& base);
  void showMessage(const QString& text);
  void closeByPerson();

  std::shared_ptr<vesto::DisplayObjectContainer> panel_;
  std::shared_ptr<vesto::Quad> ground_;
  std::shared_ptr<vesto::Image> page_;
  std::shared_ptr<vesto::Quad> closeBox_;
  std::shared_ptr<vesto::TextField> closeMark_;
  std::unique_ptr<device::HttpTransfer> transfer_;
  std::shared_ptr<void> document_;  // the laid-out page, for link hit tests
  QRectF viewport_;
  QUrl location_;
  QUrl loading_;
};

// Makes NativeWebViews.
class NativeWebViewKit : public device::WebViewKit {
 public:
  bool isSupported() const override { return true; }
  std::shared_ptr<device::WebView> create() override { return std::make_shared<NativeWebView>(); }
};

}  // namespace native
