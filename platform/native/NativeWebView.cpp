/*
 * Shows fetched pages in a panel on the native stage and announces each move. Opening lays out the
 * panel and posts go, which asks the listeners, sends the request and hands the body to show or a
 * message to showMessage. A tap arrives at tapAt, which closes the view or calls go again with the
 * link found. A null panel_ means closed, and the later steps test it because a listener may close
 * the view in between.
 */
#include "native/NativeWebView.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>
#include <algorithm>

#include "core/Loop.h"
#include "device/Http.h"
#include "device/Services.h"
#include "native/NativeStage.h"
#include "vesto/Image.h"
#include "vesto/Quad.h"
#include "vesto/TextField.h"
#include "vesto/Texture.h"
#include "vesto/TouchEvent.h"

namespace native {

namespace {
constexpr double kCloseSize = 64;
constexpr double kPageMargin = 16;

// Open views in the order they were last opened; closeTopmost takes the one at the back.
std::vector<NativeWebView*>& openViews() {
  static std::vector<NativeWebView*> views;
  return views;
}

// Keeps the address beside the laid-out text, so that linkAt can resolve relative links against
// the page they came from.
struct Page {
  QTextDocument doc;
  QUrl base;
};
}  // namespace

NativeWebView::NativeWebView() = default;

NativeWebView::~NativeWebView() {
  transfer_.reset();
  std::erase(openViews(), this);
  if (panel_) panel_->removeFromParent();
}

void NativeWebView::open(const QUrl& url, const QRectF& viewport) {
  NativeStage* stage = NativeStage::current();
  if (!stage) return;
  viewport_ = viewport;
  // The parts are built once for each time the view is open. Opening again before closing reuses
  // them and only sets places and sizes anew.
  if (!panel_) {
    panel_ = std::make_shared<vesto::DisplayObjectContainer>();
    ground_ = std::make_shared<vesto::Quad>(viewport.width(), viewport.height(), 0xFFFFFF);
    page_ = std::make_shared<vesto::Image>(nullptr);
    closeBox_ = std::make_shared<vesto::Quad>(kCloseSize, kCloseSize, 0x333333);
    closeMark_ = std::make_shared<vesto::TextField>(kCloseSize, kCloseSize, QStringLiteral("X"), QStringLiteral("_sans"),
                                                    36, 0xFFFFFF, true);
    closeMark_->setHAlign(vesto::HAlign::Center);
    closeMark_->setVAlign(vesto::VAlign::Center);
    closeMark_->setTouchable(false);
    panel_->addChild(ground_);
    panel_->addChild(page_);
    panel_->addChild(closeBox_);
    panel_->addChild(closeMark_);
    panel_->addEventListener(vesto::TouchEvent::TOUCH, this, "tap", [this](core::Event& e) {
      const auto* t = static_cast<vesto::TouchEvent&>(e).getTouch(nullptr, vesto::TouchPhase::Ended);
      if (t) tapAt(t->global);
    });
  }
  panel_->setPosition(viewport.x(), viewport.y());
  ground_->setSize(viewport.width(), viewport.height());
  page_->setPosition(kPageMargin, kPageMargin);
  closeBox_->setPosition(viewport.width() - kCloseSize, 0);
  closeMark_->setPosition(viewport.width() - kCloseSize, 0);
  stage->addChild(panel_);
  // Removing the view first avoids a second entry and moves a reopened view to the top.
  std::erase(openViews(), this);
  openViews().push_back(this);
  // The first address is announced on a later turn, as every later move is.
  core::Loop::post([this, url] { go(url); }, this);
}

void NativeWebView::close() {
  transfer_.reset();
  std::erase(openViews(), this);
  if (panel_) {
    panel_->removeFromParent();
    panel_->dispose();
  }
  panel_.reset();
  page_.reset();
  ground_.reset();
  closeBox_.reset();
  closeMark_.reset();
  document_.reset();
  endLifetime();
}

void NativeWebView::closeByPerson() {
  const QUrl where = location_;
  close();
  // Dispatched after close(), so a listener already finds isOpen() false.
  device::WebViewEvent closed(device::WebViewEvent::CLOSED, where);
  dispatchEvent(closed);
}

bool NativeWebView::closeTopmost() {
  if (openViews().empty()) return false;
  openViews().back()->closeByPerson();
  return true;
}

QRectF NativeWebView::closeControlRect() const {
  // A viewport at (0, 100) of 480x600 gives a square from x 416 to 480 and y 100 to 164.
  return {viewport_.right() - kCloseSize, viewport_.top(), kCloseSize, kCloseSize};
}

void NativeWebView::go(const QUrl& url) {
  if (!panel_) return;
  device::WebViewEvent changing(device::WebViewEvent::LOCATION_CHANGING, url);
  // The listener can cancel the move or close the view while it runs, hence the second look at
  // panel_.
  if (!dispatchEvent(changing) || !panel_) return;
  loading_ = url;
  // Shared, because the handlers fill and read these after go has returned.
  auto body = std::make_shared<QByteArray>();
  auto head = std::make_shared<device::HttpResponseHead>();
  device::HttpHandlers handlers;
  handlers.onHead = [head](const device::HttpResponseHead& h) { *head = h; };
  handlers.onData = [this, body](const QByteArray& bytes) {
    // Tested before appending, so body never grows past 1048576 bytes; a page of exactly that size
    // still fits.
    if (body->size() + bytes.size() > kMaxPageBytes) {
      core::Loop::post([this] {
        transfer_.reset();
        showMessage(QStringLiteral("This page is too large to show."));
      }, this);
      return;
    }
    body->append(bytes);
  };
  handlers.onFinished = [this, body, head] {
    // Posted so that the transfer is not destroyed from within its own handler.
    core::Loop::post([this, body, head] {
      transfer_.reset();
      if (!panel_) return;
      const QUrl shown = head->finalUrl.isValid() ? head->finalUrl : loading_;
      if (shown != loading_) {
        // A redirect: the move to its target is announced too.
        device::WebViewEvent moving(device::WebViewEvent::LOCATION_CHANGING, shown);
        if (!dispatchEvent(moving) || !panel_) return;
      }
      // Set before the page is drawn, since showMessage takes its base address from here. An
      // answer such as 404 also moves the location and shows its number instead of the body.
      location_ = shown;
      if (head->status >= 200 && head->status < 300)
        show(*body, shown);
      else
        showMessage(QStringLiteral("The page answered %1.").arg(head->status));
      device::WebViewEvent changed(device::WebViewEvent::LOCATION_CHANGE, shown);
      dispatchEvent(changed);
    }, this);
  };
  handlers.onError = [this](device::HttpError, const QString&) {
    core::Loop::post([this] {
      transfer_.reset();
      showMessage(QStringLiteral("The page could not be loaded."));
    }, this);
  };
  device::HttpRequest request;
  request.url = url;
  // Assigning lets go of the transfer of an earlier page, so a view holds one at a time.
  transfer_ = device::Services::http().send(request, std::move(handlers));
}

void NativeWebView::show(const QByteArray& html, const QUrl& base) {
  if (!panel_) return;
  auto page = std::make_shared<Page>();
  page->base = base;
  page->doc.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 14));
  // Leaves both margins and the close control's width free: a viewport 480 wide gives 480 - 32 -
  // 64 = 384 for text.
  page->doc.setTextWidth(std::max(1.0, viewport_.width() - 2 * kPageMargin - kCloseSize));
  page->doc.setHtml(QString::fromUtf8(html));
  const QSizeF size = page->doc.size();
  // The height is capped at the viewport less both margins, so 600 allows 568 and the rest of a
  // longer page is cut off. Sides are at least 1 to keep the image from being null.
  QImage picture(std::max(1, int(size.width())),
                 std::max(1, std::min(int(size.height()), int(viewport_.height() - 2 * kPageMargin))),
                 QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::white);
  {
    // The block ends the painter before the picture is made into a texture.
    QPainter p(&picture);
    page->doc.drawContents(&p, QRectF(QPointF(0, 0), picture.size()));
  }
  page_->setTexture(vesto::Texture::fromImage(picture));
  document_ = page;
}

void NativeWebView::showMessage(const QString& text) {
  show(("<p>" + text.toHtmlEscaped() + "</p>").toUtf8(), location_);
  // show has just stored the message as a document; dropping it leaves no links to hit.
  document_.reset();
}

QUrl NativeWebView::linkAt(QPointF stagePoint) const {
  auto page = std::static_pointer_cast<Page>(document_);
  if (!page || !panel_) return {};
  // Takes off the panel's place and the page margin: with the viewport at (0, 100), stage point
  // (36, 136) is (20, 20) in the page.
  const QPointF local = stagePoint - viewport_.topLeft() - QPointF(kPageMargin, kPageMargin);
  const QString href = page->doc.documentLayout()->anchorAt(local);
  if (href.isEmpty()) return {};
  return page->base.resolved(QUrl(href));
}

void NativeWebView::tapAt(QPointF stagePoint) {
  if (!panel_) return;
  // Tested before the links, so the close control wins wherever the two might meet.
  if (closeControlRect().contains(stagePoint)) {
    closeByPerson();
    return;
  }
  const QUrl link = linkAt(stagePoint);
  if (link.isValid() && !link.isEmpty()) go(link);
}

}  // namespace native
